/*
 * Supplies the fixed list of language names the program offers and turns stored names into other
 * forms: the automatic-source test, short upper-case labels, canonical spellings and names shown
 * in a locale. Lookups lower-case their input and match it against tables built once on first use,
 * so stored names match in any letter case. Display names try, in order, the automatic entry, a
 * glossary language, the interface translation and finally the locale's name for a two-letter code
 * taken from the short label. The file also holds the defaults of a fresh installation and the
 * templates and pair lists of earlier versions, which stored settings are compared against.
 */
#include "Models/LanguageCatalog.h"

#include "Models/LocaleLanguageNames.h"
#include "Models/Localization.h"
#include "Models/GlossaryLanguage.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

namespace velarix {

namespace {

// Stored as the source of every default pair, and passed to localizedText by languageDisplayName,
// so this English text also serves as a translation key.
constexpr QLatin1String kAnyLanguage("Any Language");
constexpr QLatin1String kEnglishUS("English (US)");
constexpr QLatin1String kEnglishUK("English (UK)");
// The name canonicalLanguageName gives for every plain Chinese spelling; the catalogue holds this
// form, not "Chinese".
constexpr QLatin1String kChineseSimplified("Chinese (Simplified)");
constexpr qsizetype kFallbackLabelLength = 2; // user-perceived characters

const QSet<QString> &autoDetectNames()
{
    // Keys are lower-case because isAutoDetectLanguage trims and lower-cases the name before the
    // lookup, so a new spelling must be added in lower case.
    static const QSet<QString> names = {QStringLiteral("any language"), QStringLiteral("any"),
                                        QStringLiteral("auto"),         QStringLiteral("auto-detect"),
                                        QStringLiteral("autodetect"),   QStringLiteral("detect")};
    return names;
}

const QHash<QString, QString> &shortLabels()
{
    // Built once by an immediately called lambda. Keys are lower-case to match the lowered lookup
    // in languageShortLabel, and several spellings share one label, so "Mandarin" and "Chinese
    // (Simplified)" both give "ZH".
    static const QHash<QString, QString> labels = [] {
        const std::pair<const char *, const char *> table[] = {
            // "detect" is missing on purpose: it gets the two-letter fallback.
            {"any language", "ANY"}, {"any", "ANY"}, {"auto", "ANY"}, {"auto-detect", "ANY"},
            {"autodetect", "ANY"},
            {"english (us)", "EN-US"}, {"american english", "EN-US"}, {"english", "EN-US"},
            {"english (uk)", "EN-GB"}, {"british english", "EN-GB"},
            {"chinese", "ZH"}, {"chinese (simplified)", "ZH"}, {"simplified chinese", "ZH"},
            {"mandarin chinese", "ZH"}, {"mandarin", "ZH"},
            {"arabic", "AR"}, {"modern standard arabic", "AR"},
            {"german", "DE"}, {"standard german", "DE"},
            {"hindi", "HI"}, {"spanish", "ES"}, {"french", "FR"}, {"bengali", "BN"},
            {"portuguese", "PT"}, {"indonesian", "ID"}, {"urdu", "UR"}, {"russian", "RU"},
            {"japanese", "JA"}, {"vietnamese", "VI"}, {"turkish", "TR"}, {"korean", "KO"},
            {"italian", "IT"}, {"thai", "TH"}, {"polish", "PL"}, {"ukrainian", "UK"},
            {"albanian", "SQ"}, {"basque", "EU"}, {"belarusian", "BE"}, {"bosnian", "BS"},
            {"bulgarian", "BG"}, {"catalan", "CA"}, {"croatian", "HR"}, {"czech", "CS"},
            {"danish", "DA"}, {"dutch", "NL"}, {"estonian", "ET"}, {"faroese", "FO"},
            {"finnish", "FI"}, {"galician", "GL"}, {"greek", "EL"}, {"hungarian", "HU"},
            {"icelandic", "IS"}, {"irish", "GA"}, {"latin", "LA"}, {"latvian", "LV"},
            {"lithuanian", "LT"}, {"luxembourgish", "LB"}, {"macedonian", "MK"}, {"maltese", "MT"},
            {"montenegrin", "CNR"}, {"norwegian", "NO"}, {"romanian", "RO"},
            {"scottish gaelic", "GD"}, {"serbian", "SR"}, {"slovak", "SK"}, {"slovenian", "SL"},
            {"swedish", "SV"}, {"welsh", "CY"},
        };
        QHash<QString, QString> map;
        for (const auto &[name, label] : table)
            map.insert(QString::fromUtf8(name), QString::fromUtf8(label));
        return map;
    }();
    return labels;
}

// The first `count` user-perceived characters of the text.
QString leadingCharacters(const QString &text, qsizetype count)
{
    // Grapheme boundaries keep a base letter with its combining marks, or a surrogate pair, as one
    // character, so a label never splits one: "e" followed by a combining accent counts as one.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        // Each call moves to the next boundary; -1 means the text ran out, so a one-character name
        // gives a one-character result and the empty text gives the empty string.
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

// Each call makes a fresh UUID, so the two default pairs never share an id; the source is always
// the automatic entry.
LanguagePair newDefaultPair(const QString &target)
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.enabled = true;
    pair.source = kAnyLanguage;
    pair.target = target;
    return pair;
}

// Joins with newline characters and adds none at the end; an empty string in the list gives a
// blank line between paragraphs.
QString joinLines(std::initializer_list<const char *> lines)
{
    QStringList list;
    for (const char *line : lines)
        list << QString::fromUtf8(line);
    return list.join(QLatin1Char('\n'));
}

} // namespace

const QStringList &languageCatalog()
{
    // A first alphabetical run from Albanian to Welsh follows the automatic entry and the two
    // English variants, then a second run from Arabic to Vietnamese. All three names
    // canonicalLanguageName can return appear here.
    static const QStringList catalog = {
        kAnyLanguage, kEnglishUS, kEnglishUK,
        QStringLiteral("Albanian"), QStringLiteral("Basque"), QStringLiteral("Belarusian"),
        QStringLiteral("Bosnian"), QStringLiteral("Bulgarian"), QStringLiteral("Catalan"),
        QStringLiteral("Croatian"), QStringLiteral("Czech"), QStringLiteral("Danish"),
        QStringLiteral("Dutch"), QStringLiteral("Estonian"), QStringLiteral("Faroese"),
        QStringLiteral("Finnish"), QStringLiteral("French"), QStringLiteral("Galician"),
        QStringLiteral("German"), QStringLiteral("Greek"), QStringLiteral("Hungarian"),
        QStringLiteral("Icelandic"), QStringLiteral("Irish"), QStringLiteral("Italian"),
        QStringLiteral("Latin"), QStringLiteral("Latvian"), QStringLiteral("Lithuanian"),
        QStringLiteral("Luxembourgish"), QStringLiteral("Macedonian"), QStringLiteral("Maltese"),
        QStringLiteral("Montenegrin"), QStringLiteral("Norwegian"), QStringLiteral("Polish"),
        QStringLiteral("Portuguese"), QStringLiteral("Romanian"), QStringLiteral("Russian"),
        QStringLiteral("Scottish Gaelic"), QStringLiteral("Serbian"), QStringLiteral("Slovak"),
        QStringLiteral("Slovenian"), QStringLiteral("Spanish"), QStringLiteral("Swedish"),
        QStringLiteral("Turkish"), QStringLiteral("Ukrainian"), QStringLiteral("Welsh"),
        QStringLiteral("Arabic"), QStringLiteral("Bengali"), kChineseSimplified,
        QStringLiteral("Hindi"), QStringLiteral("Indonesian"), QStringLiteral("Japanese"),
        QStringLiteral("Korean"), QStringLiteral("Thai"), QStringLiteral("Urdu"),
        QStringLiteral("Vietnamese"),
    };
    return catalog;
}

QStringList targetLanguageOptions()
{
    QStringList options;
    // Only the first entry passes isAutoDetectLanguage, so exactly one name drops out and the
    // order of the rest is kept.
    for (const QString &name : languageCatalog()) {
        if (!isAutoDetectLanguage(name))
            options << name;
    }
    return options;
}

bool isAutoDetectLanguage(const QString &name)
{
    // " Auto " matches after trimming and lowering; "Automatic" does not, since the set needs an
    // exact match.
    return autoDetectNames().contains(name.trimmed().toLower());
}

QString languageShortLabel(const QString &name)
{
    const auto &labels = shortLabels();
    const auto it = labels.constFind(name.toLower());
    if (it != labels.constEnd())
        return *it;
    // Fallback for names without a table entry: the first two user-perceived characters,
    // upper-cased, so "Zulu" gives "ZU".
    const QString label = leadingCharacters(name.trimmed(), kFallbackLabelLength).toUpper();
    // A blank name yields no characters, and the label must never be empty, so it becomes "?".
    return label.isEmpty() ? QStringLiteral("?") : label;
}

QString canonicalLanguageName(const QString &name)
{
    // Matches are trimmed and case-blind; any other name comes back exactly as given, so "
    // Mandarin " gives "Chinese (Simplified)" while " German " stays " German ".
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("chinese") || key == QLatin1String("simplified chinese")
        || key == QLatin1String("mandarin") || key == QLatin1String("mandarin chinese"))
        return kChineseSimplified;
    if (key == QLatin1String("english") || key == QLatin1String("american english"))
        return kEnglishUS;
    if (key == QLatin1String("british english"))
        return kEnglishUK;
    return name;
}

QString languageDisplayName(const QString &name, const QLocale &locale)
{
    // The interface language comes from the user defaults and serves the automatic entry and the
    // translation step; the locale argument serves only the glossary and ICU steps.
    const AppLanguage interface = interfaceLanguageFromDefaults();
    if (isAutoDetectLanguage(name))
        return localizedText(interface, kAnyLanguage);
    // A name the glossary resolves is named by it in the given locale and never reaches the steps
    // below.
    if (const auto language = GlossaryLanguage::resolve(name))
        return language->displayName(locale);
    const QString translated = localizedText(interface, name);
    // localizedText returning the name itself means no translation exists, so the search goes on.
    if (translated != name)
        return translated;
    // Derives a language code from the short label: "English (UK)" gives "EN-GB", lowered to
    // "en-gb" and cut at the hyphen to "en". Three-letter labels such as "CNR" and the "?" of a
    // blank name fail the size test and fall through to the stored name.
    const QString code = languageShortLabel(name).toLower().section(QLatin1Char('-'), 0, 0);
    if (code.size() == 2) {
        if (const auto localeName = localeLanguageName(code, locale))
            return upperCasedFirst(*localeName);
    }
    return name;
}

QList<LanguagePair> defaultPairs()
{
    // Takes the system's preferred interface languages; the overload below accepts any list, so
    // the choice can be driven without the system's settings.
    return defaultPairs(QLocale::system().uiLanguages());
}

QList<LanguagePair> defaultPairs(const QStringList &preferredLanguages)
{
    // English (US) always comes first; the case-insensitive test keeps a second pair from
    // repeating it, so a user whose language resolves to English (US) gets one pair and any other
    // user gets two.
    QList<LanguagePair> pairs{newDefaultPair(kEnglishUS)};
    const QString userLanguage = GlossaryLanguage::system(preferredLanguages, QLocale::system()).name;
    if (userLanguage.compare(kEnglishUS, Qt::CaseInsensitive) != 0)
        pairs << newDefaultPair(userLanguage);
    return pairs;
}

bool isLegacyDefaultPairs(const QList<LanguagePair> &pairs)
{
    // Every set holds at least two pairs, so an empty list could not match anyway; the early
    // return only skips the loop.
    if (pairs.isEmpty())
        return false;
    for (const LanguageNamePairs &set : legacyDefaultPairSets()) {
        // Lengths must agree first; pairs are then compared position by position, so the same
        // pairs in another order do not match. Ids, enabled flags, hot keys and prompts are
        // ignored.
        if (set.size() != pairs.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < set.size() && matches; ++i) {
            // `matches` is part of the loop condition, so the loop stops at the first pair that
            // differs.
            matches = pairs.at(i).source.compare(set.at(i).first, Qt::CaseInsensitive) == 0
                      && pairs.at(i).target.compare(set.at(i).second, Qt::CaseInsensitive) == 0;
        }
        if (matches)
            return true;
    }
    return false;
}

const QString &defaultPromptTemplate()
{
    // Built once; the placeholders "{{source}}" and "{{target}}" stay in the text for the caller
    // to fill in. Its first four lines equal those of the last legacy template, and only the full
    // texts are compared.
    static const QString prompt =
        joinLines({"Translate the text below from {{source}} to {{target}}.", "",
                   "Rules, most important first:",
                   "1. Output the translation only. No preamble, no notes, no surrounding quotes.",
                   "2. Leave nothing in {{source}}. Translate quoted phrases."});
    return prompt;
}

const QStringList &legacyPromptTemplates()
{
    // Each entry must stay character for character the same, em dash and line breaks included,
    // since only a stored prompt equal to one of them counts as legacy.
    static const QStringList templates = {
        joinLines({"Translate the following text from {{source}} to {{target}}.",
                   "If the source is auto-detected, identify the language of the text first, then translate.",
                   "Return ONLY the translation \u2014 no quotes, no explanations, no preamble.",
                   "Preserve meaning, tone, line breaks, and proper names when appropriate."}),
        joinLines({"Translate the following text from {{source}} to {{target}}.",
                   "If the source is auto-detected, identify the language of the text first, then translate.",
                   "Return ONLY the translation \u2014 no quotes, no explanations, no preamble.",
                   "Preserve the exact meaning, tone, register, emotional force, irony, line breaks, and "
                   "proper names.",
                   "Render slang, colloquialisms, contractions, filler words, profanity, fragments, and "
                   "deliberate repetition with natural functional equivalents in the target language. Do "
                   "not sanitize, formalize, normalize, or explain them.",
                   "Translate every passage and quotation written in the source language; never leave "
                   "source-language text untranslated unless it is a proper name or inherently "
                   "untranslatable token.",
                   "Prefer idiomatic target-language phrasing over literal calques, but do not omit "
                   "details or add information."}),
        joinLines({"Translate the text below from {{source}} to {{target}}.", "",
                   "Rules, most important first:",
                   "1. Output the translation only. No preamble, no notes, no surrounding quotes.",
                   "2. Leave nothing in {{source}}. Translate quoted phrases, single words, examples, "
                   "slang and filler words too. Only proper names may stay unchanged.",
                   "3. Use {{target}} punctuation and {{target}} quotation marks, never the source ones.",
                   "4. Keep the register. Slang stays slang, crude stays crude, sloppy stays sloppy. "
                   "Never make the text more formal, more polite, or more literary than the original.",
                   "5. Use natural {{target}} idioms. Never render an idiom or a set phrase word by word.",
                   "6. Keep every detail, add nothing, and keep the original line breaks.", "",
                   "If the source language is auto-detected, identify it first, then translate."}),
    };
    return templates;
}

const QList<LanguageNamePairs> &legacyDefaultPairSets()
{
    // Two lists, of four and two pairs, in stored order; they name "English", not "English (US)".
    static const QList<LanguageNamePairs> sets = {
        {{kAnyLanguage, QStringLiteral("English")},
         {QStringLiteral("English"), QStringLiteral("Polish")},
         {QStringLiteral("Russian"), QStringLiteral("Polish")},
         {QStringLiteral("Polish"), QStringLiteral("Russian")}},
        {{kAnyLanguage, QStringLiteral("English")}, {kAnyLanguage, QStringLiteral("Polish")}},
    };
    return sets;
}

} // namespace velarix
