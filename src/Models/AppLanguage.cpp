/*
 * Each interface language gets its stored code, a locale, a string-table code and its name in that
 * language, each through a switch or a rule built on the stored code. Parsing scans
 * allAppLanguages and compares stored codes, so rawValue serves both directions.
 */
#include "Models/AppLanguage.h"

namespace velarix {

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system: return QStringLiteral("system");
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::russian: return QStringLiteral("ru");
    case AppLanguage::chineseSimplified: return QStringLiteral("zh-Hans");
    case AppLanguage::spanish: return QStringLiteral("es");
    case AppLanguage::hindi: return QStringLiteral("hi");
    case AppLanguage::german: return QStringLiteral("de");
    case AppLanguage::french: return QStringLiteral("fr");
    }
    // Reached only for a value outside the enum, which then reads as "system".
    return QStringLiteral("system");
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString &raw)
{
    for (AppLanguage language : allAppLanguages) {
        if (rawValue(language) == raw)
            return language;
    }
    return std::nullopt;
}

QLocale locale(AppLanguage language)
{
    if (language == AppLanguage::system)
        return QLocale::system();
    if (language == AppLanguage::chineseSimplified)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    return QLocale(rawValue(language));
}

QString lprojCode(AppLanguage language)
{
    // `system` falls back to the English string tables here and does not follow the system
    // language.
    return language == AppLanguage::system ? QStringLiteral("en") : rawValue(language);
}

QString nativeName(AppLanguage language)
{
    switch (language) {
    // `system` gets an empty name, so a caller has to supply its own label for it.
    case AppLanguage::system: return QString();
    case AppLanguage::english: return QStringLiteral("English");
    case AppLanguage::russian: return QStringLiteral("Русский");
    case AppLanguage::chineseSimplified: return QStringLiteral("简体中文");
    case AppLanguage::spanish: return QStringLiteral("Español");
    case AppLanguage::hindi: return QStringLiteral("हिन्दी");
    case AppLanguage::german: return QStringLiteral("Deutsch");
    case AppLanguage::french: return QStringLiteral("Français");
    }
    return QString();
}

} // namespace velarix
