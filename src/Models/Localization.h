#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QTranslator;

namespace velarix {

// The string tables of one interface language. Texts are looked up by their English
// wording; a text without an entry comes back in English.
class LocalizedBundle final {
public:
    explicit LocalizedBundle(QString code);
    ~LocalizedBundle();

    QString code() const { return m_code; }
    // False when no table of this language exists (the English texts are used).
    bool hasTables() const { return !m_translators.empty(); }
    QString localizedString(const QString &english) const;
    // The entry of `english` made for one meaning of it (the tables' disambiguation), so that a
    // wording shared by two things can read differently in a language; a language without such
    // an entry gives the plain one.
    QString localizedString(const QString &english, const char *disambiguation) const;

private:
    QString m_code;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

// The bundle of a language, created once per language and kept (safe from any thread).
// `system` gives the bundle of the first system language Velarix speaks, English otherwise.
const LocalizedBundle &localizedBundle(AppLanguage language);

// The string-table code that `system` stands for right now.
QString systemLanguageCode();

// Fills "%@", "%d", "%ld", "%lld", "%u", "%f" (with precision) and positional "%1$@" from
// the arguments in order; "%%" is a percent sign. Numbers use the locale's decimal point.
QString formatLocalized(const QString &format, const QVariantList &arguments, const QLocale &locale);

// The text in the given language; with arguments the looked-up text is used as a format.
QString localizedText(AppLanguage language, const QString &english, const QVariantList &arguments = {});

// The interface language the settings hold (published by AppSettings; read from the
// user-defaults store until the settings are loaded). Safe to read from any thread.
AppLanguage currentInterfaceLanguage();
void setCurrentInterfaceLanguage(AppLanguage language);

// The interface language stored under "vx.appLanguage"; `system` when missing or unknown.
AppLanguage interfaceLanguageFromDefaults();

// Lookup in the interface language of the settings.
QString localizedFormat(const QString &english, const QVariantList &arguments = {});
// Lookup in the interface language read straight from the user-defaults store.
QString localizedFormatFromDefaults(const QString &english, const QVariantList &arguments = {});

// Shorthand for a fixed English text (a string literal) in the settings' language.
inline QString L(const char *english) { return localizedFormat(QString::fromUtf8(english)); }

} // namespace velarix
