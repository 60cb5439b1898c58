/*
 * Maps free-form language names, locale identifiers and codes onto a fixed catalogue of glossary
 * languages, and gives each entry a name to display. The catalogue and the published-code set are
 * built once in function-local statics. resolve, system and displayName search the catalogue
 * linearly, comparing either whole codes or base codes from glossaryBaseCode. resolve only ever
 * returns catalogue entries, but system builds an entry of its own for a base code the catalogue
 * lacks. Display names come from locale data first, then from the interface language's translation
 * table.
 */
#include "Models/GlossaryLanguage.h"

#include "Models/LocaleLanguageNames.h"
#include "Models/Localization.h"

namespace velarix {

namespace {

constexpr QLatin1String kEnglishUSCode("en-US");
constexpr QLatin1String kEnglishUKCode("en-GB");
constexpr QLatin1String kChineseCode("zh");
constexpr QLatin1String kChineseSimplifiedName("Chinese (Simplified)");

// Callers pass only en-US, en-GB and zh, all of which are in the table, so the loop returns before
// reaching the unreachable marker.
const GlossaryLanguage &catalogueEntry(QLatin1String code)
{
    for (const GlossaryLanguage &language : glossaryLanguageCatalog()) {
        if (language.code == code)
            return language;
    }
    Q_UNREACHABLE();
}

// Underscores become hyphens, so POSIX-style "de_CH" splits like "de-CH". Empty pieces are
// dropped, so "_de" gives ["de"] and "de--CH" gives ["de", "CH"].
QStringList codeParts(QString code)
{
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return code.split(QLatin1Char('-'), Qt::SkipEmptyParts);
}

// The first catalogue entry with a matching base wins; for "en" that would be en-US, which comes
// before en-GB. Both callers handle "en" themselves before reaching here.
std::optional<GlossaryLanguage> entryWithBaseCode(const QString &base)
{
    for (const GlossaryLanguage &language : glossaryLanguageCatalog()) {
        if (glossaryBaseCode(language.code) == base)
            return language;
    }
    return std::nullopt;
}

QString regionCode(const QLocale &locale)
{
    // AnyTerritory means the locale names no region; the empty result lets system() default to US.
    if (locale.territory() == QLocale::AnyTerritory)
        return QString();
    return QLocale::territoryToCode(locale.territory());
}

bool isPosixLocaleName(const QString &identifier)
{
    // Only the text before the first "." counts, so "C.UTF-8" is recognised as well as "C" and
    // "POSIX".
    const QString name = identifier.section(QLatin1Char('.'), 0, 0);
    return name == QLatin1String("C") || name == QLatin1String("POSIX");
}

// The text in the interface language's table (the interface language is read from the
// user-defaults store); the text itself when the table has no entry.
QString interfaceText(const QString &english)
{
    return localizedText(interfaceLanguageFromDefaults(), english);
}

} // namespace

const QList<GlossaryLanguage> &glossaryLanguageCatalog()
{
    // The lambda runs once, on the first call. The list keeps the table's order, which decides
    // which entry a linear search finds first.
    static const QList<GlossaryLanguage> catalogue = [] {
        const std::pair<const char *, const char *> table[] = {
            {"en-US", "English (US)"}, {"en-GB", "English (UK)"}, {"sq", "Albanian"},
            {"eu", "Basque"},          {"be", "Belarusian"},      {"bs", "Bosnian"},
            {"bg", "Bulgarian"},       {"ca", "Catalan"},         {"hr", "Croatian"},
            {"cs", "Czech"},           {"da", "Danish"},          {"nl", "Dutch"},
            {"et", "Estonian"},        {"fo", "Faroese"},         {"fi", "Finnish"},
            {"fr", "French"},          {"gl", "Galician"},        {"de", "German"},
            {"el", "Greek"},           {"hu", "Hungarian"},       {"is", "Icelandic"},
            {"ga", "Irish"},           {"it", "Italian"},         {"la", "Latin"},
            {"lv", "Latvian"},         {"lt", "Lithuanian"},      {"lb", "Luxembourgish"},
            {"mk", "Macedonian"},      {"mt", "Maltese"},         {"cnr", "Montenegrin"},
            {"no", "Norwegian"},       {"pl", "Polish"},          {"pt", "Portuguese"},
            {"ro", "Romanian"},        {"ru", "Russian"},         {"gd", "Scottish Gaelic"},
            {"sr", "Serbian"},         {"sk", "Slovak"},          {"sl", "Slovenian"},
            {"es", "Spanish"},         {"sv", "Swedish"},         {"tr", "Turkish"},
            {"uk", "Ukrainian"},       {"cy", "Welsh"},           {"ar", "Arabic"},
            {"bn", "Bengali"},         {"zh", "Chinese (Simplified)"}, {"hi", "Hindi"},
            {"id", "Indonesian"},      {"ja", "Japanese"},        {"ko", "Korean"},
            {"th", "Thai"},            {"ur", "Urdu"},            {"vi", "Vietnamese"},
            {"ku", "Kurdish"},         {"mg", "Malagasy"},
        };
        QList<GlossaryLanguage> list;
        for (const auto &[code, name] : table)
            list << GlossaryLanguage{QString::fromUtf8(code), QString::fromUtf8(name)};
        return list;
    }();
    return catalogue;
}

const QSet<QString> &glossaryPublishedCodes()
{
    // Holds base codes only, including a region-less "en"; both English catalogue codes reduce to
    // it through glossaryBaseCode.
    static const QSet<QString> codes = {
        QStringLiteral("bg"), QStringLiteral("ca"), QStringLiteral("cs"), QStringLiteral("da"),
        QStringLiteral("de"), QStringLiteral("el"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fi"), QStringLiteral("fr"), QStringLiteral("ga"), QStringLiteral("id"),
        QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("ku"), QStringLiteral("la"),
        QStringLiteral("lt"), QStringLiteral("mg"), QStringLiteral("nl"), QStringLiteral("no"),
        QStringLiteral("pl"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("sv"),
        QStringLiteral("tr"), QStringLiteral("zh")};
    return codes;
}

QString glossaryBaseCode(const QString &code)
{
    const QStringList parts = code.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // For example, "zh-Hans-CN" gives "zh". "-" splits into no parts and so comes back whole, and
    // an empty code gives an empty string.
    return parts.isEmpty() ? code.toLower() : parts.first().toLower();
}

std::optional<GlossaryLanguage> GlossaryLanguage::resolve(const QString &nameOrCode)
{
    // Matching runs in this order: English name ignoring case, a few aliases, exact code, then
    // base code. For example, " de_CH " trims to "de_CH", matches no name, becomes "de-CH",
    // matches no code exactly, and so base "de" finds German.
    const QString text = nameOrCode.trimmed();
    for (const GlossaryLanguage &language : glossaryLanguageCatalog()) {
        if (language.name.compare(text, Qt::CaseInsensitive) == 0)
            return language;
    }

    // The aliases resolve to existing catalogue entries, never to new ones. Plain "english" means
    // US English.
    const QString lower = text.toLower();
    if (lower == QLatin1String("english") || lower == QLatin1String("american english"))
        return catalogueEntry(kEnglishUSCode);
    if (lower == QLatin1String("british english"))
        return catalogueEntry(kEnglishUKCode);
    if (lower == QLatin1String("chinese") || lower == QLatin1String("simplified chinese")
        || lower == QLatin1String("mandarin") || lower == QLatin1String("mandarin chinese"))
        return catalogueEntry(kChineseCode);

    QString code = text;
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    for (const GlossaryLanguage &language : glossaryLanguageCatalog()) {
        if (language.code.compare(code, Qt::CaseInsensitive) == 0)
            return language;
    }

    const QStringList parts = codeParts(code);
    if (parts.isEmpty())
        return std::nullopt;
    const QString base = parts.first().toLower();
    // Any English code with an uncatalogued region, such as "en-AU", resolves to US English rather
    // than to none.
    if (base == QLatin1String("en"))
        return catalogueEntry(kEnglishUSCode);
    return entryWithBaseCode(base);
}

GlossaryLanguage GlossaryLanguage::system()
{
    const QLocale current = QLocale::system();
    return system(current.uiLanguages(), current);
}

GlossaryLanguage GlossaryLanguage::system(const QStringList &preferredLanguages, const QLocale &currentLocale)
{
    // Only the first preferred language counts; the locale's own name is used only when the list
    // is empty.
    QString identifier = preferredLanguages.isEmpty() ? currentLocale.bcp47Name() : preferredLanguages.first();
    // The POSIX locale names no language; like an empty identifier it counts as English.
    if (isPosixLocaleName(identifier))
        identifier.clear();
    const QStringList parts = codeParts(identifier);
    // An empty or POSIX identifier becomes "en", which ends as US English unless the locale
    // supplies a British region.
    const QString base = parts.isEmpty() ? QStringLiteral("en") : parts.first().toLower();

    if (base == QLatin1String("en")) {
        // The region comes from the identifier's second part when there is one, otherwise from the
        // locale's territory. For example, "en_gb" upper-cases to "GB", and both "GB" and "UK"
        // select British English.
        QString region = parts.size() > 1 ? parts.at(1) : regionCode(currentLocale);
        if (region.isEmpty())
            region = QStringLiteral("US");
        region = region.toUpper();
        const bool british = region == QLatin1String("GB") || region == QLatin1String("UK");
        return catalogueEntry(british ? kEnglishUKCode : kEnglishUSCode);
    }
    if (const auto entry = entryWithBaseCode(base))
        return *entry;
    // A language outside the catalogue still yields an entry: its base code with its English name
    // from locale data, or the bare code when locale data has none.
    const auto englishName = localeLanguageName(base, QLocale(QLocale::English));
    return GlossaryLanguage{base, englishName.value_or(base)};
}

QString GlossaryLanguage::displayName(const QLocale &locale) const
{
    // The two English variants share one locale name for English and differ only in the region
    // label in brackets.
    if (code == kEnglishUSCode)
        return englishVariantName(QStringLiteral("US"), locale);
    if (code == kEnglishUKCode)
        return englishVariantName(QStringLiteral("UK"), locale);

    const QString base = glossaryBaseCode(code);
    if (base == kChineseCode) {
        // Chinese uses the interface table's translation of the full "Chinese (Simplified)" label
        // whenever the table has one. Otherwise it falls through to the locale name like any other
        // language.
        const QString chinese = interfaceText(kChineseSimplifiedName);
        if (chinese != kChineseSimplifiedName)
            return chinese;
    }

    const auto localeName = localeLanguageName(base, locale);
    // With no locale name, the catalogue's English name is looked up in the interface table, and
    // the English text itself is returned when the table has no entry.
    if (!localeName)
        return interfaceText(name);
    const QString capitalised = upperCasedFirst(*localeName);
    // In a non-English locale, a locale name equal to the English name (ignoring case) is treated
    // as untranslated, so the interface table's text is preferred when it differs.
    if (localeLanguageCode(locale) != QLatin1String("en") && capitalised.compare(name, Qt::CaseInsensitive) == 0) {
        const QString translated = interfaceText(name);
        if (translated != name)
            return translated;
    }
    return capitalised;
}

QString englishVariantName(const QString &region, const QLocale &locale)
{
    // Falls back to "English" when the locale has no name for it; the first letter is upper-cased
    // either way.
    const QString english = localeLanguageName(QStringLiteral("en"), locale).value_or(QStringLiteral("English"));
    return upperCasedFirst(english) + QStringLiteral(" (") + region + QLatin1Char(')');
}

} // namespace velarix
