// The Languages category's logic: the pairs list edited by id, and which glossary packages
// the downloads section lists and in which state.

#include "GlossaryFixtures.h"
#include "PairFixtures.h"
#include "support/FakeHttpServer.h"
#include "support/InterfaceLanguageGuard.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/Settings/GlossaryDownloadsView.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "platform/qt/IniKeyValueStore.h"
#include "Views/VelarixStyles.h"
#include "support/StateWait.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

namespace {

// Short names for KeyChord's modifier bits, combined with | to build the chords used below.
constexpr quint32 ctrl = KeyChord::control, alt = KeyChord::option, shift = KeyChord::shift;

// Calls value() on the result of resolve without checking it, so callers pass only language names
// that resolve.
GlossaryLanguage language(const char *name)
{
    return GlossaryLanguage::resolve(QString::fromUtf8(name)).value();
}

// Source first, then target; the listing tests compare against packages built this way.
GlossaryPackage package(const char *source, const char *target)
{
    return GlossaryPackage{language(source), language(target)};
}

// Turns each package into one "source ↔ target" string, so a whole listing, order included, is
// checked by a single QCOMPARE.
QStringList idsOf(const QList<GlossaryPackage> &packages)
{
    QStringList ids;
    for (const GlossaryPackage &p : packages)
        ids.append(p.source.name + QStringLiteral(" ↔ ") + p.target.name);
    return ids;
}

} // namespace

// Each slot runs between init and cleanup, so no settings, files or server routes carry over from
// one test function to the next.
class TestSettingsLanguages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Pairs list.
    void addUpToTenPairs();
    void unreadPairsAreSaidWhereTheyAreKept_data();
    void unreadPairsAreSaidWhereTheyAreKept();
    void newPairDefaults();
    void reservedChords();
    void editsFollowTheIdAfterReorder();
    void editsOfARemovedPairChangeNothing_data();
    void editsOfARemovedPairChangeNothing();
    void savingAPromptTurnsItOn();
    void directionTagAndSheetLabel();

    // Glossary downloads.
    void listedPackagesForAFrenchSystem();
    void englishVariantsAreOneLanguage();
    void disabledPairListedOnlyWhenInstalled();
    void languagesWithData();
    void manualRowRules_data();
    void manualRowRules();
    void manualDownloadStaysListed();
    void failedDownloadOffersRetry();
    void missingTablesOfferDownloadAgain();
    void rowButtonsAreNamedForTheirRows_data();
    void rowButtonsAreNamedForTheirRows();

private:
    std::unique_ptr<GlossaryManager> makeManager(const char *systemLanguage);
    void installTables(const GlossaryPackage &package);

    // AppSettings is built on these stores, so it must be destroyed before them.
    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Works inside m_dir's data folder; cleanup drops it before the folder goes.
    std::unique_ptr<GlossaryStore> m_store;
};

// Gives every test function fresh state: stores whose interface language is English, an empty pair
// list, a new temporary data folder with a GlossaryStore on its version folder, a fake HTTP server
// with no routes, and a network manager for downloads.
void TestSettingsLanguages::init()
{
    m_stores = std::make_unique<TestStores>();
    // Written to the store before AppSettings is constructed, so the settings already read English
    // when built; setAppLanguage below then sets it through the settings as well.
    m_stores->defaults->setString("vx.appLanguage", "en");
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);
    m_settings->setAppLanguage(AppLanguage::english);
    // An empty list, so the counter tests start from 0/10.
    m_settings->setPairs({});
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeHttpServer>();
    m_network = std::make_unique<QNetworkAccessManager>();
    m_store = std::make_unique<GlossaryStore>(glossaryVersionFolder(m_dir->filePath("data")));
}

// Tears down in the reverse order of dependence: the store and network go before the folder and
// server, and the settings before the stores they refer to.
void TestSettingsLanguages::cleanup()
{
    m_store.reset();
    m_network.reset();
    m_server.reset();
    m_dir.reset();
    m_settings.reset();
    m_stores.reset();
}

// Wires a manager to this test's folder, fake server, stores and network; the system language
// changes which packages the downloads list shows, as the French and English (UK) tests compare.
std::unique_ptr<GlossaryManager> TestSettingsLanguages::makeManager(const char *systemLanguage)
{
    GlossaryManager::Options options;
    options.dataFolder = m_dir->filePath("data");
    options.dictionaryServer = m_server->baseUrl();
    options.defaults = m_stores->defaults.get();
    options.store = m_store.get();
    options.network = m_network.get();
    options.systemLanguage = language(systemLanguage);
    return std::make_unique<GlossaryManager>(options);
}

// Tests call this before manager->download, so the tables are already on disk and the package ends
// installed although the fake server has no route for it.
void TestSettingsLanguages::installTables(const GlossaryPackage &package)
{
    const QString folder = glossaryVersionFolder(m_dir->filePath("data"));
    // One file per direction, named by the direction's id; a failing QVERIFY returns only from
    // this helper, so the calling test carries on.
    for (const GlossaryDirection &direction : package.directions())
        QVERIFY(writeFile(glossaryTableFile(folder, direction.id()), "Haus\thouse\n"));
}

// Two stored pair lines that cannot be read: one is cut off in the middle of its JSON, the other
// is whole JSON but has a negative key code.
void TestSettingsLanguages::unreadPairsAreSaidWhereTheyAreKept_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not JSON") << QByteArray(R"(vx.pairs=[{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":tr)");
    QTest::newRow("impossible key code")
        << QByteArray(R"(vx.pairs=[{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":true,"source":"Dutch",)"
                      R"("target":"Thai","hotKey":{"keyCode":-40,"carbonModifiers":256}}])");
}

void TestSettingsLanguages::unreadPairsAreSaidWhereTheyAreKept()
{
    QFETCH(QByteArray, line);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(path, "vx.appLanguage=\"en\"\n" + line + '\n'));
    IniKeyValueStore store(path);
    // The warning is logged while AppSettings loads, so it must be announced before construction;
    // QTest fails the test if the announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stored language pair")));
    AppSettings settings(store, *m_stores->secrets);
    LanguagePairsModel model(settings);
    // With no parent the section is a top-level window, which show and qWaitForWindowExposed need.
    LanguagePairsSection section(model, nullptr);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section, kStateWaitMs));
    // Before any edit the note stays hidden: it appears only once a save writes over the pairs
    // that were not read.
    QVERIFY(!section.unreadPairsNote()->isVisible());

    // The user adds a pair: the page says the saved pairs were not read, and where they are.
    section.addButton()->click();
    QTRY_VERIFY(section.unreadPairsNote()->isVisible());
    // The copy is written beside the settings file under the settings-kept-*.ini pattern; exactly
    // one must exist.
    const QStringList kept = QDir(home.path()).entryList({QStringLiteral("settings-kept-*.ini")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(section.unreadPairsNote()->text(),
             QStringLiteral("Saved language pairs that Velarix could not read are left out of this list. A copy of "
                            "the settings file as it was is kept at “%1”.")
                 .arg(home.filePath(kept.front())));
    // Said once: further edits keep no other copy and say nothing new.
    const QString said = section.unreadPairsNote()->text();
    // A second edit, which must neither add a second copy nor change the note or add another
    // label.
    section.addButton()->click();
    QCOMPARE(QDir(home.path()).entryList({QStringLiteral("settings-kept-*.ini")}, QDir::Files), kept);
    QCOMPARE(section.unreadPairsNote()->text(), said);
    QCOMPARE(section.findChildren<QLabel *>(QStringLiteral("unreadPairsNote")).size(), 1);
}

// The limit is ten pairs; canAddPair and the counter text both follow the stored count.
void TestSettingsLanguages::addUpToTenPairs()
{
    LanguagePairsModel model(*m_settings);
    QCOMPARE(model.counterText(), QStringLiteral("0/10"));
    for (int i = 0; i < 10; ++i) {
        QVERIFY(model.canAddPair());
        model.addPair();
    }
    QCOMPARE(model.counterText(), QStringLiteral("10/10"));
    QVERIFY(!model.canAddPair());
    // Past the limit addPair changes nothing, so the stored list stays at ten.
    model.addPair();
    QCOMPARE(m_settings->pairs().size(), 10);

    // Removing any pair by id, here the fourth, frees a slot again: 9/10.
    model.removePair(model.pairIds().at(3));
    QCOMPARE(model.counterText(), QStringLiteral("9/10"));
    QVERIFY(model.canAddPair());
}

void TestSettingsLanguages::newPairDefaults()
{
    LanguagePairsModel model(*m_settings);
    // The model was built before this change, yet addPair appends after the German pair, so it
    // works on the current list and last() is the new pair.
    m_settings->setPairs({makePair("German", "French")});
    model.addPair();
    const LanguagePair added = m_settings->pairs().last();
    QVERIFY(added.enabled);
    QCOMPARE(added.source, QStringLiteral("Any Language"));
    QCOMPARE(added.target, QStringLiteral("English (US)"));
    QVERIFY(!added.hotKey);
    QVERIFY(!added.useCustomPrompt);
    // "Any Language" and "English (US)" give the tag "ANY-EN-US"; with no custom prompt the status
    // is empty.
    QCOMPARE(LanguagePairsModel::directionTag(added), QStringLiteral("ANY-EN-US"));
    QCOMPARE(LanguagePairsModel::promptStatus(added), QString());
}

// reservedHotKeys(id) holds the chords of every other pair, enabled or not, plus the manual
// translation chord while one is set; the pair's own chord and pairs without a chord add nothing.
void TestSettingsLanguages::reservedChords()
{
    const KeyChord own{17, ctrl | alt}, enabledOther{40, ctrl | shift}, disabledOther{2, alt},
        manual{96, KeyChord::command};
    const LanguagePair a = makePair("German", "English (US)", own);
    const LanguagePair b = makePair("French", "German", enabledOther);
    const LanguagePair c = makePair("Polish", "Czech", disabledOther, false);
    const LanguagePair d = makePair("Spanish", "Italian");
    m_settings->setPairs({a, b, c, d});
    m_settings->setManualTranslationHotKey(manual);
    LanguagePairsModel model(*m_settings);

    // For a: b's chord, c's chord although c is disabled, and the manual chord; d has none to add.
    QCOMPARE(model.reservedHotKeys(a.id), (QSet<KeyChord>{enabledOther, disabledOther, manual}));
    QCOMPARE(model.reservedHotKeys(d.id), (QSet<KeyChord>{own, enabledOther, disabledOther, manual}));
    m_settings->setManualTranslationHotKey(std::nullopt);
    // After the manual chord is cleared it leaves the set at the next call, so the model reads the
    // settings each time instead of keeping a copy.
    QCOMPARE(model.reservedHotKeys(c.id), (QSet<KeyChord>{own, enabledOther}));
}

void TestSettingsLanguages::editsFollowTheIdAfterReorder()
{
    const LanguagePair a = makePair("German", "English (US)");
    const LanguagePair b = makePair("French", "German");
    m_settings->setPairs({a, b});
    LanguagePairsModel model(*m_settings);

    // The list is reordered behind the row's back; its edits still reach its own pair.
    m_settings->setPairs({b, a});
    model.setTarget(a.id, QStringLiteral("Polish"));
    model.saveHotKey(a.id, KeyChord{0, ctrl | alt});
    model.setEnabled(a.id, false);
    // b keeps every field, so no edit spilled onto the pair now at a's old index.
    QCOMPARE(m_settings->pairs().at(0), b);
    const LanguagePair edited = m_settings->pairs().at(1);
    QCOMPARE(edited.id, a.id);
    QCOMPARE(edited.target, QStringLiteral("Polish"));
    QCOMPARE(edited.hotKey, std::optional(KeyChord{0, ctrl | alt}));
    QVERIFY(!edited.enabled);

    model.clearHotKey(a.id);
    QVERIFY(!m_settings->pairs().at(1).hotKey);
    QCOMPARE(m_settings->pairs().at(0), b);
}

void TestSettingsLanguages::editsOfARemovedPairChangeNothing_data()
{
    // Each number picks one of the model's edit methods in the switch below.
    QTest::addColumn<int>("edit");
    QTest::newRow("enabled") << 0;
    QTest::newRow("source") << 1;
    QTest::newRow("target") << 2;
    QTest::newRow("use custom prompt") << 3;
    QTest::newRow("save hot key") << 4;
    QTest::newRow("clear hot key") << 5;
    QTest::newRow("save prompt") << 6;
}

void TestSettingsLanguages::editsOfARemovedPairChangeNothing()
{
    QFETCH(int, edit);
    const LanguagePair a = makePair("German", "English (US)", KeyChord{17, ctrl});
    const LanguagePair b = makePair("French", "German", KeyChord{40, alt});
    m_settings->setPairs({a, b});
    LanguagePairsModel model(*m_settings);
    model.removePair(a.id);
    // The spy starts after the removal, so only signals from the edit itself are counted.
    QSignalSpy changed(m_settings.get(), &AppSettings::pairsChanged);

    switch (edit) {
    case 0: model.setEnabled(a.id, false); break;
    case 1: model.setSource(a.id, QStringLiteral("Polish")); break;
    case 2: model.setTarget(a.id, QStringLiteral("Polish")); break;
    case 3: model.setUseCustomPrompt(a.id, true); break;
    case 4: model.saveHotKey(a.id, KeyChord{1, ctrl}); break;
    case 5: model.clearHotKey(a.id); break;
    case 6: model.saveCustomPrompt(a.id, QStringLiteral("Be brief.")); break;
    }
    QCOMPARE(m_settings->pairs(), QList<LanguagePair>{b});
    QCOMPARE(changed.size(), 0);
    // pair() is empty for an id that is no longer stored, while pairOrFallback still returns a
    // pair, with the same "Any Language" source a new pair gets.
    QVERIFY(!model.pair(a.id));
    QCOMPARE(model.pairOrFallback(a.id).source, QStringLiteral("Any Language"));
}

void TestSettingsLanguages::savingAPromptTurnsItOn()
{
    const LanguagePair a = makePair("German", "English (US)");
    m_settings->setPairs({a});
    LanguagePairsModel model(*m_settings);

    // Turned on without text, the status says the default text is used until a prompt is set.
    model.setUseCustomPrompt(a.id, true);
    QCOMPARE(LanguagePairsModel::promptStatus(*model.pair(a.id)), QStringLiteral("Using default text until Set Prompt"));
    model.setUseCustomPrompt(a.id, false);
    QVERIFY(!model.pair(a.id)->useCustomPrompt);

    // Stored as typed, not trimmed, and in use from now on.
    model.saveCustomPrompt(a.id, QStringLiteral("  Keep it formal.\n"));
    QVERIFY(model.pair(a.id)->useCustomPrompt);
    QCOMPARE(model.pair(a.id)->customPrompt, QStringLiteral("  Keep it formal.\n"));
    QCOMPARE(LanguagePairsModel::promptStatus(*model.pair(a.id)), QStringLiteral("Custom prompt set"));
}

// directionTag stays the same in every interface language, while sheetLabel follows each
// setAppLanguage made between calls, although it is static and is given no settings object.
void TestSettingsLanguages::directionTagAndSheetLabel()
{
    m_settings->setAppLanguage(AppLanguage::russian);
    const LanguagePair pair = makePair("Any Language", "English (US)");
    QCOMPARE(LanguagePairsModel::directionTag(pair), QStringLiteral("ANY-EN-US"));
    // The sheets name the languages in the interface language, as the row does.
    QCOMPARE(LanguagePairsModel::sheetLabel(pair), QStringLiteral("Любой язык → Английский (US)"));
    m_settings->setAppLanguage(AppLanguage::german);
    QCOMPARE(LanguagePairsModel::sheetLabel(makePair("Japanese", "French")), QStringLiteral("Japanisch → Französisch"));
    m_settings->setAppLanguage(AppLanguage::english);
    QCOMPARE(LanguagePairsModel::sheetLabel(pair), QStringLiteral("Any Language → English (US)"));
}

// French system with two installed packages: the pairs' packages come first in pair order, then
// the installed ones, Italian before Polish.
void TestSettingsLanguages::listedPackagesForAFrenchSystem()
{
    auto manager = makeManager("French");
    installTables(package("Polish", "Czech"));
    installTables(package("Italian", "Spanish"));
    runTask(manager->download(package("Polish", "Czech")));
    runTask(manager->download(package("Italian", "Spanish")));
    QCOMPARE(manager->installedPackages().size(), 2);

    // Any Language → German becomes French ↔ German, with the system language taking the place of
    // "Any Language"; German → English (UK) adds no row of its own, because it shares its package
    // with German → English (US).
    GlossaryDownloads downloads(*manager,
                                {makePair("German", "English (US)"), makePair("Any Language", "German"),
                                 makePair("German", "English (UK)")},
                                QLocale(QLocale::English));
    QCOMPARE(idsOf(downloads.displayedPackages()),
             (QStringList{"German ↔ English (US)", "French ↔ German", "French ↔ English (US)",
                          "Italian ↔ Spanish", "Polish ↔ Czech"}));
    const GlossaryPackage first = downloads.displayedPackages().first();
    QCOMPARE(downloads.label(first), QStringLiteral("German ↔ English (US)"));
    QCOMPARE(downloads.rowKind(first), GlossaryDownloads::RowKind::download);
    QCOMPARE(downloads.rowKind(package("Polish", "Czech")), GlossaryDownloads::RowKind::installed);
    // Even the one-line tables written by installTables give "0.1 MB".
    QCOMPARE(downloads.sizeText(package("Polish", "Czech")), QStringLiteral("0.1 MB"));
}

void TestSettingsLanguages::englishVariantsAreOneLanguage()
{
    auto manager = makeManager("English (UK)");
    GlossaryDownloads downloads(*manager, {makePair("German", "English (US)"), makePair("English (UK)", "German")},
                                QLocale(QLocale::English));
    // One row for both pairs (same package id), and none for the user's own language.
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"German ↔ English (US)"});

    // Two English variants count as the same language twice: no package, no download and no note,
    // as with German and German.
    downloads.setManualSource(QStringLiteral("English (US)"));
    downloads.setManualTarget(QStringLiteral("English (UK)"));
    QVERIFY(!downloads.manualPackage());
    QVERIFY(!downloads.canDownloadManualPackage());
    QCOMPARE(downloads.manualNote(), QString());
}

// A disabled pair adds no row until its package is installed.
void TestSettingsLanguages::disabledPairListedOnlyWhenInstalled()
{
    auto manager = makeManager("English (US)");
    GlossaryDownloads downloads(*manager, {makePair("German", "French", std::nullopt, false)}, QLocale(QLocale::English));
    QVERIFY(downloads.displayedPackages().isEmpty());

    QSignalSpy changed(&downloads, &GlossaryDownloads::changed);
    installTables(package("German", "French"));
    runTask(manager->download(package("German", "French")));
    // The list sends changed when the manager finishes installing, so the new row appears without
    // a new GlossaryDownloads.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"German ↔ French"});
}

// A fixed, alphabetical list; Welsh and Hungarian are not in it, which the manual row cases rely
// on.
void TestSettingsLanguages::languagesWithData()
{
    QCOMPARE(GlossaryDownloads::languagesWithData(),
             (QStringList{"Bulgarian", "Catalan", "Chinese (Simplified)", "Czech", "Danish", "Dutch", "English (UK)",
                          "English (US)", "Finnish", "French", "German", "Greek", "Indonesian", "Irish", "Italian",
                          "Japanese", "Kurdish", "Latin", "Lithuanian", "Malagasy", "Norwegian", "Polish",
                          "Portuguese", "Russian", "Spanish", "Swedish", "Turkish"}));
}

// Each row sets the two manual languages and expects whether a package forms, whether it may be
// downloaded, and the note shown.
void TestSettingsLanguages::manualRowRules_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hasPackage");
    QTest::addColumn<bool>("canDownload");
    QTest::addColumn<QString>("note");

    QTest::newRow("initial languages") << "English (US)" << "Polish" << true << true << QString();
    QTest::newRow("same language twice") << "German" << "German" << false << false << QString();
    QTest::newRow("source without data") << "Welsh" << "Hungarian" << true << false
                                         << QStringLiteral("No glossary data is published for Welsh.");
    QTest::newRow("target without data") << "German" << "Hungarian" << true << false
                                         << QStringLiteral("No glossary data is published for Hungarian.");
    // German ↔ French is installed before each case, so it forms a package but offers no download
    // and no note.
    QTest::newRow("already installed") << "German" << "French" << true << false << QString();
}

void TestSettingsLanguages::manualRowRules()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    auto manager = makeManager("English (US)");
    installTables(package("German", "French"));
    runTask(manager->download(package("German", "French")));
    // With no pairs the manual row starts at English (US) → Polish, the first row's languages.
    GlossaryDownloads downloads(*manager, {}, QLocale(QLocale::English));
    QCOMPARE(downloads.manualSource(), QStringLiteral("English (US)"));
    QCOMPARE(downloads.manualTarget(), QStringLiteral("Polish"));
    // The view exists before the languages change, so its pickers must follow the later setManual
    // calls; QTRY_COMPARE gives the names time to update through the event loop.
    GlossaryDownloadsView view(downloads);
    downloads.setManualSource(source);
    downloads.setManualTarget(target);
    QTEST(downloads.manualPackage().has_value(), "hasPackage");
    QTEST(downloads.canDownloadManualPackage(), "canDownload");
    QTEST(downloads.manualNote(), "note");
    // The pickers' names say the languages they show.
    const QList<SearchableLanguagePicker *> pickers = view.findChildren<SearchableLanguagePicker *>();
    QCOMPARE(pickers.size(), 2);
    const QStringList expected{QStringLiteral("Glossary source language: ") + source,
                               QStringLiteral("Glossary target language: ") + target};
    QTRY_COMPARE((QStringList{pickers.at(0)->accessibleName(), pickers.at(1)->accessibleName()}), expected);
}

void TestSettingsLanguages::manualDownloadStaysListed()
{
    // Each direction of Polish ↔ Czech gets its own small database, with the word pair reversed.
    const QString prefix = QStringLiteral("/dictionaries/sqlite/2_2026-06/");
    FakeResponse database;
    database.body = dictionaryDatabaseBytes({{"dom", "dům", 10.0}});
    m_server->route("GET", prefix + "pl-cs.sqlite3", database);
    database.body = dictionaryDatabaseBytes({{"dům", "dom", 10.0}});
    m_server->route("GET", prefix + "cs-pl.sqlite3", database);

    auto manager = makeManager("English (US)");
    GlossaryDownloads downloads(*manager, {}, QLocale(QLocale::English));
    downloads.setManualSource(QStringLiteral("Polish"));
    downloads.setManualTarget(QStringLiteral("Czech"));
    // The download runs asynchronously, so the checks that follow see it still in progress.
    downloads.downloadManualPackage();
    // Listed at once, busy while it downloads.
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"Polish ↔ Czech"});
    QCOMPARE(downloads.rowKind(package("Polish", "Czech")), GlossaryDownloads::RowKind::busy);
    // While the package is busy the manual row offers no second download.
    QVERIFY(!downloads.canDownloadManualPackage());
    QVERIFY(downloads.activityLine(package("Polish", "Czech")));
    QCOMPARE(downloads.activityLine(package("Polish", "Czech"))->text, QStringLiteral("Downloading Czech glossary…"));

    // QTRY_COMPARE runs the event loop until the download ends; the activity line is gone once the
    // package is installed.
    QTRY_COMPARE(downloads.rowKind(package("Polish", "Czech")), GlossaryDownloads::RowKind::installed);
    QVERIFY(!downloads.activityLine(package("Polish", "Czech")));
    QVERIFY(!downloads.sizeText(package("Polish", "Czech")).isEmpty());

    // Other languages picked afterwards: the package stays listed.
    downloads.setManualSource(QStringLiteral("German"));
    downloads.setManualTarget(QStringLiteral("Swedish"));
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"Polish ↔ Czech"});

    // Deleted, it is still listed (asked for by hand) with "Download".
    downloads.deletePackage(package("Polish", "Czech"));
    QCOMPARE(downloads.rowKind(package("Polish", "Czech")), GlossaryDownloads::RowKind::download);
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"Polish ↔ Czech"});
}

// No route is set, so the server answers 404 and the row ends offering Retry with a failed
// activity line.
void TestSettingsLanguages::failedDownloadOffersRetry()
{
    auto manager = makeManager("English (US)");
    GlossaryDownloads downloads(*manager, {makePair("German", "Swedish")}, QLocale(QLocale::English));
    const GlossaryPackage germanSwedish = package("German", "Swedish");
    downloads.downloadPackage(germanSwedish);
    QTRY_COMPARE(downloads.rowKind(germanSwedish), GlossaryDownloads::RowKind::retry);
    const auto line = downloads.activityLine(germanSwedish);
    QVERIFY(line);
    QVERIFY(line->failed);
    QCOMPARE(line->text, QStringLiteral("API error 404"));

    // Retry starts again from the download.
    const QString prefix = QStringLiteral("/dictionaries/sqlite/2_2026-06/");
    FakeResponse database;
    database.body = dictionaryDatabaseBytes({{"Haus", "hus", 10.0}});
    m_server->route("GET", prefix + "de-sv.sqlite3", database);
    m_server->route("GET", prefix + "sv-de.sqlite3", database);
    downloads.downloadPackage(germanSwedish);
    // downloadPackage sets the row busy at once, before the event loop runs.
    QCOMPARE(downloads.rowKind(germanSwedish), GlossaryDownloads::RowKind::busy);
    QTRY_COMPARE(downloads.rowKind(germanSwedish), GlossaryDownloads::RowKind::installed);
}

void TestSettingsLanguages::missingTablesOfferDownloadAgain()
{
    auto manager = makeManager("English (US)");
    const GlossaryPackage germanFrench = package("German", "French");
    installTables(germanFrench);
    runTask(manager->download(germanFrench));
    GlossaryDownloads downloads(*manager, {}, QLocale(QLocale::English));
    QCOMPARE(downloads.rowKind(germanFrench), GlossaryDownloads::RowKind::installed);

    // The tables are removed behind the manager's back, and appear() is called before the row is
    // checked again.
    QVERIFY(QDir(glossaryVersionFolder(m_dir->filePath("data"))).removeRecursively());
    downloads.appear();
    QCOMPARE(downloads.rowKind(germanFrench), GlossaryDownloads::RowKind::download);
    // The row still shows, offering Download, though no pair asks for it.
    QCOMPARE(idsOf(downloads.displayedPackages()), QStringList{"German ↔ French"});
}

// A screen reader reads the glossary list by its buttons: each names its row's glossary, in the
// interface language, and no two buttons of the list share a name.
void TestSettingsLanguages::rowButtonsAreNamedForTheirRows_data()
{
    // The expected button names per interface language, with %1 standing for the row's label.
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("remove");
    QTest::newRow("English") << AppLanguage::english << QStringLiteral("Download %1 glossary")
                             << QStringLiteral("Delete %1 glossary");
    QTest::newRow("Russian") << AppLanguage::russian << QStringLiteral("Загрузить глоссарий %1")
                             << QStringLiteral("Удалить глоссарий %1");
    QTest::newRow("German") << AppLanguage::german << QStringLiteral("Glossar %1 laden")
                            << QStringLiteral("Glossar %1 löschen");
}

void TestSettingsLanguages::rowButtonsAreNamedForTheirRows()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, download);
    QFETCH(QString, remove);
    // The guard holds the chosen interface language for the scope of this test function.
    InterfaceLanguageGuard shown(language);
    auto manager = makeManager("French");
    installTables(package("Polish", "Czech"));
    installTables(package("Italian", "Spanish"));
    runTask(manager->download(package("Polish", "Czech")));
    runTask(manager->download(package("Italian", "Spanish")));
    // The locale matches the interface language, so the labels that fill %1 are in that language
    // too.
    GlossaryDownloads downloads(*manager, {makePair("German", "English (US)"), makePair("Any Language", "German")},
                                velarix::locale(language));
    GlossaryDownloadsView view(downloads);

    QStringList expected;
    for (const GlossaryPackage &listed : downloads.displayedPackages()) {
        // Installed rows expect the delete name, every other row the download name.
        const bool installed = downloads.rowKind(listed) == GlossaryDownloads::RowKind::installed;
        expected << (installed ? remove : download).arg(downloads.label(listed));
    }
    // At least two rows from the pairs and the two installed packages.
    QVERIFY(expected.size() >= 4);
    QStringList named;
    for (QPushButton *button : view.findChildren<QPushButton *>()) {
        // The rows' buttons (not the pickers and Download of the row for other languages).
        if (!button->parentWidget()->objectName().startsWith(QLatin1String("glossary-")))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        named << accessible->text(QAccessible::Name);
    }
    // Both lists are sorted because findChildren order need not match list order; a repeated or
    // missing name still makes the comparison fail.
    std::sort(expected.begin(), expected.end());
    std::sort(named.begin(), named.end());
    QCOMPARE(named, expected);
}

QTEST_MAIN(TestSettingsLanguages)
#include "tst_settings_languages.moc"
