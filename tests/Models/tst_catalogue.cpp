/*
 * Checks the catalogue layer with Qt Test: provider enum conversions, stored-name mapping, links
 * and translated texts; language tables, labels and display names; language-pair JSON coding and
 * defaults; hot-key chords; and glossary languages and packages. Most checks come in pairs, where
 * a *_data function fills rows and the matching slot fetches one row with QFETCH and compares one
 * free function's result. init builds a fresh test::TestStores before each row and cleanup drops
 * it. Tests whose output depends on the interface language write a code under kAppLanguageKey in
 * its defaults before calling the code under test. parseJson lets the decoders be fed any JSON
 * value, bare strings and numbers included.
 */
#include "Models/AIProvider.h"
#include "Models/KeyChord.h"
#include "Models/LanguageCatalog.h"
#include "Models/LanguagePair.h"
#include "Services/Glossary/GlossaryDirection.h"
#include "Models/GlossaryLanguage.h"
#include "Services/Glossary/GlossaryPackage.h"
#include "support/TestStores.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace velarix;

namespace {

// Settings key the tests write a language code under (for example "de"); the rows show it changing
// linkTitle, summary and the display-name results.
const QString kAppLanguageKey = QStringLiteral("vx.appLanguage");

// Fixed locales, so expectations such as "Deutsch" or "Englisch (US)" do not depend on the
// machine's system locale.
QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QLocale hindi() { return QLocale(QLocale::Hindi, QLocale::India); }

QJsonValue parseJson(const QByteArray &text)
{
    // Wrapping the text in brackets lets top-level scalars such as "pair" or 42 parse as well; on
    // malformed text the array is empty and at(0) gives an undefined QJsonValue.
    return QJsonDocument::fromJson('[' + text + ']').array().at(0);
}

LanguagePair pair(const QString &source, const QString &target)
{
    // Only id, source and target are set, so every other field keeps LanguagePair's defaults; each
    // call gets a new random id.
    LanguagePair p;
    p.id = QUuid::createUuid();
    p.source = source;
    p.target = target;
    return p;
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every test
// function and every data row.
class TestCatalogue final : public QObject {
    Q_OBJECT

private slots:
    // Rebuilt per row, so an interface language written by one row is not seen by the next; rows
    // that write none, such as "missing key", rely on starting from a new store.
    void init() { m_stores = std::make_unique<test::TestStores>(); }
    void cleanup() { m_stores.reset(); }

    // --- providers -------------------------------------------------------------------
    void providerCases_data();
    void providerCases();
    void providerJson();
    void providerFromStoredName_data();
    void providerFromStoredName();
    void deepLTargetCode_data();
    void deepLTargetCode();
    void providerLinks();
    void providerTextsFollowInterfaceLanguage_data();
    void providerTextsFollowInterfaceLanguage();
    void providerSummariesAreTranslated();

    // --- language names --------------------------------------------------------------
    void catalogues();
    void isAutoDetectLanguage_data();
    void isAutoDetectLanguage();
    void languageShortLabel_data();
    void languageShortLabel();
    void canonicalLanguageName_data();
    void canonicalLanguageName();
    void languageDisplayName_data();
    void languageDisplayName();
    void promptTemplates();

    // --- pairs -----------------------------------------------------------------------
    void pairDecoding_data();
    void pairDecoding();
    void pairEncoding();
    void pairListDecoding();
    void effectivePrompt_data();
    void effectivePrompt();
    void isLegacyDefaultPairs_data();
    void isLegacyDefaultPairs();
    void defaultPairs_data();
    void defaultPairs();

    // --- chords ----------------------------------------------------------------------
    void chordFromKeyDown_data();
    void chordFromKeyDown();
    void chordDisplay_data();
    void chordDisplay();
    void chordJson_data();
    void chordJson();
    void optionalChordStorage();

    // --- glossary languages and packages ---------------------------------------------
    void glossaryBaseCode_data();
    void glossaryBaseCode();
    void glossaryResolve_data();
    void glossaryResolve();
    void glossarySystem_data();
    void glossarySystem();
    void glossaryDisplayName_data();
    void glossaryDisplayName();
    void glossaryPackageIds();
    void glossaryPackageDecoding_data();
    void glossaryPackageDecoding();
    void glossaryPackageListRoundTrip();

private:
    // Owns the stores for the current row; its defaults member is where the interface-language
    // setting is written.
    std::unique_ptr<test::TestStores> m_stores;
};

// --- providers ---------------------------------------------------------------------------

void TestCatalogue::providerCases_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("needsKey");

    // In declaration order: the stored setting and the keys built from it depend on it.
    QTest::newRow("0") << AIProvider::velarix << "Velarix" << false;
    QTest::newRow("1") << AIProvider::chatGPT << "ChatGPT" << true;
    QTest::newRow("2") << AIProvider::gemini << "Gemini" << true;
    QTest::newRow("3") << AIProvider::claude << "Claude" << true;
    QTest::newRow("4") << AIProvider::deepSeek << "DeepSeek" << true;
    QTest::newRow("5") << AIProvider::mistral << "Mistral" << true;
    QTest::newRow("6") << AIProvider::grok << "Grok" << true;
    QTest::newRow("7") << AIProvider::deepL << "DeepL" << true;
    QTest::newRow("8") << AIProvider::smartOffline << "Smart Offline" << false;
    QTest::newRow("9") << AIProvider::balancedOffline << "Balanced Offline" << false;
    QTest::newRow("10") << AIProvider::fastOffline << "Fast Offline" << false;
}

void TestCatalogue::providerCases()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, raw);
    QFETCH(bool, needsKey);

    // The data tag doubles as the expected position in allAIProviders, so row "4" checks that
    // deepSeek sits at index 4; a tag that is not a number would read as 0.
    const int index = QString::fromLatin1(QTest::currentDataTag()).toInt();
    // Eleven providers, one per row: adding a provider needs a new row and this count changed
    // together.
    QCOMPARE(allAIProviders.size(), size_t(11));
    QCOMPARE(allAIProviders.at(index), provider);
    QCOMPARE(rawValue(provider), raw);
    QCOMPARE(aiProviderFromRawValue(raw), provider);
    QCOMPARE(requiresAPIKey(provider), needsKey);
    // Needing a key and being an own provider coincide: true for the seven keyed online services,
    // false for velarix and the three offline tiers.
    QCOMPARE(isOwnAIProvider(provider), needsKey);
    // Only the online service has a display name of its own.
    QCOMPARE(displayName(provider) == raw, provider != AIProvider::velarix);
    // Every provider, offline ones included, must name a default model.
    QVERIFY(!defaultModel(provider).isEmpty());
}

void TestCatalogue::providerJson()
{
    QCOMPARE(toJson(AIProvider::balancedOffline), QJsonValue(QStringLiteral("Balanced Offline")));
    QCOMPARE(aiProviderFromJson(QJsonValue(QStringLiteral("DeepSeek"))), AIProvider::deepSeek);
    // Raw-value matching is exact, so a lower-case spelling is rejected.
    QCOMPARE(aiProviderFromJson(QJsonValue(QStringLiteral("deepseek"))), std::nullopt);
    // A number is refused although 4 is deepSeek's position in allAIProviders, so stored settings
    // must hold the raw string, not the index.
    QCOMPARE(aiProviderFromJson(QJsonValue(4)), std::nullopt);
    // The online display name is not a raw value; only providerFromStoredName maps it back to
    // velarix.
    QCOMPARE(aiProviderFromRawValue(QStringLiteral("Velarix Best&Fast (Online)")), std::nullopt);
}

void TestCatalogue::providerFromStoredName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<AIProvider>>("expected");

    // Stored names cover raw values plus model-specific labels mapped onto a tier; a label's model
    // size can decide the tier, as the 1.8B row going to fastOffline and the 7B row going to
    // smartOffline show.
    QTest::newRow("online display name") << "Velarix Best&Fast (Online)" << std::optional(AIProvider::velarix);
    QTest::newRow("online raw") << "Velarix" << std::optional(AIProvider::velarix);
    QTest::newRow("qwen lite") << "Smart Offline Lite (Qwen)" << std::optional(AIProvider::smartOffline);
    QTest::newRow("eurollm 1.7b") << "Smart Offline (EuroLLM 1.7B)" << std::optional(AIProvider::balancedOffline);
    QTest::newRow("eurollm 9b") << "Smart Offline (EuroLLM 9B)" << std::optional(AIProvider::balancedOffline);
    QTest::newRow("nllb") << "Offline (NLLB)" << std::optional(AIProvider::fastOffline);
    QTest::newRow("hy-mt2 1.8b is fast") << "Smart Offline (Hy-MT2 1.8B)" << std::optional(AIProvider::fastOffline);
    QTest::newRow("hy-mt2 7b is smart") << "Smart Offline (Hy-MT2 7B)" << std::optional(AIProvider::smartOffline);
    QTest::newRow("deepl") << "DeepL" << std::optional(AIProvider::deepL);
    QTest::newRow("fast raw") << "Fast Offline" << std::optional(AIProvider::fastOffline);
    // No case folding or trimming is done: lower case, a trailing space and empty text all give no
    // provider.
    QTest::newRow("lower-case raw") << "chatgpt" << std::optional<AIProvider>();
    QTest::newRow("trailing space") << "Claude " << std::optional<AIProvider>();
    QTest::newRow("empty") << "" << std::optional<AIProvider>();
}

void TestCatalogue::providerFromStoredName()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<AIProvider>, expected);
    QCOMPARE(velarix::providerFromStoredName(stored), expected);
}

void TestCatalogue::deepLTargetCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Auto-detect names give an empty code, and they are recognised after trimming spaces and a
    // newline.
    QTest::newRow("any language") << "Any Language" << "";
    QTest::newRow("auto with spaces") << "  auto \n" << "";
    // English variants: UK gives EN-GB, while bare English and upper-case ENGLISH (US) both give
    // EN-US, so matching ignores case.
    QTest::newRow("english uk") << "English (UK)" << "EN-GB";
    QTest::newRow("english") << "English" << "EN-US";
    QTest::newRow("english us upper") << "ENGLISH (US)" << "EN-US";
    // Norwegian targets NB here, although languageShortLabel gives NO for the same name.
    QTest::newRow("norwegian is NB") << "Norwegian" << "NB";
    QTest::newRow("chinese simplified") << "Chinese (Simplified)" << "ZH";
    QTest::newRow("mandarin via short label") << "mandarin chinese" << "ZH";
    QTest::newRow("msa via short label") << "Modern Standard Arabic" << "AR";
    QTest::newRow("catalan via short label") << "Catalan" << "CA";
    // Names outside the mapping fall back to a two-letter upper-case code, " German" giving GE and
    // Klingon giving KL, the same form languageShortLabel's fallback produces.
    QTest::newRow("untrimmed german") << " German" << "GE";
    QTest::newRow("unknown") << "Klingon" << "KL";
}

void TestCatalogue::deepLTargetCode()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(velarix::deepLTargetCode(name), expected);
}

void TestCatalogue::providerLinks()
{
    // Expected URL path per provider; scheme and a non-empty host are checked, but the host itself
    // is not pinned.
    const QHash<AIProvider, QString> paths = {
        {AIProvider::chatGPT, QStringLiteral("/api-keys")},
        {AIProvider::gemini, QStringLiteral("/apikey")},
        {AIProvider::claude, QStringLiteral("/settings/keys")},
        {AIProvider::deepSeek, QStringLiteral("/api_keys")},
        {AIProvider::mistral, QStringLiteral("/api-keys")},
        {AIProvider::grok, QStringLiteral("/")},
        {AIProvider::deepL, QStringLiteral("/pro-api")},
        {AIProvider::smartOffline, QStringLiteral("/tencent/Hy-MT2-7B-GGUF")},
        {AIProvider::balancedOffline, QStringLiteral("/utter-project/EuroLLM-9B-Instruct")},
        {AIProvider::fastOffline, QStringLiteral("/NiuTrans/LMT-60-4B")},
    };
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const QUrl url = linkURL(it.key());
        // QHash iteration order is unspecified, so the failure message names the provider through
        // rawValue.
        QVERIFY2(url.isValid() && !url.isRelative(), qPrintable(rawValue(it.key())));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(!url.host().isEmpty());
        QCOMPARE(url.path(), it.value());
    }

    // The online entry's link comes from the compile-time VELARIX_DEFAULT_WORKER_URL: blank after
    // trimming gives an invalid URL, otherwise a path ending in /health.
    const QUrl health = linkURL(AIProvider::velarix);
    if (QByteArray(VELARIX_DEFAULT_WORKER_URL).trimmed().isEmpty()) {
        QVERIFY(!health.isValid());
    } else {
        QVERIFY(health.isValid());
        QVERIFY(health.path().endsWith(QStringLiteral("/health")));
        // A configured URL that ends in a slash must not produce a doubled slash before health.
        QVERIFY(!health.path().endsWith(QStringLiteral("//health")));
    }
}

void TestCatalogue::providerTextsFollowInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("expected");

    // Keyed providers get a translated title with the raw value inserted; velarix gets a
    // connection-status title instead.
    QTest::newRow("de online") << "de" << AIProvider::velarix << "Verbindungsstatus";
    QTest::newRow("de deepl") << "de" << AIProvider::deepL << "API-Schlüssel für DeepL erhalten";
    QTest::newRow("de chatgpt") << "de" << AIProvider::chatGPT << "API-Schlüssel für ChatGPT erhalten";
    // Offline tiers are named by their raw value inside the translated text.
    QTest::newRow("fr offline uses raw value") << "fr" << AIProvider::fastOffline << "Obtenir une clé API Fast Offline";
    QTest::newRow("ru grok") << "ru" << AIProvider::grok << "Получить API-ключ Grok";
    QTest::newRow("en") << "en" << AIProvider::claude << "Get a Claude API key";
    // Not a raw value of an interface language: the system's language (English here).
    QTest::newRow("unknown language") << "German" << AIProvider::mistral << "Get a Mistral API key";
    // A null language means the key is never written, so, as with the unknown code above, the text
    // follows the system language.
    QTest::newRow("missing key") << QString() << AIProvider::velarix << "Connection status";
}

void TestCatalogue::providerTextsFollowInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(AIProvider, provider);
    QFETCH(QString, expected);
    // isNull rather than isEmpty separates leaving the setting unwritten from writing a value.
    if (!language.isNull())
        m_stores->defaults->setString(kAppLanguageKey, language);
    QCOMPARE(linkTitle(provider), expected);
}

void TestCatalogue::providerSummariesAreTranslated()
{
    // Baseline texts read before any language is written, so they reflect the fresh store's
    // default.
    QSet<QString> english;
    for (AIProvider provider : allAIProviders)
        english.insert(summary(provider));
    // The set must hold one entry per provider, so no two providers share a summary text.
    QCOMPARE(english.size(), qsizetype(allAIProviders.size()));

    // A summary whose wording drifted from the table's key would come back in English.
    for (const QString &language : {QStringLiteral("ru"), QStringLiteral("zh-Hans"), QStringLiteral("es"),
                                   QStringLiteral("hi"), QStringLiteral("de"), QStringLiteral("fr")}) {
        // Each language overwrites the same key; a summary equal to any baseline text counts as
        // untranslated, whichever provider it belonged to.
        m_stores->defaults->setString(kAppLanguageKey, language);
        for (AIProvider provider : allAIProviders) {
            const QString text = summary(provider);
            QVERIFY2(!english.contains(text), qPrintable(language + QLatin1Char(' ') + rawValue(provider)));
        }
    }
    // An unknown code must fall back to the baseline wording rather than yield an empty or other
    // text.
    m_stores->defaults->setString(kAppLanguageKey, QStringLiteral("klingon"));
    QVERIFY(english.contains(summary(AIProvider::deepL)));
}

// --- language names ----------------------------------------------------------------------

void TestCatalogue::catalogues()
{
    const QStringList catalog = languageCatalog();
    QCOMPARE(catalog.size(), 55);
    QCOMPARE(catalog.first(), QStringLiteral("Any Language"));
    // Fifty-five names, all distinct since the set keeps 55, with the auto-detect entry first.
    QCOMPARE(QSet<QString>(catalog.begin(), catalog.end()).size(), 55);

    const QStringList targets = targetLanguageOptions();
    QCOMPARE(targets.size(), 54);
    QCOMPARE(targets.first(), QStringLiteral("English (US)"));
    // Target options are the catalogue minus its first entry in the same order: 54 names starting
    // with English (US).
    QCOMPARE(targets, catalog.mid(1));

    // The glossary's catalogue is the target list in the same order plus two languages.
    QStringList glossaryNames;
    for (const GlossaryLanguage &language : glossaryLanguageCatalog())
        glossaryNames << language.name;
    const QStringList expectedNames = targets + QStringList{QStringLiteral("Kurdish"), QStringLiteral("Malagasy")};
    QCOMPARE(glossaryNames, expectedNames);

    // Every name shown in a picker has a short label of its own table entry, not the fallback.
    for (const QString &name : targets) {
        const auto resolved = GlossaryLanguage::resolve(name);
        QVERIFY2(resolved && resolved->name == name, qPrintable(name));
        const QString label = velarix::languageShortLabel(name);
        // Worked case: English (US) resolves to code en-US, base code en, so its label EN-US must
        // start with EN.
        QVERIFY2(label.startsWith(velarix::glossaryBaseCode(resolved->code).toUpper()), qPrintable(name + " " + label));
    }
    for (const QString &code : glossaryPublishedCodes())
        QVERIFY2(GlossaryLanguage::resolve(code), qPrintable(code));
    // Twenty-six published codes, each of which must resolve to a glossary language.
    QCOMPARE(glossaryPublishedCodes().size(), 26);
}

void TestCatalogue::isAutoDetectLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("catalogue entry") << "Any Language" << true;
    // Matching trims and ignores case but keeps inner whitespace, so "any  language" with two
    // spaces fails while AUTO, tab-padded detect and Auto-Detect pass.
    QTest::newRow("capital auto") << "AUTO" << true;
    QTest::newRow("detect with spaces") << "  detect\t\n" << true;
    QTest::newRow("auto-detect") << "Auto-Detect" << true;
    QTest::newRow("any") << "any" << true;
    QTest::newRow("two spaces inside") << "any  language" << false;
    QTest::newRow("language") << "English" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCatalogue::isAutoDetectLanguage()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(velarix::isAutoDetectLanguage(name), expected);
}

void TestCatalogue::languageShortLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Table entries win over the fallback: Any Language gives ANY, English (US) EN-US and
    // Montenegrin the three letters CNR.
    QTest::newRow("any language") << "Any Language" << "ANY";
    // Without a table entry the label is the first two characters of the trimmed name in upper
    // case: detect gives DE, " auto" AU, Klingon KL, and a single x gives X.
    QTest::newRow("detect is not in the table") << "detect" << "DE";
    QTest::newRow("untrimmed auto") << " auto" << "AU";
    QTest::newRow("english us") << "English (US)" << "EN-US";
    QTest::newRow("british english") << "British English" << "EN-GB";
    QTest::newRow("montenegrin") << "Montenegrin" << "CNR";
    QTest::newRow("norwegian") << "Norwegian" << "NO";
    QTest::newRow("chinese simplified") << "Chinese (Simplified)" << "ZH";
    QTest::newRow("unknown") << "Klingon" << "KL";
    QTest::newRow("one letter") << "x" << "X";
    // Nothing left after trimming gives a question mark.
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("only spaces") << " \n " << "?";
    // Two user-perceived characters, not two UTF-16 units.
    QTest::newRow("combining marks") << QStringLiteral("e\u0301o\u0301zz") << QStringLiteral("E\u0301O\u0301");
    // Each code point here takes two UTF-16 units; the expected label keeps two whole code points,
    // four units, never half of one.
    QTest::newRow("surrogate pairs") << QStringLiteral("\U0001D400\U0001D401\U0001D402")
                                     << QStringLiteral("\U0001D400\U0001D401");
}

void TestCatalogue::languageShortLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(velarix::languageShortLabel(name), expected);
}

void TestCatalogue::canonicalLanguageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Aliases match after trimming and ignoring case and map to catalogue spellings; a name with
    // no alias comes back exactly as given, spaces included, as the German row shows.
    QTest::newRow("mandarin with spaces") << " mandarin " << "Chinese (Simplified)";
    QTest::newRow("simplified chinese") << "Simplified Chinese" << "Chinese (Simplified)";
    QTest::newRow("english") << "English" << "English (US)";
    QTest::newRow("american english") << "american english" << "English (US)";
    QTest::newRow("british english") << "british english" << "English (UK)";
    QTest::newRow("already canonical") << "English (US)" << "English (US)";
    QTest::newRow("other names stay untrimmed") << " German " << " German ";
}

void TestCatalogue::canonicalLanguageName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(velarix::canonicalLanguageName(name), expected);
}

void TestCatalogue::languageDisplayName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("interfaceLanguage");
    QTest::addColumn<QString>("expected");

    // With English tables the locale supplies the name: German reads German under an English
    // locale and Deutsch under a German one, and a code such as de_AT is read the same way.
    QTest::newRow("german in english") << "German" << english() << "en" << "German";
    QTest::newRow("german in german") << "German" << german() << "en" << "Deutsch";
    QTest::newRow("code in german") << "de_AT" << german() << "en" << "Deutsch";
    // English variants keep their region in parentheses after the localised language name.
    QTest::newRow("english us in german") << "English (US)" << german() << "de" << "Englisch (US)";
    QTest::newRow("english uk in german") << "English (UK)" << german() << "de" << "Englisch (UK)";
    // The auto-detect entry follows the interface tables, not the locale: German tables give
    // Beliebige Sprache under an English locale, and with nothing written the English text stays
    // even under a German locale.
    QTest::newRow("any language, german tables") << "auto" << english() << "de" << "Beliebige Sprache";
    QTest::newRow("any language, no choice") << "Any Language" << german() << "" << "Any Language";
    // With ru set the table name is used; with en set, mandarin is first made canonical and then
    // named by the German locale as Chinesisch.
    QTest::newRow("chinese from tables") << "Chinese (Simplified)" << english() << "ru" << "Китайский (упрощённый)";
    QTest::newRow("chinese from locale") << "mandarin" << german() << "en" << "Chinesisch";
    // The locale data has no name for Montenegrin: the interface table gives it.
    QTest::newRow("montenegrin, hindi tables") << "Montenegrin" << hindi() << "hi" << "मॉन्टेनेग्रिन";
    QTest::newRow("montenegrin, english tables") << "Montenegrin" << hindi() << "en" << "Montenegrin";
    // Outside the glossary: the locale's name of the two-letter short label.
    QTest::newRow("outside glossary") << "Swahili" << german() << "en" << "Suaheli";
    // Klingon's fallback label KL is itself a locale code, so the locale names that language;
    // Zzyzx's label names nothing and the input comes back unchanged.
    QTest::newRow("label names another language") << "Klingon" << german() << "de" << "Grönländisch";
    QTest::newRow("label without a name") << "Zzyzx" << german() << "de" << "Zzyzx";
}

void TestCatalogue::languageDisplayName()
{
    QFETCH(QString, name);
    QFETCH(QLocale, locale);
    QFETCH(QString, interfaceLanguage);
    QFETCH(QString, expected);
    // An empty column means no language is written for that row.
    if (!interfaceLanguage.isEmpty())
        m_stores->defaults->setString(kAppLanguageKey, interfaceLanguage);
    QCOMPARE(velarix::languageDisplayName(name, locale), expected);
}

void TestCatalogue::promptTemplates()
{
    // Exact UTF-8 byte counts pin the template texts, so any change in wording, spacing or a
    // trailing newline fails here.
    QCOMPARE(defaultPromptTemplate().toUtf8().size(), 221);
    QVERIFY(!defaultPromptTemplate().endsWith(QLatin1Char('\n')));
    QCOMPARE(defaultPromptTemplate().count(QStringLiteral("{{source}}")), 2);

    const QStringList legacy = legacyPromptTemplates();
    QCOMPARE(legacy.size(), 3);
    QCOMPARE(legacy.at(0).toUtf8().size(), 293);
    QCOMPARE(legacy.at(1).toUtf8().size(), 829);
    QCOMPARE(legacy.at(2).toUtf8().size(), 792);
    // Splitting on '\n' gives one more part than there are line breaks: 4, 7 and 11 parts mean 3,
    // 6 and 10 breaks.
    QCOMPARE(legacy.at(0).split(QLatin1Char('\n')).size(), 4);
    QCOMPARE(legacy.at(1).split(QLatin1Char('\n')).size(), 7);
    QCOMPARE(legacy.at(2).split(QLatin1Char('\n')).size(), 11);
    QVERIFY(!legacy.contains(defaultPromptTemplate()));
}

// --- pairs -------------------------------------------------------------------------------

void TestCatalogue::pairDecoding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<std::optional<KeyChord>>("hotKey");
    QTest::addColumn<bool>("useCustomPrompt");
    QTest::addColumn<QString>("customPrompt");

    // Shared opening members of a valid pair, with a lower-case UUID; the row lambda appends the
    // given member text and closes the object.
    const QByteArray head = R"("id":"0b5c7a3e-1f2d-4c4b-9a8e-3d2f1e0c9b7a","enabled":true,"source":"Any Language","target":"German")";
    auto row = [&](const char *tag, const QByteArray &rest, bool decodes, std::optional<KeyChord> chord = {},
                   bool custom = false, const QString &prompt = QString()) {
        QTest::newRow(tag) << ('{' + head + rest + '}') << decodes << chord << custom << prompt;
    };
    // Optional members may be absent or null and then take their defaults: no chord, custom prompt
    // off and an empty prompt.
    row("optional members missing", "", true);
    row("optional members null", R"(,"hotKey":null,"useCustomPrompt":null,"customPrompt":null)", true);
    // The JSON's 6144 is 0x1800; the prompt's leading space is kept, not trimmed.
    row("all members", R"(,"hotKey":{"keyCode":17,"carbonModifiers":6144},"useCustomPrompt":true,"customPrompt":" Hi")",
        true, KeyChord{17, 0x1800}, true, QStringLiteral(" Hi"));
    row("unknown member ignored", R"(,"colour":"red")", true);
    // An optional member that is present but invalid fails the whole pair instead of falling back
    // to its default.
    row("undecodable hot key", R"(,"hotKey":{"keyCode":17})", false);
    row("hot key not an object", R"(,"hotKey":"T")", false);
    row("prompt flag as string", R"(,"useCustomPrompt":"true")", false);
    row("prompt as number", R"(,"customPrompt":5)", false);

    // Required members: enabled must be a JSON bool, target must be present, and id must be a bare
    // UUID string; the braced form is refused.
    QTest::newRow("missing enabled")
        << QByteArray(R"({"id":"0B5C7A3E-1F2D-4C4B-9A8E-3D2F1E0C9B7A","source":"a","target":"b"})") << false
        << std::optional<KeyChord>() << false << QString();
    QTest::newRow("enabled as number")
        << QByteArray(R"({"id":"0B5C7A3E-1F2D-4C4B-9A8E-3D2F1E0C9B7A","enabled":1,"source":"a","target":"b"})")
        << false << std::optional<KeyChord>() << false << QString();
    QTest::newRow("missing target")
        << QByteArray(R"({"id":"0B5C7A3E-1F2D-4C4B-9A8E-3D2F1E0C9B7A","enabled":true,"source":"a"})") << false
        << std::optional<KeyChord>() << false << QString();
    QTest::newRow("id in braces")
        << QByteArray(R"({"id":"{0B5C7A3E-1F2D-4C4B-9A8E-3D2F1E0C9B7A}","enabled":true,"source":"a","target":"b"})")
        << false << std::optional<KeyChord>() << false << QString();
    QTest::newRow("id not a uuid")
        << QByteArray(R"({"id":"pair-1","enabled":true,"source":"a","target":"b"})") << false
        << std::optional<KeyChord>() << false << QString();
    QTest::newRow("not an object") << QByteArray(R"("pair")") << false << std::optional<KeyChord>() << false
                                   << QString();
}

void TestCatalogue::pairDecoding()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    QFETCH(std::optional<KeyChord>, hotKey);
    QFETCH(bool, useCustomPrompt);
    QFETCH(QString, customPrompt);

    const auto decoded = LanguagePair::fromJson(parseJson(json));
    QCOMPARE(decoded.has_value(), decodes);
    if (!decoded)
        return;
    // The lower-case id in the head compares equal to the QUuid parsed here; rows that fail to
    // decode have already returned.
    QCOMPARE(decoded->id, QUuid(QStringLiteral("0b5c7a3e-1f2d-4c4b-9a8e-3d2f1e0c9b7a")));
    QVERIFY(decoded->enabled);
    QCOMPARE(decoded->source, QStringLiteral("Any Language"));
    QCOMPARE(decoded->target, QStringLiteral("German"));
    QCOMPARE(decoded->hotKey, hotKey);
    QCOMPARE(decoded->useCustomPrompt, useCustomPrompt);
    QCOMPARE(decoded->customPrompt, customPrompt);
}

void TestCatalogue::pairEncoding()
{
    LanguagePair plain;
    plain.id = QUuid(QStringLiteral("0b5c7a3e-1f2d-4c4b-9a8e-3d2f1e0c9b7a"));
    plain.enabled = false;
    plain.source = QStringLiteral("Any Language");
    plain.target = QStringLiteral("Say \"hi\"\n");

    // Members in their documented order, UUID in upper case, no "hotKey" without a chord.
    const QByteArray expectedPlain = "{\"id\":\"0B5C7A3E-1F2D-4C4B-9A8E-3D2F1E0C9B7A\",\"enabled\":false,"
                                     "\"source\":\"Any Language\",\"target\":\"Say \\\"hi\\\"\\n\","
                                     "\"useCustomPrompt\":false,\"customPrompt\":\"\"}";
    // Output is compact, and the target's quotes and newline are escaped by the JSON writer.
    QCOMPARE(plain.toJsonData(), expectedPlain);
    QVERIFY(!plain.toJson().contains(QStringLiteral("hotKey")));

    LanguagePair withKey = plain;
    // 0x300 is written as decimal 768, and hotKey lands between target and useCustomPrompt.
    withKey.hotKey = KeyChord{40, 0x300};
    withKey.useCustomPrompt = true;
    withKey.customPrompt = QStringLiteral("Übersetze {{source}} → {{target}}");
    const QByteArray expectedMiddle = "\"target\":\"Say \\\"hi\\\"\\n\",\"hotKey\":{\"keyCode\":40,"
                                      "\"carbonModifiers\":768},\"useCustomPrompt\":true";
    QVERIFY(withKey.toJsonData().contains(expectedMiddle));

    // Both forms read back to the same value; equality covers every field.
    for (const LanguagePair &original : {plain, withKey}) {
        QCOMPARE(LanguagePair::fromJson(original.toJson()), original);
        QCOMPARE(LanguagePair::fromJson(parseJson(original.toJsonData())), original);
    }
    QVERIFY(!(plain == withKey));
    LanguagePair otherChord = withKey;
    // Chords differing only in modifiers, 0x100 against 0x300, make otherwise equal pairs unequal.
    otherChord.hotKey = KeyChord{40, 0x100};
    QVERIFY(!(otherChord == withKey));
}

void TestCatalogue::pairListDecoding()
{
    const QList<LanguagePair> pairs{pair(QStringLiteral("Any Language"), QStringLiteral("English (US)")),
                                    pair(QStringLiteral("German"), QStringLiteral("French"))};
    const QByteArray data = encodeLanguagePairs(pairs);
    const auto decoded = decodeLanguagePairs(data);
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->pairs, pairs);
    QCOMPARE(decoded->undecodable, qsizetype(0));
    // An empty array is a valid empty list, not a failure.
    const auto empty = decodeLanguagePairs("[]");
    QVERIFY(empty.has_value());
    QVERIFY(empty->pairs.isEmpty());
    QCOMPARE(empty->undecodable, qsizetype(0));

    // A bad element costs only itself: the others are read, in order, and it is counted.
    QJsonArray array = QJsonDocument::fromJson(data).array();
    QJsonObject first = array.at(0).toObject();
    first.remove(QStringLiteral("enabled"));
    array.replace(0, first);
    array.append(42);
    array.append(QJsonDocument::fromJson(data).array().at(0));
    const auto withBad = decodeLanguagePairs(QJsonDocument(array).toJson());
    QVERIFY(withBad.has_value());
    // The two valid elements come back in array order, second pair then first, and the two rejects
    // are counted.
    QCOMPARE(withBad->pairs, (QList<LanguagePair>{pairs.at(1), pairs.at(0)}));
    QCOMPARE(withBad->undecodable, qsizetype(2));

    // Data that is no JSON array gives nothing at all.
    QVERIFY(!decodeLanguagePairs("{}"));
    QVERIFY(!decodeLanguagePairs("[{"));
    QVERIFY(!decodeLanguagePairs(QByteArray()));
}

void TestCatalogue::effectivePrompt_data()
{
    QTest::addColumn<bool>("useCustomPrompt");
    QTest::addColumn<QString>("customPrompt");
    QTest::addColumn<QString>("expected");

    // Rows expect either this global text or defaultPromptTemplate() itself.
    const QString global = QStringLiteral("GLOBAL {{source}} {{target}}");
    QTest::newRow("own prompt off") << false << "Mine" << global;
    // A custom prompt that is blank or empty falls back to defaultPromptTemplate(), not to the
    // global text the caller passed in.
    QTest::newRow("blank own prompt") << true << " \n\t " << defaultPromptTemplate();
    QTest::newRow("empty own prompt") << true << "" << defaultPromptTemplate();
    // Otherwise the custom text is returned untouched, leading spaces and trailing newline kept.
    QTest::newRow("own prompt untrimmed") << true << "  Mine\n" << "  Mine\n";
}

void TestCatalogue::effectivePrompt()
{
    QFETCH(bool, useCustomPrompt);
    QFETCH(QString, customPrompt);
    QFETCH(QString, expected);
    LanguagePair p = pair(QStringLiteral("German"), QStringLiteral("French"));
    p.useCustomPrompt = useCustomPrompt;
    p.customPrompt = customPrompt;
    QCOMPARE(p.effectivePrompt(QStringLiteral("GLOBAL {{source}} {{target}}")), expected);
}

void TestCatalogue::isLegacyDefaultPairs_data()
{
    using Names = QList<std::pair<QString, QString>>;
    QTest::addColumn<Names>("names");
    QTest::addColumn<bool>("expected");

    // Matching ignores case but not order: the same four pairs reordered are not the legacy set.
    QTest::newRow("first set, any case")
        << Names{{"any language", "english"}, {"ENGLISH", "polish"}, {"russian", "Polish"}, {"polish", "russian"}}
        << true;
    QTest::newRow("first set, other order")
        << Names{{"english", "polish"}, {"any language", "english"}, {"russian", "polish"}, {"polish", "russian"}}
        << false;
    QTest::newRow("second set") << Names{{"Any Language", "English"}, {"Any Language", "Polish"}} << true;
    // Only whole lists match, so a list that starts like the first set, the current defaults and
    // an empty list are all rejected.
    QTest::newRow("prefix of first set") << Names{{"Any Language", "English"}, {"English", "Polish"}} << false;
    QTest::newRow("current defaults") << Names{{"Any Language", "English (US)"}} << false;
    QTest::newRow("empty") << Names{} << false;
}

void TestCatalogue::isLegacyDefaultPairs()
{
    using Names = QList<std::pair<QString, QString>>;
    QFETCH(Names, names);
    QFETCH(bool, expected);
    QList<LanguagePair> pairs;
    for (const auto &[source, target] : names) {
        LanguagePair p = pair(source, target);
        p.enabled = false; // flags, prompts and hot keys take no part
        p.hotKey = KeyChord{1, KeyChord::command};
        pairs << p;
    }
    QCOMPARE(velarix::isLegacyDefaultPairs(pairs), expected);
}

void TestCatalogue::defaultPairs_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QStringList>("targets");

    // English (US) always comes first; en-GB adds English (UK) and de adds German, while de-DE
    // listed after en-US adds nothing.
    QTest::newRow("en-US") << QStringList{"en-US", "de-DE"} << QStringList{"English (US)"};
    QTest::newRow("en-GB") << QStringList{"en-GB"} << QStringList{"English (US)", "English (UK)"};
    QTest::newRow("de") << QStringList{"de"} << QStringList{"English (US)", "German"};
    QTest::newRow("zh-Hans-CN") << QStringList{"zh-Hans-CN"} << QStringList{"English (US)", "Chinese (Simplified)"};
}

void TestCatalogue::defaultPairs()
{
    QFETCH(QStringList, preferred);
    QFETCH(QStringList, targets);

    const QList<LanguagePair> pairs = velarix::defaultPairs(preferred);
    QStringList actualTargets;
    QSet<QUuid> ids;
    for (const LanguagePair &p : pairs) {
        actualTargets << p.target;
        ids.insert(p.id);
        QVERIFY(!p.id.isNull());
        QVERIFY(p.enabled);
        QCOMPARE(p.source, QStringLiteral("Any Language"));
        QCOMPARE(p.hotKey, std::nullopt);
        QVERIFY(!p.useCustomPrompt);
        QVERIFY(p.customPrompt.isEmpty());
    }
    QCOMPARE(actualTargets, targets);
    // A set of ids the same size as the pair list proves every id is distinct.
    QCOMPARE(ids.size(), pairs.size());
    // Freshly made defaults must not be taken for the legacy set.
    QVERIFY(!velarix::isLegacyDefaultPairs(pairs));
}

// --- chords ------------------------------------------------------------------------------

void TestCatalogue::chordFromKeyDown_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<KeyChord>>("expected");

    using M = Qt::KeyboardModifiers;
    // Mask bits as these rows give them: Meta 0x100, Shift 0x200, Alt 0x800, Control 0x1000, and
    // all four add up to 0x1B00.
    QTest::newRow("super+shift+K") << 40u << M(Qt::MetaModifier | Qt::ShiftModifier)
                                   << std::optional(KeyChord{40, 0x300});
    QTest::newRow("all four + F5")
        << 96u << M(Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)
        << std::optional(KeyChord{96, 0x1B00});
    QTest::newRow("alt+T") << 17u << M(Qt::AltModifier) << std::optional(KeyChord{17, KeyChord::option});
    // Qt's keypad flag is dropped rather than stored, so it neither adds a bit nor counts as a
    // modifier.
    QTest::newRow("ctrl+keypad flag ignored") << 0u << M(Qt::ControlModifier | Qt::KeypadModifier)
                                              << std::optional(KeyChord{0, KeyChord::control});
    QTest::newRow("super + code 50") << 50u << M(Qt::MetaModifier) << std::optional(KeyChord{50, 0x100});
    // Shift alone would take over typing capitals.
    QTest::newRow("shift+A rejected") << 0u << M(Qt::ShiftModifier) << std::optional<KeyChord>();
    // Codes 56, 59 and 63 are refused even with a modifier held, while 64 is accepted as an
    // ordinary key.
    QTest::newRow("shift key itself") << 56u << M(Qt::ShiftModifier) << std::optional<KeyChord>();
    QTest::newRow("control key itself") << 59u << M(Qt::ControlModifier) << std::optional<KeyChord>();
    QTest::newRow("function key code") << 63u << M(Qt::MetaModifier) << std::optional<KeyChord>();
    QTest::newRow("keypad flag only") << 0u << M(Qt::KeypadModifier) << std::optional<KeyChord>();
    QTest::newRow("no modifier") << 17u << M() << std::optional<KeyChord>();
    QTest::newRow("code 64 is a key") << 64u << M(Qt::AltModifier) << std::optional(KeyChord{64, KeyChord::option});
}

void TestCatalogue::chordFromKeyDown()
{
    QFETCH(quint32, keyCode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<KeyChord>, expected);
    QCOMPARE(KeyChord::fromKeyDown(keyCode, modifiers), expected);
}

void TestCatalogue::chordDisplay_data()
{
    QTest::addColumn<KeyChord>("chord");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("usable");

    // Symbols appear in the fixed order ⌃⌥⇧⌘ whatever the bit order; keys without a name show as
    // Key followed by the code, for example Key50.
    QTest::newRow("shift command K") << KeyChord{40, 0x300} << QStringLiteral("⇧⌘K") << true;
    QTest::newRow("all four F5") << KeyChord{96, 0x1B00} << QStringLiteral("⌃⌥⇧⌘F5") << true;
    QTest::newRow("control option T") << KeyChord{17, 0x1800} << QStringLiteral("⌃⌥T") << true;
    // A Shift-only or modifier-free chord still renders but is not usable as a hot key.
    QTest::newRow("stored shift only") << KeyChord{0, 0x200} << QStringLiteral("⇧A") << false;
    QTest::newRow("stored mask 0") << KeyChord{0, 0} << QStringLiteral("A") << false;
    QTest::newRow("unnamed code") << KeyChord{50, 0x100} << QStringLiteral("⌘Key50") << true;
    // Bits outside the four modifiers, here 0x1 and 0x10000, are left out of the text and do not
    // stop the chord being usable.
    QTest::newRow("foreign bits hidden") << KeyChord{49, 0x100 | 0x1 | 0x10000} << QStringLiteral("⌘Space") << true;
    QTest::newRow("return") << KeyChord{36, 0x800} << QStringLiteral("⌥↩") << true;
    QTest::newRow("backslash") << KeyChord{42, 0x1000} << QStringLiteral("⌃\\") << true;
    QTest::newRow("digits 6 and 5 swapped positions") << KeyChord{22, 0x100} << QStringLiteral("⌘6") << true;
    QTest::newRow("F1") << KeyChord{122, 0x100} << QStringLiteral("⌘F1") << true;
    QTest::newRow("up arrow") << KeyChord{126, 0x100} << QStringLiteral("⌘↑") << true;
    QTest::newRow("code 200") << KeyChord{200, 0} << QStringLiteral("Key200") << false;
    QTest::newRow("code 10") << KeyChord{10, 0} << QStringLiteral("Key10") << false;
}

void TestCatalogue::chordDisplay()
{
    QFETCH(KeyChord, chord);
    QFETCH(QString, expected);
    QFETCH(bool, usable);
    QCOMPARE(chord.displayString(), expected);
    QCOMPARE(chord.isUsableHotKey(), usable);
}

void TestCatalogue::chordJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<KeyChord>>("expected");

    // Member order, whitespace and extra members do not matter.
    QTest::newRow("plain") << QByteArray(R"({"keyCode": 40, "carbonModifiers": 768})")
                           << std::optional(KeyChord{40, 768});
    QTest::newRow("extra member") << QByteArray(R"({"carbonModifiers":256,"keyCode":0,"name":"A"})")
                                  << std::optional(KeyChord{0, 256});
    // keyCode accepts the full unsigned 32-bit range up to 4294967295; one more, a negative, a
    // fraction, a numeric string or null all fail, as does a missing member.
    QTest::newRow("largest value") << QByteArray(R"({"keyCode":4294967295,"carbonModifiers":0})")
                                   << std::optional(KeyChord{4294967295u, 0});
    QTest::newRow("missing modifiers") << QByteArray(R"({"keyCode":40})") << std::optional<KeyChord>();
    QTest::newRow("missing key code") << QByteArray(R"({"carbonModifiers":256})") << std::optional<KeyChord>();
    QTest::newRow("negative key code") << QByteArray(R"({"keyCode":-1,"carbonModifiers":256})")
                                       << std::optional<KeyChord>();
    QTest::newRow("too large") << QByteArray(R"({"keyCode":4294967296,"carbonModifiers":256})")
                               << std::optional<KeyChord>();
    QTest::newRow("fraction") << QByteArray(R"({"keyCode":1.5,"carbonModifiers":256})") << std::optional<KeyChord>();
    QTest::newRow("string number") << QByteArray(R"({"keyCode":"40","carbonModifiers":256})")
                                   << std::optional<KeyChord>();
    QTest::newRow("null member") << QByteArray(R"({"keyCode":null,"carbonModifiers":256})")
                                 << std::optional<KeyChord>();
    // Only a JSON object decodes; the same two numbers in an array are refused.
    QTest::newRow("array") << QByteArray("[40,256]") << std::optional<KeyChord>();
}

void TestCatalogue::chordJson()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<KeyChord>, expected);
    QCOMPARE(KeyChord::fromJson(parseJson(json)), expected);
    // The same bytes go through the value decoder via parseJson and straight through
    // decodeOptionalKeyChord, and both must agree on every row.
    QCOMPARE(decodeOptionalKeyChord(json), expected);
}

void TestCatalogue::optionalChordStorage()
{
    const KeyChord chord{40, 0x300};
    // Compact output with keyCode before carbonModifiers and 0x300 written as 768.
    QCOMPARE(chord.toJsonData(), QByteArray(R"({"keyCode":40,"carbonModifiers":768})"));
    QCOMPARE(KeyChord::fromJson(chord.toJson()), std::optional(chord));

    // No chord is stored as the JSON literal null; null, empty, malformed, stray-bracket and
    // boolean data all decode to no chord instead of an error.
    QCOMPARE(encodeOptionalKeyChord(std::nullopt), QByteArray("null"));
    QCOMPARE(decodeOptionalKeyChord(encodeOptionalKeyChord(chord)), std::optional(chord));
    for (const QByteArray &data : {QByteArray("null"), QByteArray(), QByteArray("{"), QByteArray("1],[2"),
                                   QByteArray("true")})
        QCOMPARE(decodeOptionalKeyChord(data), std::nullopt);

    QSet<KeyChord> inUse{chord, KeyChord{40, 0x100}};
    QVERIFY(inUse.contains(KeyChord{40, 0x300}));
    // Equality and hashing treat key code and modifiers as separate fields, so swapping the two
    // numbers gives a different chord.
    QVERIFY(!inUse.contains(KeyChord{0x300, 40}));
}

// --- glossary ----------------------------------------------------------------------------

void TestCatalogue::glossaryBaseCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Lower-cased text before the first dash; leading dashes are skipped, so -pt-BR gives pt,
    // while text of only dashes comes back as it was.
    QTest::newRow("region") << "en-US" << "en";
    QTest::newRow("upper") << "ZH" << "zh";
    QTest::newRow("three letters") << "cnr" << "cnr";
    QTest::newRow("leading dash") << "-pt-BR" << "pt";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only dashes") << "--" << "--";
}

void TestCatalogue::glossaryBaseCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(velarix::glossaryBaseCode(code), expected);
}

void TestCatalogue::glossaryResolve_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code"); // empty: nothing

    // Names match after trimming and ignoring case; codes match in any case with a dash or
    // underscore before a region and fall back to the base entry, de-AT and de_CH giving de.
    QTest::newRow("name") << "German" << "de";
    QTest::newRow("name with spaces, lower") << " german \n" << "de";
    QTest::newRow("code") << "de" << "de";
    QTest::newRow("upper code") << "DE" << "de";
    QTest::newRow("regional code") << "de-AT" << "de";
    QTest::newRow("underscore") << "de_CH" << "de";
    // English has two entries: GB in any spelling (en_gb, British English, english (uk)) resolves
    // to en-GB, and every other English form, en-AU included, to en-US.
    QTest::newRow("en") << "en" << "en-US";
    QTest::newRow("en-AU") << "en-AU" << "en-US";
    QTest::newRow("English") << "English" << "en-US";
    QTest::newRow("american english") << "American English" << "en-US";
    QTest::newRow("en_gb") << "en_gb" << "en-GB";
    QTest::newRow("british english") << "British English" << "en-GB";
    QTest::newRow("english uk name") << "english (uk)" << "en-GB";
    QTest::newRow("pt-BR") << "pt-BR" << "pt";
    QTest::newRow("zh-Hant") << "zh-Hant" << "zh";
    QTest::newRow("mandarin chinese") << "Mandarin Chinese" << "zh";
    // Montenegrin resolves by its three-letter code in any case, and Malagasy by name although it
    // is not a target option.
    QTest::newRow("montenegrin code") << "CNR" << "cnr";
    QTest::newRow("malagasy") << "Malagasy" << "mg";
    // Auto-detect, a native name such as Deutsch, empty text and bare dashes resolve to nothing.
    QTest::newRow("any language") << "Any Language" << "";
    QTest::newRow("native name") << "Deutsch" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dashes") << "--" << "";
}

void TestCatalogue::glossaryResolve()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    const auto resolved = GlossaryLanguage::resolve(text);
    if (code.isEmpty()) {
        QCOMPARE(resolved, std::nullopt);
        return;
    }
    QVERIFY(resolved);
    QCOMPARE(resolved->code, code);
    // A resolved language must equal a catalogue entry, not only share its code.
    QVERIFY(glossaryLanguageCatalog().contains(*resolved));
}

void TestCatalogue::glossarySystem_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QLocale>("current");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    const QLocale c = QLocale::c();
    const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
    // The first identifier decides here, so de after en-GB is ignored; region GB, written with a
    // dash or underscore or as uk, selects en-GB.
    QTest::newRow("en-GB") << QStringList{"en-GB", "de"} << c << "en-GB" << "English (UK)";
    QTest::newRow("en_GB") << QStringList{"en_GB"} << c << "en-GB" << "English (UK)";
    QTest::newRow("en-uk") << QStringList{"en-uk"} << c << "en-GB" << "English (UK)";
    // Another region such as AU gives en-US even under a British locale; the locale's region is
    // used only when the identifier has none.
    QTest::newRow("en-AU") << QStringList{"en-AU"} << britain << "en-US" << "English (US)";
    QTest::newRow("en, region from locale") << QStringList{"en"} << britain << "en-GB" << "English (UK)";
    QTest::newRow("en, no region") << QStringList{"en"} << c << "en-US" << "English (US)";
    // A script subtag is not read as a region, so en-Latn-GB gives en-US.
    QTest::newRow("script is not a region") << QStringList{"en-Latn-GB"} << c << "en-US" << "English (US)";
    QTest::newRow("pt-BR") << QStringList{"pt-BR"} << c << "pt" << "Portuguese";
    // Languages outside the catalogue still produce a language: fa keeps its code and is named
    // Persian, and unknown qaa uses its code as its name.
    QTest::newRow("fa-IR outside catalogue") << QStringList{"fa-IR"} << c << "fa" << "Persian";
    QTest::newRow("unknown code") << QStringList{"qaa"} << c << "qaa" << "qaa";
    // Empty and POSIX identifiers behave like bare en: en-US under the C locale, en-GB when the
    // locale is British.
    QTest::newRow("empty identifier") << QStringList{""} << c << "en-US" << "English (US)";
    QTest::newRow("posix locale") << QStringList{"C"} << c << "en-US" << "English (US)";
    QTest::newRow("posix locale, british region") << QStringList{"C.UTF-8"} << britain << "en-GB" << "English (UK)";
    // With no preferred identifiers the current locale's language is used, German (Austria) giving
    // de.
    QTest::newRow("empty list, locale") << QStringList{} << QLocale(QLocale::German, QLocale::Austria) << "de" << "German";
}

void TestCatalogue::glossarySystem()
{
    QFETCH(QStringList, preferred);
    QFETCH(QLocale, current);
    QFETCH(QString, code);
    QFETCH(QString, name);
    const GlossaryLanguage language = GlossaryLanguage::system(preferred, current);
    QCOMPARE(language.code, code);
    QCOMPARE(language.name, name);
}

void TestCatalogue::glossaryDisplayName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("interfaceLanguage");
    QTest::addColumn<QString>("expected");

    QTest::newRow("german, english") << "de" << english() << "en" << "German";
    QTest::newRow("german, german") << "de" << german() << "en" << "Deutsch";
    QTest::newRow("us, german") << "en-US" << german() << "en" << "Englisch (US)";
    QTest::newRow("uk, german") << "en-GB" << german() << "en" << "Englisch (UK)";
    QTest::newRow("uk, english") << "en-GB" << english() << "en" << "English (UK)";
    QTest::newRow("chinese, english tables") << "zh" << english() << "en" << "Chinese";
    // The same code and locale give plain Chinese with English tables but the simplified form by
    // name with French tables.
    QTest::newRow("chinese, french tables") << "zh" << english() << "fr" << "Chinois (simplifié)";
    QTest::newRow("montenegrin, german tables") << "cnr" << german() << "de" << "Montenegrinisch";
}

void TestCatalogue::glossaryDisplayName()
{
    QFETCH(QString, code);
    QFETCH(QLocale, locale);
    QFETCH(QString, interfaceLanguage);
    QFETCH(QString, expected);
    // Written on every row, en included, so the table choice never depends on the store's default.
    m_stores->defaults->setString(kAppLanguageKey, interfaceLanguage);
    const auto language = GlossaryLanguage::resolve(code);
    QVERIFY(language);
    QCOMPARE(language->displayName(locale), expected);
}

void TestCatalogue::glossaryPackageIds()
{
    const GlossaryLanguage de = *GlossaryLanguage::resolve(QStringLiteral("de"));
    const GlossaryLanguage us = *GlossaryLanguage::resolve(QStringLiteral("en-US"));
    const GlossaryLanguage uk = *GlossaryLanguage::resolve(QStringLiteral("en-GB"));
    const GlossaryLanguage mg = *GlossaryLanguage::resolve(QStringLiteral("mg"));
    const GlossaryLanguage sq = *GlossaryLanguage::resolve(QStringLiteral("sq"));

    const GlossaryPackage deUs{de, us};
    // An id joins the two base codes in alphabetical order, so de with en-US and en-GB with de
    // both give de-en, and mg with de gives de-mg.
    QCOMPARE(deUs.id(), QStringLiteral("de-en"));
    QCOMPARE((GlossaryPackage{uk, de}).id(), QStringLiteral("de-en"));
    QCOMPARE((GlossaryPackage{mg, de}).id(), QStringLiteral("de-mg"));
    // The package's own direction comes first and the reverse second, whose from is the target
    // language.
    const auto directions = deUs.directions();
    QCOMPARE(directions[0].id(), QStringLiteral("de-en"));
    QCOMPARE(directions[1].id(), QStringLiteral("en-de"));
    QCOMPARE(directions[1].from, us);

    // de with en-US is published; sq with de resolves but is not.
    QVERIFY(deUs.isPublished());
    QVERIFY(!(GlossaryPackage{sq, de}).isPublished());
    // Equality keeps the full codes, so de to en-US differs from de to en-GB despite their shared
    // id.
    QVERIFY(!(deUs == GlossaryPackage{de, uk}));
    // Both full codes are stored under sourceCode and targetCode, not the base codes the id uses.
    QCOMPARE(deUs.toJson(), (QJsonObject{{"sourceCode", "de"}, {"targetCode", "en-US"}}));
}

void TestCatalogue::glossaryPackageDecoding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("source"); // empty: fails
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");

    QTest::newRow("de to en-US") << QByteArray(R"({"sourceCode":"de","targetCode":"en-US"})") << "German"
                                 << "English (US)" << "";
    // Codes resolve as GlossaryLanguage::resolve does, so lower-case en-gb is accepted.
    QTest::newRow("stored lower-case uk") << QByteArray(R"({"sourceCode":"en-gb","targetCode":"fr"})")
                                          << "English (UK)" << "French" << "";
    // Two languages with the same base code, such as de and de-AT or the two English variants, and
    // an unknown code all fail with the message Invalid glossary package.
    QTest::newRow("same base code") << QByteArray(R"({"sourceCode":"de","targetCode":"de-AT"})") << "" << ""
                                    << "Invalid glossary package";
    QTest::newRow("english variants") << QByteArray(R"({"sourceCode":"en-US","targetCode":"en-GB"})") << "" << ""
                                      << "Invalid glossary package";
    QTest::newRow("unknown code") << QByteArray(R"({"sourceCode":"xx","targetCode":"en"})") << "" << ""
                                  << "Invalid glossary package";
    // A missing member or a non-string code also fails, but with some other non-empty message.
    QTest::newRow("missing member") << QByteArray(R"({"sourceCode":"de"})") << "" << "" << "";
    QTest::newRow("number") << QByteArray(R"({"sourceCode":"de","targetCode":7})") << "" << "" << "";
}

void TestCatalogue::glossaryPackageDecoding()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, error);

    QString message;
    const auto package = GlossaryPackage::fromJson(parseJson(json), &message);
    if (source.isEmpty()) {
        QCOMPARE(package, std::nullopt);
        // Every failure must fill message; rows without an expected text only check it is not the
        // invalid-package message.
        QVERIFY(!message.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(message, error);
        else
            QVERIFY(message != QStringLiteral("Invalid glossary package"));
        return;
    }
    QVERIFY(package);
    QCOMPARE(package->source.name, source);
    QCOMPARE(package->target.name, target);
}

void TestCatalogue::glossaryPackageListRoundTrip()
{
    const QList<GlossaryPackage> packages{
        GlossaryPackage{*GlossaryLanguage::resolve(QStringLiteral("de")), *GlossaryLanguage::resolve(QStringLiteral("en-GB"))},
        GlossaryPackage{*GlossaryLanguage::resolve(QStringLiteral("ja")), *GlossaryLanguage::resolve(QStringLiteral("ru"))}};
    // Encoding then decoding a list gives the same packages in the same order.
    QCOMPARE(decodeGlossaryPackages(encodeGlossaryPackages(packages)), std::optional(packages));

    QString error;
    // Unlike decodeLanguagePairs, one invalid element fails the whole list, and its message
    // reaches the caller's error string.
    QCOMPARE(decodeGlossaryPackages(R"([{"sourceCode":"de","targetCode":"en"},{"sourceCode":"de","targetCode":"de"}])",
                                    &error),
             std::nullopt);
    QCOMPARE(error, QStringLiteral("Invalid glossary package"));
    // Data that is not JSON also gives nothing, and the error argument may be left out.
    QCOMPARE(decodeGlossaryPackages("not json"), std::nullopt);
}

// Runs the tests under a QCoreApplication without a GUI; the moc include that follows supplies the
// meta-object the Q_OBJECT class needs for its slots to be found.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
