// The settings window's hot keys on a private X server with the real grabbers: a pair whose
// chord another X client grabbed first says so in its row, and stops saying so once it has a
// chord of its own or the other client lets go; the binding sheet hears a chord another
// client holds and says so; the chords of Velarix's own copy and paste keystrokes follow the
// keyboard layout and are never grabbed, not even from the settings file, for a pair or the
// Translation Window; the Alt + right-click switch says when another client holds the button;
// under a desktop's window manager, the sheet lets go of the keyboard the moment the user turns
// to another window, and takes it again when they come back.
#include "X11TestSession.h"

#include "Models/AppSettings.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/ShellTimers.h"
#include "Views/Settings/BehaviorSection.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryInputAccess.h"
#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/IniKeyValueStore.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11PointerHook.h"
#include "support/TestStores.h"
#include "PairFixtures.h"
#include "TargetApp.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr quint32 kG = 5, kH = 4, kJ = 38, kK = 40, kC = 8, kV = 9, kI = 34;
const KeyChord kCtrlAltG{kG, KeyChord::control | KeyChord::option};
const KeyChord kCtrlAltH{kH, KeyChord::control | KeyChord::option};
const KeyChord kCtrlAltJ{kJ, KeyChord::control | KeyChord::option};
const KeyChord kCtrlAltK{kK, KeyChord::control | KeyChord::option};
const KeyChord kCtrlC{kC, KeyChord::control};
const KeyChord kCtrlV{kV, KeyChord::control};
const KeyChord kCtrlI{kI, KeyChord::control};
const QString kTaken =
    QStringLiteral("Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.");
const QString kUsed = QStringLiteral("This shortcut is already used.");

// Another X client of the display: tries grabs as any program may, and types through XTest.
class OtherClient final {
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) { m_keys.reload(m_display); }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // The key at a stored position, as the keyboard is mapped now.
    unsigned keycode(quint32 position)
    {
        m_keys.reload(m_display);
        return m_keys.keycodeForMacKey(position).value_or(0);
    }
    // Whether a passive grab of the chord succeeds (and is let go of at once).
    bool canGrabKey(unsigned keycode, unsigned modifiers)
    {
        X11ErrorTrap trap(m_display);
        XGrabKey(m_display, int(keycode), modifiers, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
        const bool granted = trap.sync() == 0;
        XUngrabKey(m_display, int(keycode), modifiers, DefaultRootWindow(m_display));
        XSync(m_display, False);
        return granted;
    }
    // The window that has the input focus.
    quint32 focusedWindow()
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        return quint32(focus);
    }
    // Forgets the window manager that ran last (which may leave its name behind).
    void forgetWindowManager()
    {
        XDeleteProperty(m_display, DefaultRootWindow(m_display),
                        XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False));
        XSync(m_display, False);
    }
    // Whether a window manager runs (it names its check window on the root window).
    bool windowManagerRuns()
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        const int status = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data);
        const bool named = status == Success && type == XA_WINDOW && count == 1;
        if (data)
            XFree(data);
        return named;
    }
    // Whether nobody holds the keyboard (an active grab of ours succeeds, and ends at once).
    bool canGrabKeyboard()
    {
        const int status = XGrabKeyboard(m_display, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync,
                                         CurrentTime);
        XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
        return status == GrabSuccess;
    }
    // Presses and releases a key with modifier keys held, as the user's keyboard would.
    void type(std::initializer_list<KeySym> modifiers, unsigned keycode)
    {
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display *m_display;
    X11KeyMap m_keys;
};

bool switchLayout(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), arguments) == 0;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pairs, their hot keys and the list as the settings window has them, on the real grabber.
struct PairsWindow {
    explicit PairsWindow(AppSettings &settings, const std::shared_ptr<X11Connection> &connection)
        : settings(settings), grabber(connection), hotKeys(grabber), model(settings), section(model, &hotKeys)
    {
        // As the settings window does: every change of the pairs registers the hot keys again.
        QObject::connect(&settings, &AppSettings::pairsChanged, &hotKeys, [this] { reload(); });
        reload();
        section.show();
    }
    // What the tray does each time it is shown.
    void reload() { hotKeys.registerHotKeys(settings.pairs(), settings.manualTranslationHotKey()); }
    LanguagePairRow *row(int index) const { return section.rows().at(index); }
    HotKeyBindSheet *openSheet(int index)
    {
        row(index)->bindButton()->click();
        return row(index)->binderSheet();
    }

    AppSettings &settings;
    X11HotKeyGrabber grabber;
    HotKeyManager hotKeys;
    LanguagePairsModel model;
    LanguagePairsSection section;
};

// Another X client of the display, holding Ctrl+Alt+G on the root window as a desktop's own
// shortcut does, with and without Num Lock.
class ShortcutHolder final {
public:
    ShortcutHolder() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        X11KeyMap keys;
        keys.reload(m_display);
        m_keycode = keys.keycodeForMacKey(kG).value_or(0);
        for (unsigned locks : kLocks)
            XGrabKey(m_display, int(m_keycode), ControlMask | Mod1Mask | locks, DefaultRootWindow(m_display), False,
                     GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
    }
    void release()
    {
        for (unsigned locks : kLocks)
            XUngrabKey(m_display, int(m_keycode), ControlMask | Mod1Mask | locks, DefaultRootWindow(m_display));
        XSync(m_display, False);
    }
    ~ShortcutHolder()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ShortcutHolder(const ShortcutHolder &) = delete;
    ShortcutHolder &operator=(const ShortcutHolder &) = delete;

    bool holds() const { return m_display && m_keycode != 0; }

private:
    static constexpr unsigned kLocks[] = {0, Mod2Mask};
    Display *m_display;
    unsigned m_keycode = 0;
};

// A desktop's window manager for the display, with settings and cache folders of its own; it
// ends with the object.
class Openbox final {
public:
    bool start(OtherClient &display)
    {
        if (!m_home.isValid())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        display.forgetWindowManager();
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        return m_process.waitForStarted(kStateWaitMs) && QTest::qWaitFor([&] {
                   return display.windowManagerRuns() || m_process.state() == QProcess::NotRunning;
               }, kStateWaitMs) && m_process.state() == QProcess::Running;
    }
    ~Openbox()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished())
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

enum class Road { clickIntoProgram, windowManager, clickIntoOwnWindow };

} // namespace

class LanguagePairsX11Test final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rowSaysWhenAnotherProgramHoldsItsChord();
    void rowFollowsTheOtherProgramAlone();
    void sheetHearsAChordAnotherProgramHolds();
    void keyStrokeChordFromTheSettingsFileIsNeverGrabbed_data();
    void keyStrokeChordFromTheSettingsFileIsNeverGrabbed();
    void keyStrokeChordsFollowTheLayout();
    void altRightClickSwitchSaysWhenAnotherProgramHoldsIt();
    // Last: it runs a window manager.
    void sheetLetsGoWhenTheUserTurnsAway_data();
    void sheetLetsGoWhenTheUserTurnsAway();

private:
    std::shared_ptr<X11Connection> m_connection;
};

void LanguagePairsX11Test::init()
{
    if (!m_connection)
        m_connection = X11Connection::open();
    QVERIFY(m_connection);
}

void LanguagePairsX11Test::rowSaysWhenAnotherProgramHoldsItsChord()
{
    const std::shared_ptr<X11Connection> connection = m_connection;
    ShortcutHolder holder;
    QVERIFY(holder.holds());

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    const LanguagePair first = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltG);
    const LanguagePair second = makePair(QStringLiteral("German"), QStringLiteral("French"), kCtrlAltH);
    settings.setPairs({first, second});
    X11HotKeyGrabber grabber(connection);
    HotKeyManager hotKeys(grabber);
    // As the settings window does: every change of the pairs registers the hot keys again.
    const auto reload = [&] { hotKeys.registerHotKeys(settings.pairs(), std::nullopt); };
    QObject::connect(&settings, &AppSettings::pairsChanged, &hotKeys, reload);
    reload();

    LanguagePairsModel model(settings);
    LanguagePairsSection section(model, &hotKeys);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section, kStateWaitMs));
    QCOMPARE(section.rows().size(), 2);
    QLabel *firstProblem = section.rows().at(0)->hotKeyProblemLabel();
    QLabel *secondProblem = section.rows().at(1)->hotKeyProblemLabel();
    QCOMPARE(firstProblem->text(), kTaken);
    QVERIFY(firstProblem->isVisible());
    QVERIFY(!secondProblem->isVisible());
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{2});

    // A free chord saved from the binding sheet works, and the row says nothing more.
    model.saveHotKey(first.id, kCtrlAltJ);
    QCOMPARE(hotKeys.registeredIds(), (QList<quint32>{1, 2}));
    QVERIFY(!firstProblem->isVisible());

    // Bound to the held chord again: said again.
    model.saveHotKey(first.id, kCtrlAltG);
    QVERIFY(firstProblem->isVisible());
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{2});

    // Once the other program lets go, the next registration takes the chord.
    holder.release();
    model.setEnabled(second.id, false);
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{1});
    QVERIFY(!firstProblem->isVisible());
}

void LanguagePairsX11Test::rowFollowsTheOtherProgramAlone()
{
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    const LanguagePair pair = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltG);
    settings.setPairs({pair});
    PairsWindow window(settings, m_connection);
    QVERIFY(QTest::qWaitForWindowExposed(&window.section, kStateWaitMs));
    QLabel *problem = window.row(0)->hotKeyProblemLabel();
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{1});
    QVERIFY(!problem->isVisible());

    // While the binding sheet is open our grab is gone, and another program takes the chord;
    // the sheet is cancelled and the hot keys come back without it. The pair is as it was.
    {
        QPointer<HotKeyBindSheet> sheet = window.openSheet(0);
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
        ShortcutHolder holder;
        QVERIFY(holder.holds());
        sheet->cancelButton()->click();
        QTRY_VERIFY(!sheet);
        QCOMPARE(settings.pairs(), QList<LanguagePair>{pair});
        QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{});
        QTRY_VERIFY(problem->isVisible());
        QCOMPARE(problem->text(), kTaken);

        // The other program lets go; the next registration (the tray shown) has the chord again.
        holder.release();
    }
    window.reload();
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{1});
    QTRY_VERIFY(!problem->isVisible());
    QCOMPARE(settings.pairs(), QList<LanguagePair>{pair});
}

void LanguagePairsX11Test::sheetHearsAChordAnotherProgramHolds()
{
    ShortcutHolder holder;  // Ctrl+Alt+G
    QVERIFY(holder.holds());
    OtherClient user;
    QVERIFY(user.isOpen());
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setPairs({makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltH)});
    PairsWindow window(settings, m_connection);
    QVERIFY(QTest::qWaitForWindowExposed(&window.section, kStateWaitMs));
    QVERIFY(user.canGrabKeyboard());

    QPointer<HotKeyBindSheet> sheet = window.openSheet(0);
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    // Listening, the sheet holds the keyboard, so the held chord reaches it.
    QTRY_VERIFY(!user.canGrabKeyboard());
    user.type({XK_Control_L, XK_Alt_L}, user.keycode(kG));
    QTRY_COMPARE(sheet->chordLabel()->text(), kCtrlAltG.desktopString());
    QCOMPARE(sheet->hintLabel()->text(), kTaken);
    QVERIFY(!sheet->saveButton()->isEnabled());

    // A free chord can be saved.
    user.type({XK_Control_L, XK_Alt_L}, user.keycode(kJ));
    QTRY_COMPARE(sheet->chordLabel()->text(), kCtrlAltJ.desktopString());
    QVERIFY(sheet->hintLabel()->text() != kTaken);
    QVERIFY(sheet->saveButton()->isEnabled());

    // Closed, the sheet lets go of the keyboard.
    sheet->cancelButton()->click();
    QTRY_VERIFY(!sheet);
    QTRY_VERIFY(user.canGrabKeyboard());
}

void LanguagePairsX11Test::keyStrokeChordFromTheSettingsFileIsNeverGrabbed_data()
{
    // The key that Ctrl goes with.
    QTest::addColumn<quint32>("key");
    QTest::addColumn<bool>("translationWindow");
    QTest::newRow("copy chord of a pair") << kCtrlC.keyCode << false;
    QTest::newRow("paste chord of a pair") << kCtrlV.keyCode << false;
    QTest::newRow("copy chord of the Translation Window") << kCtrlC.keyCode << true;
    QTest::newRow("paste chord of the Translation Window") << kCtrlV.keyCode << true;
}

void LanguagePairsX11Test::keyStrokeChordFromTheSettingsFileIsNeverGrabbed()
{
    QFETCH(quint32, key);
    QFETCH(bool, translationWindow);
    const KeyChord chord{key, KeyChord::control};
    OtherClient other;
    QVERIFY(other.isOpen());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    MemorySecretStore secrets;
    const LanguagePair keyStrokePair = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), chord);
    const LanguagePair free = makePair(QStringLiteral("German"), QStringLiteral("French"), kCtrlAltJ);
    // The id of the free pair's hot key: its place in the list.
    const quint32 freeId = translationWindow ? 1 : 2;
    {
        // As an earlier version or a hand edit left it.
        IniKeyValueStore store(path);
        AppSettings earlier(store, secrets);
        if (translationWindow) {
            earlier.setPairs({free});
            earlier.setManualTranslationHotKey(chord);
        } else {
            earlier.setPairs({keyStrokePair, free});
        }
        store.sync();
    }
    const QByteArray stored = fileBytes(path);
    QVERIFY(stored.contains("pairs"));

    IniKeyValueStore store(path);
    AppSettings settings(store, secrets);
    if (translationWindow)
        QCOMPARE(settings.manualTranslationHotKey(), chord);
    else
        QCOMPARE(settings.pairs().value(0).hotKey, chord);
    PairsWindow window(settings, m_connection);
    QVERIFY(QTest::qWaitForWindowExposed(&window.section, kStateWaitMs));

    // Not grabbed: the chord stays with the applications, and another client takes it.
    QVERIFY(other.canGrabKey(other.keycode(chord.keyCode), ControlMask));
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{freeId});
    if (!translationWindow) {
        QLabel *problem = window.row(0)->hotKeyProblemLabel();
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), kUsed);
    }
    QVERIFY(!window.row(translationWindow ? 0 : 1)->hotKeyProblemLabel()->isVisible());

    // The chord stays in the file until the user binds another, which is grabbed.
    store.sync();
    QCOMPARE(fileBytes(path), stored);
    if (translationWindow) {
        settings.setManualTranslationHotKey(kCtrlAltH);
        window.reload();
        QCOMPARE(window.hotKeys.registeredIds(), (QList<quint32>{freeId, HotKeyManager::manualTranslationHotKeyId}));
    } else {
        window.model.saveHotKey(keyStrokePair.id, kCtrlAltH);
        QTRY_VERIFY(!window.row(0)->hotKeyProblemLabel()->isVisible());
        QCOMPARE(window.hotKeys.registeredIds(), (QList<quint32>{1, 2}));
    }
    QVERIFY(!other.canGrabKey(other.keycode(kH), ControlMask | Mod1Mask));
    store.sync();
    QVERIFY(fileBytes(path) != stored);
}

void LanguagePairsX11Test::keyStrokeChordsFollowTheLayout()
{
    OtherClient other;
    QVERIFY(other.isOpen());
    const auto restore = qScopeGuard([] { switchLayout({QStringLiteral("us")}); });
    QVERIFY(switchLayout({QStringLiteral("us")}));
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Ctrl with the key of the US "i", which types "c" under Dvorak.
    settings.setPairs({makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlI),
                       makePair(QStringLiteral("German"), QStringLiteral("French"))});
    PairsWindow window(settings, m_connection);
    QVERIFY(QTest::qWaitForWindowExposed(&window.section, kStateWaitMs));
    QLabel *problem = window.row(0)->hotKeyProblemLabel();
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{1});
    QVERIFY(!problem->isVisible());

    // Switched while running: the pair's chord is now the copy keystroke, and let go of.
    QVERIFY(switchLayout({QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("dvorak")}));
    QTRY_VERIFY(problem->isVisible());
    QCOMPARE(problem->text(), kUsed);
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{});
    const unsigned typesC = other.keycode(kI);
    QVERIFY(other.canGrabKey(typesC, ControlMask));

    // The sheet refuses Ctrl with the key that types "c", and takes Ctrl with the US "c" key (a "j").
    const auto pressInSheet = [&](unsigned keycode) {
        QPointer<HotKeyBindSheet> sheet = window.openSheet(1);
        if (!sheet || !QTest::qWaitForWindowExposed(sheet, kStateWaitMs))
            return std::pair<QString, bool>{};
        if (!QTest::qWaitFor([&] { return !other.canGrabKeyboard(); }, kStateWaitMs))
            return std::pair<QString, bool>{};
        other.type({XK_Control_L}, keycode);
        const bool heard = QTest::qWaitFor([&] { return sheet->chordLabel()->text() != QStringLiteral("Listening…"); }, kStateWaitMs);
        const std::pair<QString, bool> seen =
            heard ? std::pair{sheet->hintLabel()->text(), sheet->saveButton()->isEnabled()} : std::pair<QString, bool>{};
        sheet->cancelButton()->click();
        const bool closed = QTest::qWaitFor([&] { return !sheet; }, kStateWaitMs);
        return closed ? seen : std::pair<QString, bool>{};
    };
    const unsigned usC = other.keycode(kC);
    QCOMPARE(pressInSheet(typesC), std::make_pair(kUsed, false));
    QCOMPARE(pressInSheet(usC).second, true);

    // And back: the pair works again, and Ctrl with the US "c" key is the copy keystroke again.
    QVERIFY(switchLayout({QStringLiteral("us")}));
    QTRY_VERIFY(!problem->isVisible());
    QCOMPARE(window.hotKeys.registeredIds(), QList<quint32>{1});
    QCOMPARE(pressInSheet(usC), std::make_pair(kUsed, false));
}

void LanguagePairsX11Test::altRightClickSwitchSaysWhenAnotherProgramHoldsIt()
{
    OtherClient other;
    QVERIFY(other.isOpen());
    Display *holder = XOpenDisplay(nullptr);
    QVERIFY(holder);
    const auto closeHolder = qScopeGuard([holder] { XCloseDisplay(holder); });
    const Window root = DefaultRootWindow(holder);
    XGrabButton(holder, Button3, Mod1Mask, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None);
    XSync(holder, False);

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setOptionRightClickMenu(false);
    MemoryInputAccess access;
    MemoryDesktop desktop;
    AccessibilityPermission permission(access, ShellTimers::system(), *stores.defaults, desktop);
    X11PointerHook hook(m_connection);
    OptionClickMenuManager optionClick(hook, permission, ShellTimers::system(), settings);
    BehaviorSettings::Reactions reactions;
    reactions.setOptionClickMenuEnabled = [&optionClick](bool on) { optionClick.setEnabled(on); };
    reactions.optionClick = &optionClick;
    BehaviorSettings behavior(settings, reactions);
    BehaviorSection section(behavior);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section, kStateWaitMs));
    QLabel *problem = section.optionClickProblemLabel();
    QVERIFY(!problem->isVisible());

    // Switched on while another program holds the button: said at the switch.
    section.optionClickBox()->click();
    QVERIFY(settings.optionRightClickMenu());
    QVERIFY(!optionClick.isListening());
    QTRY_VERIFY(problem->isVisible());
    QCOMPARE(problem->text(), QString::fromLatin1(OptionClickMenuManager::grabFailedText));
    // Switched off, there is nothing to say.
    section.optionClickBox()->click();
    QTRY_VERIFY(!problem->isVisible());
    section.optionClickBox()->click();
    QTRY_VERIFY(problem->isVisible());

    // The other program lets go: the retry takes the button, and the line goes.
    XUngrabButton(holder, Button3, Mod1Mask, root);
    XSync(holder, False);
    QTRY_VERIFY_WITH_TIMEOUT(optionClick.isListening(), kStateWaitMs);
    QTRY_VERIFY(!problem->isVisible());
}

void LanguagePairsX11Test::sheetLetsGoWhenTheUserTurnsAway_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("click into another program") << int(Road::clickIntoProgram);
    QTest::newRow("window manager activates another program") << int(Road::windowManager);
    QTest::newRow("click into another window of ours") << int(Road::clickIntoOwnWindow);
}

void LanguagePairsX11Test::sheetLetsGoWhenTheUserTurnsAway()
{
    QFETCH(int, road);
    OtherClient user;
    QVERIFY(user.isOpen());
    Openbox windowManager;
    QVERIFY(windowManager.start(user));
    // The program the user turns to, with an empty text field.
    TargetApp program;
    QVERIFY(program.start());
    QVERIFY(program.command("set-text"));
    program.send("state");
    QByteArray state;
    QVERIFY(program.waitFor("state ", &state));
    const QString programWindow = QString::fromLatin1(state.split(' ').value(1));
    // The windows side by side: the program's and ours to the right, the sheet to the left.
    QVERIFY(xdotool({QStringLiteral("windowmove"), programWindow, QStringLiteral("820"), QStringLiteral("60")}));
    // Another window of ours, which the sheet does not block.
    QLineEdit ownWindow;
    ownWindow.setWindowTitle(QStringLiteral("Translation"));
    ownWindow.setGeometry(900, 700, 300, 40);
    ownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ownWindow, kStateWaitMs));

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    const LanguagePair pair = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltH);
    settings.setPairs({pair});
    PairsWindow window(settings, m_connection);
    QVERIFY(QTest::qWaitForWindowExposed(&window.section, kStateWaitMs));
    window.section.move(0, 0);
    QPointer<HotKeyBindSheet> sheet = window.openSheet(0);
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    const QString sheetWindow = QString::number(sheet->winId());
    // Listening and active, it holds the keyboard and hears a chord.
    QTRY_VERIFY(!user.canGrabKeyboard());
    user.type({XK_Control_L, XK_Alt_L}, user.keycode(kJ));
    QTRY_COMPARE(sheet->chordLabel()->text(), kCtrlAltJ.desktopString());

    // The user turns to the other window.
    switch (Road(road)) {
    case Road::clickIntoProgram:
        // Into its text field, at the top of the window.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), programWindow, QStringLiteral("200"),
                         QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")}));
        break;
    case Road::windowManager:
        QVERIFY(xdotool({QStringLiteral("windowactivate"), programWindow}));
        break;
    case Road::clickIntoOwnWindow:
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(ownWindow.winId()),
                         QStringLiteral("150"), QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")}));
        break;
    }
    // Ctrl+S pressed as soon as the focus is there never reaches the sheet as a chord, even
    // while the sheet may still be letting go; then the keyboard is nobody's, and what the
    // user types there, Return included, reaches that window.
    if (Road(road) == Road::clickIntoOwnWindow)
        QTRY_COMPARE(user.focusedWindow(), quint32(ownWindow.winId()));
    else
        QVERIFY(program.waitForKeyboard());
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    QTRY_VERIFY(user.canGrabKeyboard());
    if (Road(road) == Road::clickIntoOwnWindow)
        QTRY_VERIFY(ownWindow.hasFocus());
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("saved")}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral(" here")}));
    const QString typed = QStringLiteral("saved here");
    if (Road(road) == Road::clickIntoOwnWindow)
        QTRY_COMPARE(ownWindow.text(), typed);
    else
        QTRY_COMPARE(program.lastText(), typed);
    QVERIFY(sheet);
    QCOMPARE(sheet->chordLabel()->text(), kCtrlAltJ.desktopString());
    QCOMPARE(settings.pairs(), QList<LanguagePair>{pair});

    // Back in the sheet, it listens again with the whole keyboard.
    QVERIFY(xdotool({QStringLiteral("windowactivate"), sheetWindow}));
    QTRY_COMPARE(user.focusedWindow(), quint32(sheet->winId()));
    QTRY_VERIFY(!user.canGrabKeyboard());
    user.type({XK_Control_L, XK_Alt_L}, user.keycode(kK));
    QTRY_COMPARE(sheet->chordLabel()->text(), kCtrlAltK.desktopString());
    sheet->cancelButton()->click();
    QTRY_VERIFY(!sheet);
    QTRY_VERIFY(user.canGrabKeyboard());
    QCOMPARE(settings.pairs(), QList<LanguagePair>{pair});
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    LanguagePairsX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language_pairs_x11.moc"
