// The Languages and Behavior categories' sections and the hot-key sheet, rendered in the
// run's interface language.

#include "PairFixtures.h"
#include "support/FakeHttpServer.h"
#include "support/Screenshots.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Shell/HotKeyManager.h"
#include "Views/Settings/BehaviorSection.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/Settings/GlossaryDownloadsView.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/HotKeyBinder.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/Settings/TranslationWindowsSection.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/ShellTimers.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "platform/memory/MemoryInputAccess.h"
#include "platform/memory/MemoryPointerHook.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/StateWait.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace velarix;
using namespace velarix::test;

namespace {

// The width the settings window's detail column gives a section.
constexpr int kSectionWidth = 560;
// How long a window may take to become active, or a download to end, on a loaded machine.
constexpr auto kWaitMs = velarix::test::kStateWaitMs;

// A section on a plain window of the detail column's width.
struct SectionHost {
    // Renders the Languages and Behavior settings sections and the hot-key binding sheet in the
    // run's interface language, saving a screenshot of each state under test. Each test slot gets
    // fresh stores and settings from init, with the interface language set before any widget is
    // built, and cleanup drops them again. Sections sit on a SectionHost of the detail column's
    // width. States in which another program holds a chord or the pointer button use in-memory
    // grabbers and hooks that are told so. The glossary shot runs a real manager against a local
    // fake HTTP server.
    QWidget window;
    // Owned by the window through Qt parenting; its last item is always the stretch added in the
    // constructor.
    QVBoxLayout *layout;
    SectionHost()
    {
        window.setFixedWidth(kSectionWidth);
        layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        // The stretch stays last, so sections stack from the top in the order they are added and
        // spare height falls below them.
        layout->addStretch(1);
    }
    // count() - 1 is the stretch's index: with one section already in, count is 2 and the next
    // section goes in at index 1, between it and the stretch.
    void add(QWidget *section) { layout->insertWidget(layout->count() - 1, section); }
};

// Turns a display name such as "German" into the glossary language that packages and the manager's
// options take.
GlossaryLanguage language(const char *name)
{
    return GlossaryLanguage::resolve(QString::fromUtf8(name)).value();
}

} // namespace

class LanguagesBehaviorScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hotKeySheet();
    void behavior();
    void glossary();
    void pairsList();

private:
    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<AppSettings> m_settings;
};

// Fresh stores for every slot, so settings one shot changes (the manual hot key, auto-replace, the
// pairs) never carry into the next; the interface language is set first so every section is built
// in it.
void LanguagesBehaviorScreenshots::init()
{
    m_stores = std::make_unique<TestStores>();
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);
    m_settings->setAppLanguage(screenshotAppLanguage());
}

void LanguagesBehaviorScreenshots::cleanup()
{
    // The settings were built over the stores' defaults and secrets, so they go first.
    m_settings.reset();
    m_stores.reset();
}

void LanguagesBehaviorScreenshots::hotKeySheet()
{
    // A parent of the settings window's size, over which the sheet opens.
    QWidget settings;
    settings.resize(820, 580);
    settings.show();
    // Key code 40 with Ctrl+Shift, given to the sheet as a reserved chord so that the Ctrl+Shift+K
    // press below shows the reserved state.
    const KeyChord taken{40, KeyChord::control | KeyChord::shift};
    const QString label = LanguagePairsModel::sheetLabel(makePair(QStringLiteral("Any Language"), QStringLiteral("English (US)")));
    // No current chord and no hot-key manager, so this sheet checks chords only against the
    // reserved list.
    HotKeyBindSheet sheet(label, std::nullopt, {taken}, nullptr, &settings);
    sheet.open();
    // The sheet hears chords only while it is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&sheet, kWaitMs));
    QVERIFY(saveScreenshot(&sheet, QStringLiteral("hotkey-sheet-listening")));
    // Each press replaces the chord on show: Ctrl+Alt+T is captured, Ctrl+Shift+K matches the
    // reserved chord, and Shift+A is the rejected case.
    QTest::keyClick(sheet.windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(saveScreenshot(&sheet, QStringLiteral("hotkey-sheet-captured")));
    QTest::keyClick(sheet.windowHandle(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(saveScreenshot(&sheet, QStringLiteral("hotkey-sheet-reserved")));
    QTest::keyClick(sheet.windowHandle(), Qt::Key_A, Qt::ShiftModifier);
    QVERIFY(saveScreenshot(&sheet, QStringLiteral("hotkey-sheet-rejected")));
    sheet.clearButton()->click();
    QVERIFY(saveScreenshot(&sheet, QStringLiteral("hotkey-sheet-cleared")));
    // Closed before the second sheet opens, so that one can become the active window.
    sheet.reject();

    // A chord that another program holds.
    MemoryHotKeyGrabber grabber;
    // Key code 5 with Ctrl+Alt, the chord that the G press below produces.
    const KeyChord held{5, KeyChord::control | KeyChord::option};
    grabber.holdByOther(held.keyCode, held.carbonModifiers);
    HotKeyManager hotKeys(grabber);
    // With the manager passed in, the sheet asks the grabber about a chord, so the held one leaves
    // Save disabled.
    HotKeyBindSheet heldSheet(label, std::nullopt, {}, &hotKeys, &settings);
    heldSheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&heldSheet, kWaitMs));
    QTest::keyClick(heldSheet.windowHandle(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!heldSheet.saveButton()->isEnabled());
    QVERIFY(saveScreenshot(&heldSheet, QStringLiteral("hotkey-sheet-held-by-other")));
    heldSheet.reject();
}

void LanguagesBehaviorScreenshots::behavior()
{
    // A chord of key code 17 with Ctrl+Alt, so the Translation Window part has a hot key to show
    // in the first shot.
    m_settings->setManualTranslationHotKey(KeyChord{17, KeyChord::control | KeyChord::option});
    // No reactions: the switches change only the settings here.
    BehaviorSettings behavior(*m_settings, {});
    SectionHost host;
    host.add(new BehaviorSection(behavior, &host.window));
    host.add(new TranslationWindowsSection(behavior, nullptr, &host.window));
    QVERIFY(saveScreenshot(&host.window, QStringLiteral("settings-behavior")));
    // The sections are not rebuilt; the second shot relies on them following these settings
    // changes.
    m_settings->setAutoReplace(false);
    m_settings->setManualTranslationHotKey(std::nullopt);
    QVERIFY(saveScreenshot(&host.window, QStringLiteral("settings-behavior-window-only")));

    // Alt + right-click switched on while another program holds it.
    m_settings->setOptionRightClickMenu(false);
    MemoryPointerHook pointer;
    // The hook's grab now fails, so switching on leaves the manager taken rather than listening.
    pointer.setTakenByOther(true);
    MemoryInputAccess access;
    MemoryDesktop desktop;
    AccessibilityPermission permission(access, ShellTimers::system(), *m_stores->defaults, desktop);
    OptionClickMenuManager optionClick(pointer, permission, ShellTimers::system(), *m_settings);
    BehaviorSettings::Reactions reactions;
    reactions.setOptionClickMenuEnabled = [&optionClick](bool on) { optionClick.setEnabled(on); };
    reactions.optionClick = &optionClick;
    BehaviorSettings taken(*m_settings, reactions);
    SectionHost takenHost;
    auto *section = new BehaviorSection(taken, &takenHost.window);
    takenHost.add(section);
    // The reaction passes the new state to the manager's setEnabled, which meets the taken hook.
    section->optionClickBox()->click();
    QVERIFY(optionClick.isTakenByOther());
    QVERIFY(saveScreenshot(&takenHost.window, QStringLiteral("settings-behavior-alt-click-taken")));
    m_settings->setOptionRightClickMenu(false);
}

void LanguagesBehaviorScreenshots::glossary()
{
    QTemporaryDir dir;
    FakeHttpServer server;
    // German ↔ French stays busy; everything else is missing (a failure).
    server.route("GET", QStringLiteral("/dictionaries/sqlite/2_2026-06/de-fr.sqlite3"), FakeResponse::stall());
    QNetworkAccessManager network;
    const QString data = dir.filePath(QStringLiteral("data"));
    GlossaryStore store(glossaryVersionFolder(data));
    GlossaryManager::Options options;
    options.dataFolder = data;
    options.dictionaryServer = server.baseUrl();
    options.defaults = m_stores->defaults.get();
    options.store = &store;
    options.network = &network;
    options.systemLanguage = language("French");
    GlossaryManager manager(options);

    // The package's table files for both directions are written before download is asked for; the
    // server has no route for this package, yet the wait below expects it installed, and 3,400,000
    // bytes each gives it a size to show.
    const GlossaryPackage installed{language("German"), language("English (US)")};
    for (const GlossaryDirection &direction : installed.directions()) {
        QFile table(glossaryTableFile(glossaryVersionFolder(data), direction.id()));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QByteArray(3'400'000, 'x'));
    }
    manager.download(installed);
    QTRY_VERIFY_WITH_TIMEOUT(manager.isInstalled(installed), kWaitMs);

    GlossaryDownloads downloads(*&manager,
                                {makePair(QStringLiteral("German"), QStringLiteral("English (US)")),
                                 makePair(QStringLiteral("Any Language"), QStringLiteral("Welsh")),
                                 makePair(QStringLiteral("German"), QStringLiteral("French")),
                                 makePair(QStringLiteral("Spanish"), QStringLiteral("Italian"))},
                                locale(screenshotAppLanguage()));
    // German to French stalls on the server and stays busy; Spanish to Italian has no route, and
    // the wait below holds the shot until that download has failed, so both states are on screen.
    downloads.downloadPackage(GlossaryPackage{language("German"), language("French")});
    downloads.downloadPackage(GlossaryPackage{language("Spanish"), language("Italian")});
    QTRY_VERIFY_WITH_TIMEOUT(manager.activity(QStringLiteral("es-it")).has_value()
                                 && manager.activity(QStringLiteral("es-it"))->kind
                                     == GlossaryManager::Activity::Kind::failed,
                             kWaitMs);
    downloads.setManualTarget(QStringLiteral("Welsh"));

    SectionHost host;
    host.add(new GlossaryDownloadsView(downloads, &host.window));
    QVERIFY(saveScreenshot(&host.window, QStringLiteral("settings-glossary")));

    // The stalled download ends before the manager goes, so that nothing is left waiting.
    for (QNetworkReply *reply : network.findChildren<QNetworkReply *>())
        reply->abort();
    // Waits until the abort has reached the manager as a failure before anything is torn down.
    QTRY_VERIFY_WITH_TIMEOUT(manager.activity(QStringLiteral("de-fr")).has_value()
                                 && manager.activity(QStringLiteral("de-fr"))->kind
                                     == GlossaryManager::Activity::Kind::failed,
                             kWaitMs);
}

void LanguagesBehaviorScreenshots::pairsList()
{
    // The first pair has a chord of key code 17 with Ctrl+Alt and a custom prompt; the disabled
    // and automatic pairs have no chord.
    LanguagePair withPrompt = makePair(QStringLiteral("German"), QStringLiteral("English (US)"),
                                       KeyChord{17, KeyChord::control | KeyChord::option});
    withPrompt.useCustomPrompt = true;
    withPrompt.customPrompt = QStringLiteral("Keep it formal.");
    LanguagePair disabled = makePair(QStringLiteral("French"), QStringLiteral("Polish"));
    disabled.enabled = false;
    LanguagePair automatic = makePair(QStringLiteral("Any Language"), QStringLiteral("Russian"));
    automatic.useCustomPrompt = true;
    m_settings->setPairs({withPrompt, automatic, disabled});
    LanguagePairsModel model(*m_settings);
    SectionHost host;
    // Without a hot-key manager no row can show a hot-key problem, which keeps the first two shots
    // plain.
    auto *section = new LanguagePairsSection(model, nullptr, {}, &host.window);
    host.add(section);
    QVERIFY(saveScreenshot(&host.window, QStringLiteral("settings-language-pairs")));
    // The same section, now also showing the custom prompt controls.
    section->setShowsCustomPromptUI(true);
    QVERIFY(saveScreenshot(&host.window, QStringLiteral("settings-language-pairs-prompts")));

    // The first pair's chord is held by another program; the second's is Velarix's own copy
    // keystroke, as an earlier version may have stored it.
    m_settings->setPairs({withPrompt, makePair(QStringLiteral("Any Language"), QStringLiteral("Russian"),
                                               KeyChord{8, KeyChord::control}),
                          disabled});
    // Holds the first pair's chord; the second pair's Ctrl with key code 8 is the copy keystroke,
    // so registering gives one row "taken" and one "used".
    MemoryHotKeyGrabber grabber;
    grabber.holdByOther(withPrompt.hotKey->keyCode, withPrompt.hotKey->carbonModifiers);
    HotKeyManager hotKeys(grabber);
    // Registered before the section is built, so the rows read the outcome as they are created.
    hotKeys.registerHotKeys(m_settings->pairs(), std::nullopt);
    SectionHost taken;
    taken.add(new LanguagePairsSection(model, &hotKeys, {}, &taken.window));
    QVERIFY(saveScreenshot(&taken.window, QStringLiteral("settings-language-pairs-hotkey-taken")));

    // Saved pairs that could not be read, kept in a copy of the settings file at the first edit.
    QTemporaryDir home;
    // A settings file under a temporary home, read through the same store type the app uses.
    const QString path = home.filePath(QStringLiteral("app.quorbel.velarix/settings.ini"));
    IniKeyValueStore unread(path);
    // A stored pair that AppSettings cannot read; it logs a warning, which ignoreMessage below
    // expects.
    unread.setData(QStringLiteral("vx.pairs"), QByteArray(R"([{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF",)"
                                                          R"("enabled":true,"source":"Dutch","target":"Thai",)"
                                                          R"("hotKey":{"keyCode":-40,"carbonModifiers":256}}])"));
    unread.setString(QStringLiteral("vx.appLanguage"), rawValue(screenshotAppLanguage()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stored language pair")));
    AppSettings settings(unread, *m_stores->secrets);
    LanguagePairsModel unreadModel(settings);
    SectionHost kept;
    auto *keptSection = new LanguagePairsSection(unreadModel, nullptr, {}, &kept.window);
    kept.add(keptSection);
    // Adding a pair is the first edit, which brings up the note that the unread pairs were kept.
    keptSection->addButton()->click();
    QVERIFY(keptSection->unreadPairsNote()->isVisibleTo(&kept.window));
    QVERIFY(saveScreenshot(&kept.window, QStringLiteral("settings-language-pairs-unread-kept")));
}

VELARIX_SCREENSHOT_MAIN(LanguagesBehaviorScreenshots)
#include "tst_languages_behavior_screenshots.moc"
