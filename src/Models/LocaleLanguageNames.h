#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace velarix {

// The ICU locale identifier of a Qt locale ("de_DE", "zh_CN"); "en" for the C locale.
QString icuLocaleId(const QLocale &locale);
// The two- or three-letter language code of a locale; "en" when it has none (C locale).
QString localeLanguageCode(const QLocale &locale);
// The locale's own name for a language code ("de" in a German locale: "Deutsch"), or none
// when the locale data has no name for it.
std::optional<QString> localeLanguageName(const QString &languageCode, const QLocale &locale);
// The text with its first character upper-cased by the rules of the user's current locale.
QString upperCasedFirst(const QString &text);

} // namespace velarix
