#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace velarix {

// The interface language: follow the system, or one of the seven languages Velarix speaks.
enum class AppLanguage { system, english, russian, chineseSimplified, spanish, hindi, german, french };

inline constexpr std::array<AppLanguage, 8> allAppLanguages = {
    AppLanguage::system,  AppLanguage::english, AppLanguage::russian, AppLanguage::chineseSimplified,
    AppLanguage::spanish, AppLanguage::hindi,   AppLanguage::german,  AppLanguage::french};

// The persisted form: "system", "en", "ru", "zh-Hans", "es", "hi", "de", "fr".
QString rawValue(AppLanguage language);
// Exact, case-sensitive match; anything else gives none.
std::optional<AppLanguage> appLanguageFromRawValue(const QString &raw);

// Locale for numbers and dates in localised texts; `system` is the system's current locale.
QLocale locale(AppLanguage language);
// The string-table code: the raw value, "en" for `system`.
QString lprojCode(AppLanguage language);
// The name of the language in that language ("Deutsch"), for the language picker.
QString nativeName(AppLanguage language);

} // namespace velarix
