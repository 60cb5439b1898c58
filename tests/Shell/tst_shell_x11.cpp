// End to end on a private X server: Velarix's shell runs in this process on the X11 seams and
// on the accessibility bus (as it is where assistive technology runs), a small target
// application that is not on that bus holds the selection, xdotool plays the user, and an
// OpenAI-compatible fake on 127.0.0.1 translates.

#include "AccessibilityBridge.h"
#include "FakeClipboardHistory.h"
#include "FakeSelectionOwner.h"
#include "FakeWindowManager.h"
#include "TargetApp.h"
#include "X11Screen.h"
#include "X11TestSession.h"
#include "Models/AppSettings.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/PressFocus.h"
#include "Shell/ShellWindows.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/TranslateSelection.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/MenuBarView.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/WindowHost.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessLog.h"
#include "support/TestStores.h"
#include "platform/Desktop.h"
#include "platform/KeySynth.h"
#include "platform/PlatformServices.h"
#include "platform/SandboxLookup.h"
#include "platform/x11/AtSpiFocusProbe.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/qt/IniKeyValueStore.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "Models/KeychainStore.h"
#include "support/StateWait.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QAction>
#include <QClipboard>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>

#include <signal.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

using namespace velarix;
using namespace velarix::test;

namespace {

// The application's own result window, counted; no other window shows, and the alert is
// dismissed at once (unless `realAlerts`: then the application's own alert waits for the user).
class QuietWindows final : public ShellWindows {
public:
    QuietWindows(int &results, QString &lastTranslation, const bool &realAlerts, std::unique_ptr<WindowHost> host)
        : m_results(results), m_lastTranslation(lastTranslation), m_realAlerts(realAlerts), m_host(std::move(host))
    {
    }
    void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics) override
    {
        ++m_results;
        m_lastTranslation = translated;
        m_host->setOutcomeFocusCheck(takeOutcomeFocusCheck());
        m_host->showResultWindow(original, translated, diagnostics);
    }
    void showResultWindowWithoutFocus(const QString &original, const QString &translated,
                                      const QString &diagnostics) override
    {
        ++m_results;
        m_lastTranslation = translated;
        m_host->showResultWindowWithoutFocus(original, translated, diagnostics);
    }
    void showManualWindow() override {}
    void showOnboardingWindow() override {}
    bool bringManualWindowToFrontIfVisible() override { return false; }
    bool bringOnboardingToFrontIfVisible() override { return false; }
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override {}
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool offerPermission) override
    {
        m_host->setOutcomeFocusCheck(takeOutcomeFocusCheck());
        if (m_realAlerts)
            co_return co_await m_host->presentTranslationError(std::move(description), offerPermission);
        co_return TranslationAlertChoice::dismissed;
    }
    QCoro::Task<TranslationAlertChoice> presentTranslationErrorWithoutFocus(QString description,
                                                                           bool offerPermission) override
    {
        if (m_realAlerts)
            co_return co_await m_host->presentTranslationErrorWithoutFocus(std::move(description), offerPermission);
        co_return TranslationAlertChoice::dismissed;
    }

private:
    int &m_results;
    QString &m_lastTranslation;
    const bool &m_realAlerts;
    std::unique_ptr<WindowHost> m_host;
};

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// Long enough for a press whose reads and request all take their bounds.
constexpr auto kRunMs = kStateWaitMs;

// Whether someone on the accessibility bus has asked for focus events (applications send
// them only then). Asked without blocking: the registry may call this process meanwhile.
bool focusEventsAreListenedTo()
{
    const QString name = QStringLiteral("shell-x11-registry");
    QDBusPendingCall address = QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress")));
    if (!QTest::qWaitFor([&] { return address.isFinished(); }, kWaitMs) || address.isError())
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address.reply().arguments().value(0).toString(), name);
    QDBusPendingCall events = bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents")));
    const bool answered = QTest::qWaitFor([&] { return events.isFinished(); }, kWaitMs) && !events.isError();
    bool listened = false;
    if (answered && !events.reply().arguments().isEmpty()) {
        const QDBusArgument list = events.reply().arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString listener;
            QString event;
            list.beginStructure();
            list >> listener >> event;
            list.endStructure();
            // The registry keeps the name in its own spelling ("Object:StateChanged:Focused").
            listened = listened || event.remove(QLatin1Char('-')).compare(QLatin1String("object:statechanged:focused"),
                                                                        Qt::CaseInsensitive) == 0;
        }
        list.endArray();
    }
    QDBusConnection::disconnectFromBus(name);
    return listened;
}

// Velarix's windows close once every key they were sent has come back from the accessibility
// bridge (a window deleted before leaves the bridge's copies of its keys behind).
void closeTranslationWindow(ManualWindowPresenter &manual)
{
    AccessibilityBridge::settleKeys();
    manual.closeManualWindow();
}

void closeResultWindowAfterKeys()
{
    AccessibilityBridge::settleKeys();
    closeResultWindow();
}

// Writes a sandbox's note naming `instance` into the fake process folder of `process`.
bool writeSandboxNote(const QString &processes, qint64 process, const QByteArray &instance)
{
    const QString root = QStringLiteral("%1/%2/root").arg(processes).arg(process);
    QFile note(root + QStringLiteral("/.flatpak-info"));
    return QDir().mkpath(root) && note.open(QIODevice::WriteOnly)
        && note.write("[Application]\nname=org.example.Reader\n\n[Instance]\ninstance-id=" + instance + '\n') > 0;
}

// Asks the probe; its answer, none when it gave none in time.
std::optional<FocusedElement> ask(FocusProbe &probe)
{
    const std::unique_ptr<PendingOperation> query = probe.query();
    QSignalSpy answered(query.get(), &PendingOperation::finished);
    if (!query->isFinished() && !answered.wait(kWaitMs))
        return std::nullopt;
    return probe.focusedElement();
}

// The failure alert while it is on screen.
QMessageBox *shownAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VelarixTranslationFailed") && widget->isVisible())
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

// The user turns to the program through the window manager (as a click on its window or its
// task bar entry does): its line edit takes the keyboard.
bool turnTo(TargetApp &program)
{
    QByteArray state;
    program.send("state");
    return program.waitFor("state ", &state)
        && xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(state.split(' ').value(1))})
        && program.command("focus edit") && program.waitForKeyboard();
}

// A click of the user's at a point of the widget.
bool clickAt(const QWidget *widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// The user selects the line xterm shows at its top (the terminal recorder's), dragging the
// mouse across it from its first character: a drag, unlike a double-click, selects the same
// however far apart its events reach the terminal.
bool dragAcrossTerminalLine(const QString &window)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("4"),
                    QStringLiteral("7"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                    QStringLiteral("--window"), window, QStringLiteral("300"), QStringLiteral("7"),
                    QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Whether a window manager has announced itself on the display.
bool windowManagerRuns()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (atom && atom->atom != XCB_NONE) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            found = property && xcb_get_property_value_length(property) == 4;
            std::free(property);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return found;
}

// Starts openbox, a desktop's window manager (which gives a new window the keyboard, where the
// stand-in never does), and waits until it has taken the display.
bool startOpenbox(QProcess &openbox)
{
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!openbox.waitForStarted(kWaitMs))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!windowManagerRuns()) {
        if (std::chrono::steady_clock::now() > deadline || openbox.state() != QProcess::Running)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Lays out the keyboard as `setxkbmap -layout <layouts>` does, with the first group active.
bool setKeyboardLayout(const QString &layouts)
{
    if (!velarix::test::setKeyboardLayout(QStringList{QStringLiteral("-layout"), layouts}))
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XkbStateRec state{};
    const bool first = XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.group == 0;
    XCloseDisplay(display);
    return first;
}

// Stops the process (as the system does to a program short of memory, or `kill -STOP`) and
// returns once it is stopped: it reads nothing from the X server from then on.
bool stopProcess(qint64 process)
{
    if (::kill(pid_t(process), SIGSTOP) != 0)
        return false;
    const QString statPath = QStringLiteral("/proc/%1/stat").arg(process);
    return QTest::qWaitFor(
        [&] {
            QFile stat(statPath);
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            // "pid (name) state ...": the state follows the name's closing parenthesis.
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            return close > 0 && line.mid(close + 2, 1) == "T";
        },
        kWaitMs);
}

// The window that owns the clipboard now.
Window clipboardOwner()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return None;
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    XCloseDisplay(display);
    return owner;
}

// What a mapped window tells the window manager about the keyboard (ICCCM): whether it takes
// input (the input field of its WM_HINTS; a window without one is given the keyboard), and
// whether it asks to be offered the focus (WM_TAKE_FOCUS among its WM_PROTOCOLS). Read from the
// X server, on a connection of the test's own.
struct InputHints {
    bool viewable = false;
    bool input = true;
    bool takeFocus = false;
};

InputHints inputHintsOf(quint64 window)
{
    InputHints hints;
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        return hints;
    }
    const auto atom = [x](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    };
    if (xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, xcb_window_t(window)), nullptr)) {
        hints.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    constexpr uint32_t kInputHint = 1;  // InputHint in WM_HINTS' flags
    if (xcb_get_property_reply_t *wmHints = xcb_get_property_reply(
            x, xcb_get_property(x, 0, xcb_window_t(window), XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr)) {
        const auto *fields = static_cast<const uint32_t *>(xcb_get_property_value(wmHints));
        if (wmHints->format == 32 && xcb_get_property_value_length(wmHints) >= int(2 * sizeof(uint32_t))
            && (fields[0] & kInputHint))
            hints.input = fields[1] != 0;
        std::free(wmHints);
    }
    const xcb_atom_t takeFocus = atom("WM_TAKE_FOCUS");
    if (xcb_get_property_reply_t *protocols = xcb_get_property_reply(
            x, xcb_get_property(x, 0, xcb_window_t(window), atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 0, 32), nullptr)) {
        const auto *list = static_cast<const xcb_atom_t *>(xcb_get_property_value(protocols));
        const int count = xcb_get_property_value_length(protocols) / int(sizeof(xcb_atom_t));
        hints.takeFocus = std::find(list, list + count, takeFocus) != list + count;
        std::free(protocols);
    }
    xcb_disconnect(x);
    return hints;
}

// Sends what this process has queued for the X server and waits until the server has handled
// it (one round trip on Qt's own connection).
bool syncWithTheServer()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
}

// What a press ends with: the translation pasted (as far as Velarix can tell), or "Not pasted"
// with the result window; either, where the row's timing lies on the edge between the two.
// `unconfirmed`: the program read the paste, but whether it landed could not be told.
enum class PasteOutcome { pasted, notPasted, either, unconfirmed };

// A program's ways with a paste and with the copy that checks it, and what comes of the press.
struct PasteCheckRow {
    // How it reads the paste: through Qt, its event loop waiting for the data ("qt"), or through
    // an X connection of its own, its event loop going on while the data comes ("own", as GTK
    // does); this long after the keystroke.
    QByteArray readsThrough = "qt";
    int readLateMs = 0;
    bool takesItIn = true;     // it inserts what it read; else its selection stays (a browser over page text)
    bool copiesLine = false;   // Ctrl+C with nothing selected copies its whole line (as some editors do)
    int checkCopyMs = 0;       // it answers the check's Ctrl+C this late, its event loop going on
    // Its copies are offered through an X connection of its own whose answers to a read come
    // this late (a slow clipboard owner), its event loop going on; -1: through Qt, at once.
    int ownerAnswerMs = -1;
    int busyAfterMs = 0;       // its event loop blocked this long once it took the paste
    int turnAway = -1;         // the step of the road at which the user turns to another program; -1: never
    bool accessible = false;   // it is on the accessibility bus, where its line edit says it is editable
    QString selection = QStringLiteral("Check me");
    PasteOutcome outcome = PasteOutcome::pasted;
    QStringList checks;        // what the trace says of the check, any one of these; empty: no check
};

} // namespace

Q_DECLARE_METATYPE(PasteCheckRow)

class ShellX11Test final : public QObject {
    Q_OBJECT
public:
    explicit ShellX11Test(bool accessibilityBus) : m_accessibilityBus(accessibilityBus) {}

private Q_SLOTS:
    void initTestCase();
    void hotKeyReplacesTheSelection();
    void hotKeysAreHeldAcrossAKeyboardMappingChange_data();
    void hotKeysAreHeldAcrossAKeyboardMappingChange();
    void hotKeyReplacesAfterAnElementElsewhereHadTheFocus_data();
    void hotKeyReplacesAfterAnElementElsewhereHadTheFocus();
    void altRightClickMenuTranslatesWithThePair();
    void hotKeyRestoresTheClipboardAfterVelarixsOwnCopies();
    void hotKeyWhileTheTranslationWindowHasTheFocus();
    void focusProbeNeverAnswersForVelarix_data();
    void focusProbeNeverAnswersForVelarix();
    void hotKeyOverAReadOnlyFieldShowsTheTranslation();
    void hotKeyPastesWhereTheFocusComesBackThroughAPanel_data();
    void hotKeyPastesWhereTheFocusComesBackThroughAPanel();
    void hotKeyPastesOnlyWhereTheSelectionWas_data();
    void hotKeyPastesOnlyWhereTheSelectionWas();
    void hotKeyReadsALateCopy_data();
    void hotKeyReadsALateCopy();
    void hotKeyNeverPastesWhereTheFocusWent_data();
    void hotKeyNeverPastesWhereTheFocusWent();
    void outcomeNeverTakesTheKeyboardFromAnotherProgram_data();
    void outcomeNeverTakesTheKeyboardFromAnotherProgram();
    void hotKeyKeepsTheTranslationForEveryReadOfThePaste_data();
    void hotKeyKeepsTheTranslationForEveryReadOfThePaste();
    void hotKeyPasteIsTheTargetsWhileAHistoryReads_data();
    void hotKeyPasteIsTheTargetsWhileAHistoryReads();
    void hotKeyPasteWaitsForATargetThatReadsLate_data();
    void hotKeyPasteWaitsForATargetThatReadsLate();
    void hotKeyPasteToAProgramWithoutPings_data();
    void hotKeyPasteToAProgramWithoutPings();
    void hotKeyPasteNobodyTookShowsTheTranslation();
    void hotKeyPasteReadThroughAnotherConnectionOfTheTarget_data();
    void hotKeyPasteReadThroughAnotherConnectionOfTheTarget();
    void hotKeyPasteIsCheckedWhereNothingSaysTheFieldTakesIt_data();
    void hotKeyPasteIsCheckedWhereNothingSaysTheFieldTakesIt();
    void hotKeyPasteKeepsTheUsersOwnCopy_data();
    void hotKeyPasteKeepsTheUsersOwnCopy();
    void executableTranslatesWithItsOwnSettingsAndKeyring();
    void hotKeyWithAHugeAnswerKeepsTheSelection();
    void terminalsGetNoKeystroke_data();
    void terminalsGetNoKeystroke();
    void hotKeyOverALayoutWithoutLatinLetters_data();
    void hotKeyOverALayoutWithoutLatinLetters();
    void hotKeyNeverCopiesWhereTheFocusWentDuringTheBackup_data();
    void hotKeyNeverCopiesWhereTheFocusWentDuringTheBackup();
    void outcomeAwayFromThePressTellsTheWindowManagerItTakesNoInput_data();
    void outcomeAwayFromThePressTellsTheWindowManagerItTakesNoInput();
    void resultWindowCloseHintFollowsTheKeyboard_data();
    void resultWindowCloseHintFollowsTheKeyboard();
    void cleanupTestCase();

private:
    // Selects `text` in the line edit of `program` (the target when none), with the user's
    // clipboard set there first.
    bool selectInTarget(const QString &text, TargetApp *program = nullptr);
    // The result window, when one is open.
    static VelarixKeyablePanel *resultPanel();
    void checkClipboardIsTheUsers();
    // Whether the clipboard holds the user's content, every format, as the target sees it once
    // it has taken up what the X server told it; `formats` gets what it saw.
    bool userClipboardIsBack(QList<QByteArray> &formats);
    // Waits until a run ends after `ended` runs had: what a press did is settled then.
    bool runEndsAfter(int ended);
    // Brings one of Velarix's own windows to the front, as the shell's window host does.
    void front(VelarixKeyablePanel *panel);
    // Opens the real Translation Window and translates `text` in it through the fake server.
    std::unique_ptr<ManualWindowPresenter> translateInTranslationWindow(const QString &text);

    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<FakeHttpServer> m_server;
    // The text whose translation the server holds back, and the answers it holds.
    QString m_heldText;
    bool m_heldFails = false;
    QList<std::function<void()>> m_heldAnswers;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<TargetApp> m_target;
    QSystemTrayIcon *m_trayIcon = nullptr;
    LanguagePair m_pair;
    int m_resultWindows = 0;
    QString m_lastResultTranslation;
    // The failure alert is the application's own, waiting for the user.
    bool m_realAlerts = false;
    // How many runs have ended (Velarix went busy and back to idle).
    int m_runsEnded = 0;
    bool m_accessibilityBus;
};

void ShellX11Test::initTestCase()
{
    m_stores = std::make_unique<TestStores>();
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->isListening());
    m_server->setHandler([this](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.method != "POST" || request.path != QLatin1String("/v1/chat/completions"))
            return std::nullopt;
        const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
        const QString text = messages.last().toObject().value("content").toString();
        const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo Welt [%1]").arg(text.size())}};
        const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
        FakeResponse response = FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        if (text == m_heldText) {
            // A slow provider: it answers when the test says so.
            if (m_heldFails)
                response = FakeResponse::json(500, R"({"error":{"message":"server broke"}})");
            response.hold = [this](std::function<void()> answer) { m_heldAnswers.append(std::move(answer)); };
        }
        return response;
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", m_server->baseUrl().toString().toUtf8());

    AppSettings &settings = AppSettings::shared();
    settings.setCloudflareWorkerURL(m_server->baseUrl().toString());
    settings.setProvider(AIProvider::chatGPT);
    settings.setApiKey(QStringLiteral("sk-test-key"));
    m_pair.id = QUuid::createUuid();
    m_pair.source = QStringLiteral("English (US)");
    m_pair.target = QStringLiteral("German");
    m_pair.hotKey = KeyChord{17, KeyChord::control | KeyChord::option};  // ⌃⌥T
    settings.setPairs({m_pair});
    settings.setAutoReplace(true);
    settings.setDoubleHotKeyWindow(false);
    settings.setOptionRightClickMenu(true);
    settings.setHasSeenOnboarding(true);

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    // Velarix is on the accessibility bus before any of its windows shows (asking starts the
    // bridge to it).
    if (m_accessibilityBus)
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), kWaitMs);

    // The road needs no window: the windows are a quiet stand-in; the tray panel is the real
    // one, toggled through the icon as a click on it would.
    ShellViews views;
    views.windows = [this](AppDelegate &app) -> std::unique_ptr<ShellWindows> {
        return std::make_unique<QuietWindows>(
            m_resultWindows, m_lastResultTranslation, m_realAlerts,
            std::make_unique<WindowHost>(app.settings(), *app.platform().desktop, app.policy(), app.settingsWindow(),
                                         app.permission(), app.timers()));
    };
    views.trayPanel = [](AppDelegate &app) -> QWidget * {
        return new MenuBarView(app.settings(), *app.model(), app.optionClick(), [] {}, [] {});
    };
    m_delegate = std::make_unique<AppDelegate>(PlatformServices::create(PlatformBackend::X11), std::move(views));
    auto icon = std::make_unique<QSystemTrayIcon>();
    m_trayIcon = icon.get();
    m_delegate->applicationDidFinishLaunching(std::move(icon));
    QVERIFY(m_delegate->model());
    connect(m_delegate->model(), &AppModel::isBusyChanged, this, [this] {
        if (!m_delegate->model()->isBusy())
            ++m_runsEnded;
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_delegate->model()->accessibilityState(), AccessibilityPermission::State::Granted, kWaitMs);
    // The deferred start registered the hot key and the menu listens.
    QTRY_COMPARE_WITH_TIMEOUT(m_delegate->model()->status(), QStringLiteral("Alt‑menu: active"), kWaitMs);
    // Velarix follows the focus on the accessibility bus.
    if (m_accessibilityBus)
        QTRY_VERIFY_WITH_TIMEOUT(focusEventsAreListenedTo(), kWaitMs);
}

VelarixKeyablePanel *ShellX11Test::resultPanel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VelarixResultPanel") && widget->isVisible())
            return qobject_cast<VelarixKeyablePanel *>(widget);
    }
    return nullptr;
}

bool ShellX11Test::selectInTarget(const QString &text, TargetApp *program)
{
    if (!program)
        program = m_target.get();
    // Each press starts without a result window from before.
    closeResultWindowAfterKeys();
    // Ready for the user's keys once the window manager has given the target the keyboard.
    return program->command("clipboard-set " + QByteArray("users clipboard").toHex()
                             + " application/x-velarix-user " + QByteArray("\x01\x02user").toHex())
        && program->command("focus edit") && program->command("set-text " + text.toUtf8().toHex())
        && program->command("select-all") && program->waitForKeyboard(text);
}

void ShellX11Test::checkClipboardIsTheUsers()
{
    // Settled once the run has ended (the user's clipboard comes back before it does) and the
    // target has taken up what the X server told it since: it learns of a new clipboard owner
    // from an event, and until then lists the formats of the owner it last read (the paste
    // offer) beside the new owner's data. Asked twice: a request Velarix made just before may
    // reach the X server in the same turn as the target's round trip, and be taken after it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kRunMs);
    QList<QByteArray> formats;
    QVERIFY2(userClipboardIsBack(formats) || userClipboardIsBack(formats), formats.join(", "));
}

bool ShellX11Test::userClipboardIsBack(QList<QByteArray> &formats)
{
    formats = m_target->sync() ? m_target->clipboardDump() : QList<QByteArray>();
    return formats.contains("text/plain " + QByteArray("users clipboard").toHex())
        && formats.contains("application/x-velarix-user " + QByteArray("\x01\x02user").toHex());
}

bool ShellX11Test::runEndsAfter(int ended)
{
    if (QTest::qWaitFor([&] { return m_runsEnded > ended; }, kRunMs))
        return true;
    qWarning("no run ended; status: %s; trace:\n%s", qPrintable(m_delegate->model()->status()),
             qPrintable(TranslationTrace::shared().report()));
    return false;
}

void ShellX11Test::hotKeyReplacesTheSelection()
{
    QVERIFY(selectInTarget(QStringLiteral("Hello world")));
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));

    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [11]"));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer sk-test-key"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeysAreHeldAcrossAKeyboardMappingChange_data()
{
    QTest::addColumn<bool>("modifierMap");
    // Another client gives a key of no hot key another symbol (as a program that types a
    // symbol the layout lacks does), or moves Num Lock to another modifier.
    QTest::newRow("a key of no hot key remapped") << false;
    QTest::newRow("Num Lock moved to another modifier") << true;
}

void ShellX11Test::hotKeysAreHeldAcrossAKeyboardMappingChange()
{
    QFETCH(bool, modifierMap);
    // Velarix's grabber and hot keys as the application makes them, with a pair's chord of
    // their own (Control+Alt+G), while the user works in the target.
    const std::shared_ptr<X11Connection> connection = X11Connection::open();
    QVERIFY(connection);
    X11HotKeyGrabber grabber(connection);
    HotKeyManager hotKeys(grabber);
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("French");
    pair.hotKey = KeyChord{5, KeyChord::control | KeyChord::option};
    hotKeys.registerHotKeys({pair}, std::nullopt);
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{1});
    int taken = 0;
    hotKeys.onHotKey = [&](const QUuid &id) { taken += id == pair.id ? 1 : 0; };
    QVERIFY(m_target->command("focus edit") && m_target->waitForKeyboard());
    const int reachedBefore = m_target->count("key G ");

    Display *display = connection->display();
    // A key that types nothing, for the remapping.
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    KeyCode spare = 0;
    {
        int perKeycode = 0;
        KeySym *map = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
        QVERIFY(map);
        for (int keycode = maxKeycode; keycode >= minKeycode && spare == 0; --keycode) {
            const KeySym *syms = map + (keycode - minKeycode) * perKeycode;
            if (std::all_of(syms, syms + perKeycode, [](KeySym sym) { return sym == NoSymbol; }))
                spare = KeyCode(keycode);
        }
        XFree(map);
    }
    QVERIFY(spare != 0);
    const unsigned numLock = connection->numLockMask();
    QVERIFY(numLock);
    const int numLockIndex = __builtin_ctz(numLock);
    const int otherIndex = numLock == Mod3Mask ? Mod5MapIndex : Mod3MapIndex;

    // The user presses the chord again and again while the mapping changes now and then: at
    // each change, the next press comes at once, or 0.1 ms later, ... up to 1.1 ms, and then
    // every half millisecond.
    constexpr int kChanges = 12;
    constexpr int kPressesPerChange = 20;
    constexpr int kPresses = kChanges * kPressesPerChange;
    constexpr auto kPressGap = std::chrono::microseconds(500);
    constexpr auto kSweepStep = std::chrono::microseconds(100);
    std::atomic<bool> userDone = false;
    std::atomic<int> refused = 0;
    std::thread user([&] {
        Display *keys = XOpenDisplay(nullptr);
        Display *other = XOpenDisplay(nullptr);
        if (!keys || !other) {
            refused = -1;
            userDone = true;
            return;
        }
        const KeyCode control = XKeysymToKeycode(keys, XK_Control_L);
        const KeyCode alt = XKeysymToKeycode(keys, XK_Alt_L);
        const KeyCode g = XKeysymToKeycode(keys, XK_g);
        const KeyCode numLockKey = XKeysymToKeycode(other, XK_Num_Lock);
        for (int change = 0; change < kChanges; ++change) {
            if (modifierMap) {
                const bool away = change % 2 == 0;
                XModifierKeymap *map = XGetModifierMapping(other);
                map = XDeleteModifiermapEntry(map, numLockKey, away ? numLockIndex : otherIndex);
                map = XInsertModifiermapEntry(map, numLockKey, away ? otherIndex : numLockIndex);
                if (XSetModifierMapping(other, map) != MappingSuccess)
                    ++refused;
                XFreeModifiermap(map);
            } else {
                KeySym symbol = change % 2 == 0 ? XK_F20 : XK_F21;
                XChangeKeyboardMapping(other, spare, 1, &symbol, 1);
            }
            XSync(other, False);
            std::this_thread::sleep_for(kSweepStep * change);
            // The whole chord each time: the modifier map cannot change while a modifier is down.
            for (int press = 0; press < kPressesPerChange; ++press) {
                for (const auto &[key, down] : {std::pair{control, True}, std::pair{alt, True}, std::pair{g, True},
                                                std::pair{g, False}, std::pair{alt, False}, std::pair{control, False}})
                    XTestFakeKeyEvent(keys, key, down, CurrentTime);
                XSync(keys, False);
                std::this_thread::sleep_for(kPressGap);
            }
        }
        // The map as it was: the spare key types nothing, Num Lock is where it was (the
        // changes alternate, and their number is even).
        KeySym nothing = NoSymbol;
        XChangeKeyboardMapping(other, spare, 1, &nothing, 1);
        XSync(other, False);
        XSync(keys, False);
        XCloseDisplay(other);
        XCloseDisplay(keys);
        userDone = true;
    });
    static_assert(kChanges % 2 == 0);
    const bool finished = QTest::qWaitFor([&] { return userDone.load(); }, kRunMs);
    user.join();
    QVERIFY(finished);
    QCOMPARE(refused.load(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(connection->numLockMask(), numLock, kWaitMs);

    // A key typed now reaches the target after every press before it.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
    QVERIFY(m_target->waitFor("key F9 none"));
    const int reached = m_target->count("key G ") - reachedBefore;
    // Every press was taken as the hot key; none reached the program with the focus.
    QVERIFY2(QTest::qWaitFor([&] { return taken + reached >= kPresses; }, kWaitMs),
             qPrintable(QStringLiteral("%1 taken, %2 reached the target").arg(taken).arg(reached)));
    QCOMPARE(reached, 0);
    QCOMPARE(taken, kPresses);
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{1});
}

void ShellX11Test::hotKeyReplacesAfterAnElementElsewhereHadTheFocus_data()
{
    QTest::addColumn<bool>("trayPanel");
    // Velarix's own tray panel: its first button takes the focus, and keeps claiming it
    // after the panel hid.
    QTest::newRow("tray panel opened and closed") << true;
    // Another program on the accessibility bus had the keyboard on a static label; later,
    // while the target has the keyboard, a pop-up of that program takes the focus to its
    // button, which keeps claiming it after the pop-up closed.
    QTest::newRow("another program focused before") << false;
}

void ShellX11Test::hotKeyReplacesAfterAnElementElsewhereHadTheFocus()
{
    QFETCH(bool, trayPanel);
    QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running (scripts/deps.sh installs it)");
    FocusProbe &probe = *m_delegate->platform().focusProbe;
    const auto ask = [&probe]() -> FocusedElement {
        const std::unique_ptr<PendingOperation> query = probe.query();
        QSignalSpy answered(query.get(), &PendingOperation::finished);
        if (!query->isFinished() && !answered.wait(kWaitMs))
            return {};
        return probe.focusedElement();
    };

    TargetApp other;
    if (trayPanel) {
        Q_EMIT m_trayIcon->activated(QSystemTrayIcon::Trigger);
        QWidget *panel = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("VelarixTray"))
                panel = widget;
        }
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), kWaitMs);
        const auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(button && panel->isAncestorOf(button));
        QCOMPARE(button->accessibleName(), QStringLiteral("Translation Window"));
        // The user closes it with Escape.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), kWaitMs);
    } else {
        QVERIFY(other.start(QStringLiteral("velarix-other"), true));
        QVERIFY(other.command("focus label"));
        // While the other program has the keyboard, its label is evidence of static text.
        QTRY_VERIFY_WITH_TIMEOUT(focusedElementIsStatic(ask()), kWaitMs);
        // The user turns to the target; the other program no longer has the keyboard.
        QVERIFY(selectInTarget(QStringLiteral("Focus moved")));
        QVERIFY(other.waitFor("focus none"));
        other.send("popup");
        QVERIFY(other.waitFor("focus popup"));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QVERIFY(other.waitFor("popup-hidden"));
    }

    // The user selects text in a program that is not on the accessibility bus and presses
    // the pair's hot key: nothing tells that it cannot take text, so it is replaced.
    QVERIFY(selectInTarget(QStringLiteral("Focus moved")));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [11]"));
    QCOMPARE(m_resultWindows, results);
    checkClipboardIsTheUsers();
}

void ShellX11Test::altRightClickMenuTranslatesWithThePair()
{
    QVERIFY(selectInTarget(QStringLiteral("Good morning")));
    // The target window spans (100, 100) to (500, 300); the line edit is at its top.
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("125")}));
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("3"),
                     QStringLiteral("keyup"), QStringLiteral("alt")}));
    QMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr, kWaitMs);
    QCOMPARE(menu->objectName(), QStringLiteral("VelarixOptionClickMenu"));
    QAction *choice = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Translate English (US) → German"))
            choice = action;
    }
    QVERIFY(choice);
    // The user picks the pair's entry: Return on the active item.
    menu->setActiveAction(choice);
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [12]"));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::front(VelarixKeyablePanel *panel)
{
    panel->show();
    panel->raise();
    panel->activateWindow();
    if (panel->windowHandle())
        m_delegate->platform().desktop->raiseAndActivate(panel->windowHandle());
}

std::unique_ptr<ManualWindowPresenter> ShellX11Test::translateInTranslationWindow(const QString &text)
{
    auto presenter = std::make_unique<ManualWindowPresenter>(
        AppSettings::shared(), *m_delegate->platform().desktop,
        ManualWindowPresenter::Hooks{[this](VelarixKeyablePanel *panel) { front(panel); }, [] {},
                                     [this] { return m_delegate->model()->isBusy(); }});
    presenter->showManualWindow();
    if (!QTest::qWaitForWindowActive(presenter->panel(), kWaitMs)) {
        qWarning("the Translation Window did not become active");
        return nullptr;
    }
    // The user types the text and translates it with Ctrl+Return.
    QTest::keyClicks(presenter->view()->sourceEditor(), text);
    if (!QTest::qWaitFor([&] { return presenter->view()->model().canTranslate(); }, kWaitMs)
        || !xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}))
        return nullptr;
    if (!QTest::qWaitFor([&] { return presenter->view()->copyButton()->isEnabled(); }, kWaitMs)) {
        qWarning() << "the Translation Window did not translate:" << presenter->view()->model().errorText();
        return nullptr;
    }
    return presenter;
}

void ShellX11Test::hotKeyRestoresTheClipboardAfterVelarixsOwnCopies()
{
    // The user copies in Velarix's own windows: the result window's Copy, then Ctrl+C in the
    // Translation Window.
    ResultWindowPresenter result(AppSettings::shared(), [this](VelarixKeyablePanel *panel) { front(panel); });
    result.showResultWindow(QStringLiteral("Hello"), QStringLiteral("Hallo"));
    QTRY_VERIFY_WITH_TIMEOUT(result.panel() && result.panel()->isVisible(), kWaitMs);
    result.view()->copyButton()->click();
    result.closeResultWindow();
    std::unique_ptr<ManualWindowPresenter> manual = translateInTranslationWindow(QStringLiteral("Copied here"));
    QVERIFY(manual);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
    QTRY_VERIFY_WITH_TIMEOUT(manual->view()->model().copied(), kWaitMs);
    closeTranslationWindow(*manual);
    const QByteArray ownCopy = "text/plain " + QByteArray("Hallo Welt [11]").toHex();
    QTRY_VERIFY_WITH_TIMEOUT(m_target->clipboardDump().contains(ownCopy), kWaitMs);

    // What Velarix copied is the user's clipboard now: a translation by hot key gives it back.
    QVERIFY(m_target->command("focus edit") && m_target->command("set-text " + QByteArray("Own copies").toHex())
            && m_target->command("select-all") && m_target->waitForKeyboard(QStringLiteral("Own copies")));
    int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [10]"));
    // Settled as the user's clipboard is (see checkClipboardIsTheUsers).
    QList<QByteArray> formats;
    const auto holdsOwnCopy = [&] { return m_target->sync() && (formats = m_target->clipboardDump()).contains(ownCopy); };
    QVERIFY2(holdsOwnCopy() || holdsOwnCopy(), formats.join(", "));
    QVERIFY2(!TranslationTrace::shared().report().contains(QStringLiteral("pasteboard kept")),
             qPrintable(TranslationTrace::shared().report()));

    // And so does the next one, over what another program copied.
    QVERIFY(selectInTarget(QStringLiteral("Next time")));
    ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [9]"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyWhileTheTranslationWindowHasTheFocus()
{
    QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running");
    // The Translation Window holds the X input focus, its keyboard on a push button (an
    // element that cannot take text). Velarix's own elements are never asked: nothing is
    // known of the focused element, so the paste keystroke goes where the keyboard is. The
    // button takes no paste: the translation shows in the result window instead, which leaves
    // the keyboard where it is.
    std::unique_ptr<ManualWindowPresenter> manual = translateInTranslationWindow(QStringLiteral("Own window"));
    QVERIFY(manual);
    QPushButton *button = manual->view()->copyButton();
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(button->hasFocus() && QApplication::activeWindow() == manual->panel(), kWaitMs);
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // Ctrl+C there copies the window's translation, which is translated in turn.
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("editable detect · unknown")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("Cmd+V posted"))
                 && report.contains(QString::fromUtf8("not pasted · not taken")),
             qPrintable(report));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Not pasted · EN-US-DE"));
    QCOMPARE(m_resultWindows, results + 1);
    QVERIFY(resultPanel());
    QVERIFY(button->hasFocus() && QApplication::activeWindow() == manual->panel());
    closeResultWindowAfterKeys();
    closeTranslationWindow(*manual);
}

void ShellX11Test::focusProbeNeverAnswersForVelarix_data()
{
    QTest::addColumn<bool>("velarixHasTheKeyboard");
    // Velarix runs in a sandbox; another process of the same sandbox instance (its bus proxy)
    // is on the accessibility bus with a focused label, while Velarix's window has the X focus.
    QTest::newRow("Velarix has the keyboard, a process of its sandbox is on the bus") << true;
    // Another process of Velarix's sandbox instance has the X focus, while the focused element
    // on the bus is a button of Velarix's own Translation Window.
    QTest::newRow("a process of Velarix's sandbox has the keyboard") << false;
}

void ShellX11Test::focusProbeNeverAnswersForVelarix()
{
    QFETCH(bool, velarixHasTheKeyboard);
    QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running");
    const QByteArray instance("1946215863");
    QTemporaryDir processes;
    QVERIFY(processes.isValid());
    const qint64 velarix = QCoreApplication::applicationPid();
    QVERIFY(writeSandboxNote(processes.path(), velarix, instance));

    TargetApp other;
    std::unique_ptr<ManualWindowPresenter> manual;
    qint64 keyboard = velarix;  // the process whose window has the X focus
    if (velarixHasTheKeyboard) {
        QVERIFY(other.start(QStringLiteral("velarix-other"), true));
        QVERIFY(other.command("focus label"));
        QVERIFY(writeSandboxNote(processes.path(), other.processId(), instance));
        // The label is in reach of a probe that follows that process itself.
        AtSpiFocusProbe direct([&other] { return other.processId(); });
        direct.start();
        QTRY_VERIFY_WITH_TIMEOUT(direct.isConnected(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(ask(direct).value_or(FocusedElement{}).role, QStringLiteral("label"), kWaitMs);
    } else {
        manual = translateInTranslationWindow(QStringLiteral("Own window"));
        QVERIFY(manual);
        QPushButton *button = manual->view()->copyButton();
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(button->hasFocus() && QApplication::activeWindow() == manual->panel(), kWaitMs);
        keyboard = velarix + 100000;  // a process of no folder of its own but the sandbox's note
        QVERIFY(writeSandboxNote(processes.path(), keyboard, instance));
    }

    AtSpiFocusProbe probe([keyboard] { return keyboard; }, AtSpiFocusProbe::Limits{}, SandboxLookup(processes.path()));
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(probe.isConnected(), kWaitMs);
    // Nothing is known: an element that is, or may be, Velarix's own never answers.
    QCOMPARE(ask(probe), std::optional<FocusedElement>(FocusedElement{}));
    if (manual)
        closeTranslationWindow(*manual);
}

void ShellX11Test::hotKeyOverAReadOnlyFieldShowsTheTranslation()
{
    QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running");
    // A program on the accessibility bus whose read-only field holds the selection: it offers
    // the editable-text interface (as a web page in a browser does) but is not editable.
    closeResultWindowAfterKeys();
    TargetApp reader;
    QVERIFY(reader.start(QStringLiteral("velarix-reader"), true));
    const QString words = QStringLiteral("Read-only words");
    QVERIFY(reader.command("clipboard-set " + QByteArray("users clipboard").toHex() + " application/x-velarix-user "
                           + QByteArray("\x01\x02user").toHex()));
    QVERIFY(reader.command("focus readonly") && reader.waitForKeyboard(words, kWaitMs, "readonly"));
    FocusProbe &probe = *m_delegate->platform().focusProbe;
    FocusedElement element;
    const auto readOnlyFocused = [&] {
        element = ask(probe).value_or(FocusedElement{});
        return element.present && element.editable == std::optional<bool>(false);
    };
    QTRY_VERIFY_WITH_TIMEOUT(readOnlyFocused(), kWaitMs);
    QVERIFY(element.editableText);
    QVERIFY(focusedElementIsStatic(element));

    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    // The translation shows in the result window; no paste keystroke is sent.
    QCOMPARE(m_resultWindows, results + 1);
    QCOMPARE(m_lastResultTranslation, QStringLiteral("Hallo Welt [%1]").arg(words.size()));
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("editable detect · static")) && !report.contains(QStringLiteral("Cmd+V posted")),
             qPrintable(report));
    // Every key that reached the field so far: the copy keystroke only.
    QVERIFY(reader.sync());
    QCOMPARE(reader.count("key C ctrl"), 1);
    QCOMPARE(reader.count("key "), 1);
    checkClipboardIsTheUsers();
    closeResultWindowAfterKeys();
}

void ShellX11Test::hotKeyPastesWhereTheFocusComesBackThroughAPanel_data()
{
    // When the program gets the X focus back from the hot key's grab, its keyboard focus goes
    // to a panel without text first, as a web browser's does to its chrome, and to the field
    // later: the target's panel-first command, in milliseconds after the copy keystroke reached
    // the panel and after the look at the panel that followed it.
    QTest::addColumn<QByteArray>("panelFirst");
    // What the look at the end of the copy wait decides; empty: editable or unknown, as it
    // comes (both paste).
    QTest::addColumn<QString>("verdict");
    QTest::newRow("field 40 ms after the look at the panel") << QByteArray("0 40") << QStringLiteral("editable");
    const qint64 edge = SelectionTimings{}.copyWait.count() - 30;
    QTest::newRow("field shortly before the copy wait ends") << QByteArray::number(edge) + " 0" << QString();
    // The field takes the focus only once the verdict is made (the provider's answer waits
    // until it has): both looks see the panel.
    QTest::newRow("field only after the verdict") << QByteArray("held") << QStringLiteral("unknown");
}

void ShellX11Test::hotKeyPastesWhereTheFocusComesBackThroughAPanel()
{
    QFETCH(QByteArray, panelFirst);
    QFETCH(QString, verdict);
    QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running");
    closeResultWindowAfterKeys();
    TargetApp browser;
    QVERIFY(browser.start(QStringLiteral("velarix-browser"), true));
    const QString words = QStringLiteral("Through the panel");
    QVERIFY(browser.command("clipboard-set " + QByteArray("users clipboard").toHex() + " application/x-velarix-user "
                            + QByteArray("\x01\x02user").toHex()));
    QVERIFY(browser.command("focus edit") && browser.command("set-text " + words.toUtf8().toHex())
            && browser.command("select-all") && browser.waitForKeyboard(words));
    // Velarix sees the field on the accessibility bus before the press.
    FocusProbe &probe = *m_delegate->platform().focusProbe;
    QTRY_VERIFY_WITH_TIMEOUT(ask(probe).value_or(FocusedElement{}).editable == std::optional<bool>(true), kWaitMs);
    QVERIFY(browser.command("panel-first " + panelFirst));

    const bool held = panelFirst == "held";
    if (held)
        m_heldText = words;
    m_heldFails = false;
    m_heldAnswers.clear();
    const auto answerAtOnce = qScopeGuard([this] {
        m_heldText.clear();
        for (const std::function<void()> &answer : std::exchange(m_heldAnswers, {}))
            answer();
    });
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    if (held) {
        // The request is out: the verdict is made. The program moves its focus on to the field.
        QTRY_VERIFY_WITH_TIMEOUT(!m_heldAnswers.isEmpty() || m_runsEnded > ended, kRunMs);
        QCOMPARE(m_heldAnswers.size(), 1);
        QVERIFY(browser.waitFor("focus panel"));
        QVERIFY(browser.command("focus edit") && browser.waitForKeyboard());
        m_heldAnswers.takeFirst()();
    } else {
        // The copy keystroke reached the panel, and Velarix's look found it there.
        QVERIFY(browser.waitFor("focus panel"));
        QVERIFY(browser.waitFor("key C ctrl"));
        QVERIFY(browser.waitFor("panel-asked"));
        QVERIFY(browser.waitFor("focus edit"));
    }
    QVERIFY(runEndsAfter(ended));

    // The translation replaced the selection in the field; no result window.
    const QString report = TranslationTrace::shared().report();
    QCOMPARE(browser.settledText(), QStringLiteral("Hallo Welt [%1]").arg(words.size()));
    QCOMPARE(m_resultWindows, results);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    // The look right after the copy found the panel; the one at the end of the copy wait
    // decided.
    const qsizetype askedAgain = report.indexOf(QString::fromUtf8("focus asked again · "));
    QVERIFY2(askedAgain >= 0, qPrintable(report));
    const qsizetype detect = report.indexOf(QString::fromUtf8("editable detect · "), askedAgain);
    QVERIFY2(detect >= 0, qPrintable(report));
    if (verdict.isEmpty())
        QVERIFY2(report.mid(detect).startsWith(QString::fromUtf8("editable detect · editable"))
                     || report.mid(detect).startsWith(QString::fromUtf8("editable detect · unknown")),
                 qPrintable(report));
    else
        QVERIFY2(report.mid(detect).startsWith(QString::fromUtf8("editable detect · ") + verdict), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("Cmd+V posted")), qPrintable(report));
    QVERIFY(browser.sync());
    QCOMPARE(browser.count("key V ctrl"), 1);
    // A field known to be editable gets no keystroke but the copy and the paste (no check).
    if (verdict == QLatin1String("editable"))
        QCOMPARE(browser.count("key "), 2);
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPastesOnlyWhereTheSelectionWas_data()
{
    QTest::addColumn<QString>("focusTo");  // where the user turns while the provider thinks
    QTest::addColumn<bool>("comesBack");   // and back to the selection before the answer
    QTest::addColumn<bool>("fails");       // the provider answers with an error
    QTest::newRow("another program") << QStringLiteral("other") << false << false;
    QTest::newRow("the Translation Window") << QStringLiteral("manual") << false << false;
    QTest::newRow("another program and back") << QStringLiteral("other") << true << false;
    QTest::newRow("another program, the provider fails") << QStringLiteral("other") << false << true;
}

void ShellX11Test::hotKeyPastesOnlyWhereTheSelectionWas()
{
    QFETCH(QString, focusTo);
    QFETCH(bool, comesBack);
    QFETCH(bool, fails);
    // Another program with a text field of its own.
    TargetApp other;
    QVERIFY(other.start(QStringLiteral("velarix-other")));
    QVERIFY(other.command("set-text " + QByteArray("Notes: ").toHex()));

    m_heldText = QStringLiteral("Slow two");
    m_heldFails = fails;
    m_heldAnswers.clear();
    const auto answerAtOnce = qScopeGuard([this] {
        m_heldText.clear();
        for (const std::function<void()> &answer : std::exchange(m_heldAnswers, {}))
            answer();
    });
    QVERIFY(selectInTarget(m_heldText));
    const int results = m_resultWindows;
    int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The request is held, unless the run ended before it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_heldAnswers.isEmpty() || m_runsEnded > ended, kRunMs);
    QCOMPARE(m_heldAnswers.size(), 1);

    // While the provider thinks, the user turns to another window and types there.
    std::unique_ptr<ManualWindowPresenter> manual;
    if (focusTo == QLatin1String("other")) {
        QVERIFY(other.command("focus edit") && other.waitForKeyboard());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("mine")}));
        QCOMPARE(other.settledText(), QStringLiteral("Notes: mine"));
    } else {
        manual = translateInTranslationWindow(QStringLiteral("Hello world"));
        QVERIFY(manual);
    }
    if (comesBack)
        QVERIFY(m_target->command("focus edit") && m_target->command("select-all")
                && m_target->waitForKeyboard(m_heldText));
    QVERIFY(m_delegate->model()->isBusy());
    m_heldAnswers.takeFirst()();
    QVERIFY(runEndsAfter(ended));

    const QString report = TranslationTrace::shared().report();
    if (fails) {
        QVERIFY(m_delegate->model()->lastError().has_value());
        QCOMPARE(m_resultWindows, results);
    } else if (comesBack) {
        // The selection is replaced as ever. Nothing says the field takes text, and the user's
        // keys since the copy may have moved its selection: the check cannot tell, and the
        // translation shows as well, without the keyboard.
        QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [8]"));
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Translated · EN-US-DE"));
        QVERIFY2(!report.contains(QStringLiteral("focus moved")), qPrintable(report));
        QVERIFY2(report.contains(QString::fromUtf8("paste check skipped · user acted")), qPrintable(report));
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isActiveWindow());
        QVERIFY(m_target->waitForKeyboard());
        closeResultWindowAfterKeys();
    } else {
        // Nothing is pasted anywhere: the translation shows in the result window.
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Translated · EN-US-DE"));
        QVERIFY2(report.contains(QStringLiteral("focus moved")) && !report.contains(QStringLiteral("Cmd+V posted")),
                 qPrintable(report));
    }
    if (!comesBack)
        QCOMPARE(m_target->settledText(), m_heldText);
    QCOMPARE(other.settledText(), focusTo == QLatin1String("other") ? QStringLiteral("Notes: mine") : QStringLiteral("Notes: "));
    if (manual)
        QCOMPARE(manual->view()->sourceEditor()->toPlainText(), QStringLiteral("Hello world"));
    checkClipboardIsTheUsers();
    // The pair's trace holds its own run alone: one request, none of the Translation Window's.
    QVERIFY2(report.contains(QStringLiteral("mode: auto")), qPrintable(report));
    QVERIFY2(report.count(QStringLiteral("request ready")) == 1 && report.count(QStringLiteral("API HTTP begin")) == 1
                 && report.count(QStringLiteral("API HTTP end")) == 1,
             qPrintable(report));
    if (manual)
        closeTranslationWindow(*manual);

    // The next press, with the keyboard left where the selection is, pastes.
    QVERIFY(selectInTarget(QStringLiteral("Next one")));
    ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [8]"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyReadsALateCopy_data()
{
    QTest::addColumn<int>("copyDelayMs");  // -1: the copy keystroke is never answered
    QTest::newRow("answered 600 ms late") << 600;
    QTest::newRow("never answered") << -1;
}

void ShellX11Test::hotKeyReadsALateCopy()
{
    QFETCH(int, copyDelayMs);
    // A busy program answers Ctrl+C late, or not at all.
    QVERIFY(selectInTarget(QStringLiteral("Busy program")));
    QVERIFY(m_target->command("copy-delay " + QByteArray::number(copyDelayMs)));
    const auto answerAtOnce = qScopeGuard([this] { m_target->command("copy-delay 0"); });
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    const int lateCopies = m_target->count("late-copy");
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));

    const QString report = TranslationTrace::shared().report();
    if (copyDelayMs >= 0) {
        // The selection is read once the program answers, and replaced.
        QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [12]"));
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
        QVERIFY2(report.contains(QStringLiteral("Cmd+C late wait done")), qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral(" ms, nothing copied")), qPrintable(report));
        // The copy that checks the paste is answered late too, after the run, with nothing
        // selected: it must have come before the next case selects anything.
        QTRY_VERIFY_WITH_TIMEOUT(m_target->count("late-copy") == lateCopies + 2, kWaitMs);
    } else {
        // Nothing came within the bound: no text selected, and nothing was asked.
        QCOMPARE(m_delegate->model()->lastError(), std::optional<QString>(QStringLiteral("No text selected.")));
        QVERIFY2(report.contains(QStringLiteral("Cmd+C late wait done")) && report.contains(QStringLiteral("nothing copied")),
                 qPrintable(report));
        QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests);
        QCOMPARE(m_target->settledText(), QStringLiteral("Busy program"));
    }
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyNeverPastesWhereTheFocusWent_data()
{
    // Where on the road the user turns to another program (-1: while the provider thinks).
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("pasted");  // the translation replaces the selection all the same
    // The translation was on the clipboard already when the user turned away; otherwise it
    // never goes there.
    QTest::addColumn<bool>("offered");
    QTest::newRow("before the answer") << -1 << false << false;
    QTest::newRow("right after the answer") << int(PasteStep::answered) << false << false;
    QTest::newRow("after the clipboard read") << int(PasteStep::clipboardRead) << false << false;
    QTest::newRow("in the wait before the paste keystroke") << int(PasteStep::offered) << false << true;
    // The paste landed, but the check cannot tell: the translation shows as well.
    QTest::newRow("just after the paste keystroke") << int(PasteStep::pasted) << true << true;
}

void ShellX11Test::hotKeyNeverPastesWhereTheFocusWent()
{
    QFETCH(int, step);
    QFETCH(bool, pasted);
    QFETCH(bool, offered);
    // A clipboard history sees everything that goes on the clipboard.
    FakeClipboardHistory history;
    QVERIFY(history.start());
    // Another program with a text field of its own.
    TargetApp other;
    QVERIFY(other.start(QStringLiteral("velarix-other")));
    QVERIFY(other.command("set-text " + QByteArray("Notes: ").toHex()));

    // The user turns to the other program and goes on typing there, a key every few
    // milliseconds, while the road runs to its end.
    const QString typed = QStringLiteral("the quick brown fox jumps over the lazy dog");
    QProcess typing;
    bool turned = false;
    bool moved = false;
    const auto turnToOther = [&] {
        turned = true;
        moved = other.command("focus edit") && other.waitForKeyboard();
        typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"),
                                                 typed});
    };
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep reached) {
        if (int(reached) == step)
            turnToOther();
    };
    m_delegate->setSelectionTimings(timings);
    m_heldText = step < 0 ? QStringLiteral("Slow three") : QString();
    m_heldFails = false;
    m_heldAnswers.clear();
    const auto restore = qScopeGuard([this] {
        m_delegate->setSelectionTimings({});
        m_heldText.clear();
        for (const std::function<void()> &answer : std::exchange(m_heldAnswers, {}))
            answer();
    });

    const QString selection = QStringLiteral("Slow three");
    QVERIFY(selectInTarget(selection));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    if (step < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_heldAnswers.isEmpty() || m_runsEnded > ended, kRunMs);
        QCOMPARE(m_heldAnswers.size(), 1);
        turnToOther();
        m_heldAnswers.takeFirst()();
    }
    // The user turned to the other program where the row says (the run reached that step
    // before it ended).
    QVERIFY(runEndsAfter(ended));
    QVERIFY(turned);
    QVERIFY(moved);
    // Every key the user typed reached their program, and nothing else did.
    // (It may have finished already: the paste's check keeps the run going a little longer.)
    QVERIFY(typing.state() == QProcess::NotRunning || typing.waitForFinished(kWaitMs));
    QCOMPARE(typing.exitCode(), 0);
    QCOMPARE(other.settledText(), QStringLiteral("Notes: ") + typed);

    const QString report = TranslationTrace::shared().report();
    if (pasted) {
        // Nothing tells that the field took it: the user's keys since the paste keystroke keep
        // the check from copying, and the translation shows in the result window as well.
        QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [10]"));
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Translated · EN-US-DE"));
        QVERIFY2(report.contains(QStringLiteral("paste unconfirmed")), qPrintable(report));
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isActiveWindow());
        QVERIFY(other.waitForKeyboard());
        closeResultWindowAfterKeys();
    } else {
        // Nothing was pasted anywhere: the translation shows in the result window, which
        // did not take the keyboard (the typing above went on reaching the other program).
        QCOMPARE(m_target->settledText(), selection);
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Translated · EN-US-DE"));
        QVERIFY2(report.contains(QStringLiteral("focus moved")) && !report.contains(QStringLiteral("Cmd+V posted")),
                 qPrintable(report));
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isActiveWindow());
        QVERIFY(other.waitForKeyboard());
        // It takes the keyboard once the user clicks it.
        const QPoint centre = panel->mapToGlobal(panel->rect().center());
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(QTest::qWaitForWindowActive(panel, kWaitMs));
        closeResultWindowAfterKeys();
    }
    checkClipboardIsTheUsers();
    // The history has read the user's clipboard as it came back; before that, the translation
    // was never on the clipboard while the user typed elsewhere (unless it was offered before
    // they turned away).
    QList<QByteArray> seen;
    QVERIFY2(QTest::qWaitFor([&] { return !(seen = history.seen()).isEmpty() && seen.last() == "users clipboard"; },
                             kWaitMs),
             seen.join(", "));
    if (!offered)
        QVERIFY2(!seen.contains("Hallo Welt [10]"), seen.join(", "));
}

void ShellX11Test::hotKeyKeepsTheTranslationForEveryReadOfThePaste_data()
{
    QTest::addColumn<int>("quietMs");  // 0: the quiet time as shipped
    QTest::addColumn<int>("firstMs");  // the first read this long after the keystroke
    QTest::addColumn<int>("gapMs");    // the second this long after the first
    QTest::newRow("quiet time as shipped") << 0 << 200 << 80;
    QTest::newRow("a longer quiet time") << 1500 << 0 << 200;
}

void ShellX11Test::outcomeNeverTakesTheKeyboardFromAnotherProgram_data()
{
    // The road of the press: a line selected in xterm (its translation shows in the result
    // window), a selection in a program with "replace the selection" off, or a provider that
    // fails (the failure alert).
    QTest::addColumn<QString>("road");
    // When the user turns to another program and types there: -1 never (the keyboard stays
    // where the press was made), 0 while the provider thinks, 1 as it answers, 2 just after
    // the outcome showed.
    QTest::addColumn<int>("moment");
    const QList<std::pair<const char *, int>> moments{
        {"stays", -1}, {"turns before the answer", 0}, {"turns at the answer", 1}, {"turns just after", 2}};
    for (const char *road : {"xterm", "replace off", "provider fails"}) {
        for (const auto &[name, moment] : moments)
            QTest::addRow("%s, %s", road, name) << QString::fromLatin1(road) << moment;
    }
}

void ShellX11Test::outcomeNeverTakesTheKeyboardFromAnotherProgram()
{
    QFETCH(QString, road);
    QFETCH(int, moment);
    const bool xterm = road == QLatin1String("xterm");
    const bool fails = road == QLatin1String("provider fails");
    // Another program with a text field of its own.
    TargetApp other;
    QVERIFY(other.start(QStringLiteral("velarix-other")));
    QVERIFY(other.command("set-text " + QByteArray("Notes: ").toHex()));

    m_realAlerts = fails;
    AppSettings::shared().setAutoReplace(road != QLatin1String("replace off"));
    std::unique_ptr<QProcess> terminal;
    QTemporaryDir logDir;
    QVERIFY(logDir.isValid());
    const QString logPath = logDir.filePath(QStringLiteral("terminal.log"));
    const auto logLines = [&logPath] {
        QFile log(logPath);
        QList<QByteArray> lines = log.open(QIODevice::ReadOnly) ? log.readAll().split('\n') : QList<QByteArray>();
        lines.removeAll(QByteArray());
        return lines;
    };
    // The next row starts from a known state whatever this one left, failed or not (waited for
    // with qWaitFor: a QTRY_ check waits no longer once the row has failed): no held answer, no
    // run, alert or result window, the settings as they were, no terminal.
    const auto restore = qScopeGuard([&] {
        m_heldText.clear();
        for (const std::function<void()> &answer : std::exchange(m_heldAnswers, {}))
            answer();
        // A failing provider's run shows its alert, and ends once it is answered.
        QVERIFY(QTest::qWaitFor([this] { return !m_delegate->model()->isBusy() || shownAlert(); }, kRunMs));
        if (QPointer<QMessageBox> alert = shownAlert()) {
            alert->reject();
            QVERIFY(QTest::qWaitFor([&] { return !alert; }, kWaitMs));
        }
        QVERIFY(QTest::qWaitFor([this] { return !m_delegate->model()->isBusy(); }, kWaitMs));
        closeResultWindowAfterKeys();
        m_realAlerts = false;
        AppSettings::shared().setAutoReplace(true);
        if (terminal) {
            terminal->terminate();
            if (!terminal->waitForFinished(5000))
                terminal->kill();
        }
    });

    // The selection the press is made over, in the program that has the keyboard.
    m_heldFails = fails;
    m_heldAnswers.clear();
    if (xterm) {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty(),
                 "xterm is not installed (scripts/deps.sh installs it)");
        closeResultWindowAfterKeys();
        m_heldText = QStringLiteral("Terminalwords");
        terminal = std::make_unique<QProcess>();
        terminal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminal->start(QStringLiteral("xterm"),
                        {QStringLiteral("-geometry"), QStringLiteral("60x8+620+450"), QStringLiteral("-e"),
                         QStringLiteral("python3"), QStringLiteral(VELARIX_TERMINAL_RECORDER), logPath, m_heldText});
        QVERIFY(terminal->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains("ready"), kWaitMs);
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--pid"), QString::number(terminal->processId())});
        QVERIFY(search.waitForFinished(kWaitMs));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        QVERIFY(!window.isEmpty());
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        QVERIFY(dragAcrossTerminalLine(window));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(QClipboard::Selection).trimmed(), m_heldText,
                                  kWaitMs);
    } else {
        m_heldText = fails ? QStringLiteral("Slow failure") : QStringLiteral("Slow window");
        QVERIFY(turnTo(*m_target));
        QVERIFY(selectInTarget(m_heldText));
    }
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The request is held, unless the run ended before it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_heldAnswers.isEmpty() || m_runsEnded > ended, kRunMs);
    QCOMPARE(m_heldAnswers.size(), 1);

    // The user turns to the other program and types a sentence there, a key every few
    // milliseconds, across whatever Velarix shows meanwhile.
    const QString typed = QStringLiteral("the quick brown fox jumps over me");
    QProcess typing;
    const auto turnAndType = [&] {
        if (!turnTo(other))
            return false;
        typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"),
                                                 typed});
        return true;
    };
    const auto outcomeShown = [&] { return fails ? shownAlert() != nullptr : resultPanel() != nullptr; };
    if (moment == 0)
        QVERIFY(turnAndType());
    QVERIFY(m_delegate->model()->isBusy());
    m_heldAnswers.takeFirst()();
    if (moment == 1)
        QVERIFY(turnAndType());
    // Settled once the outcome shows or the run has ended without it.
    QVERIFY2(QTest::qWaitFor([&] { return outcomeShown() || m_runsEnded > ended; }, kRunMs) && outcomeShown(),
             qPrintable(QStringLiteral("busy: %1, status: %2, typed: %3")
                            .arg(m_delegate->model()->isBusy())
                            .arg(m_delegate->model()->status(), other.lastText())));
    if (moment == 2) {
        // The outcome took the keyboard (the user had not left), and the user goes on elsewhere.
        QVERIFY(QTest::qWaitForWindowActive(fails ? static_cast<QWidget *>(shownAlert()) : resultPanel(), kWaitMs));
        QVERIFY(turnAndType());
    }
    if (!fails)
        QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_resultWindows, results + (fails ? 0 : 1));
    QWidget *outcome = fails ? static_cast<QWidget *>(shownAlert()) : resultPanel();
    QVERIFY(outcome);

    if (moment < 0) {
        // The keyboard stayed where the press was made: the outcome takes it, as ever, and
        // the user closes it with the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(outcome, kWaitMs));
    } else {
        // Every key the user typed reached their program, and the outcome is still on screen
        // without the keyboard. (Velarix goes on handling its events while the keys go out.)
        QTRY_COMPARE_WITH_TIMEOUT(typing.state(), QProcess::NotRunning, kWaitMs);
        QCOMPARE(typing.exitCode(), 0);
        QCOMPARE(other.settledText(), QStringLiteral("Notes: ") + typed);
        QVERIFY(other.waitForKeyboard());
        QVERIFY(outcome->isVisible());
        QVERIFY(!outcome->isActiveWindow());
        QCOMPARE(outcome, fails ? static_cast<QWidget *>(shownAlert()) : resultPanel());
        if (fails)
            QVERIFY(m_delegate->model()->isBusy());
        // It takes the keyboard once the user clicks it (the alert away from its buttons).
        QVERIFY(clickAt(outcome, fails ? QPoint(outcome->width() / 2, 8) : outcome->rect().center()));
        QVERIFY(QTest::qWaitForWindowActive(outcome, kWaitMs));
    }
    QPointer<QWidget> shown = outcome;
    AccessibilityBridge::settleKeys();
    if (fails) {
        // The user answers the alert with its button. (A key would go to the accessibility
        // bridge as well, and the alert, deleted as it closes, would leave the bridge's copy of
        // that key behind.)
        const QList<QAbstractButton *> buttons = shownAlert()->buttons();
        QCOMPARE(buttons.size(), 1);  // "OK"
        QVERIFY(clickAt(buttons.first(), buttons.first()->rect().center()));
    } else {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), fails ? QStringLiteral("Error") : QStringLiteral("Translated · EN-US-DE"));
    if (moment < 0)
        QCOMPARE(other.settledText(), QStringLiteral("Notes: "));
    if (xterm)
        QCOMPARE(logLines(), QList<QByteArray>{"ready"});
    else
        QCOMPARE(m_target->settledText(), m_heldText);
}

void ShellX11Test::hotKeyKeepsTheTranslationForEveryReadOfThePaste()
{
    QFETCH(int, quietMs);
    QFETCH(int, firstMs);
    QFETCH(int, gapMs);
    // The target reads the clipboard twice for one paste, a while apart; the clipboard
    // comes back only once it has stopped asking.
    QVERIFY(m_target->command("paste-reads 2 " + QByteArray::number(gapMs) + ' ' + QByteArray::number(firstMs)));
    const auto oneRead = qScopeGuard([this] { m_target->command("paste-reads 1 0 0"); });
    SelectionTimings timings;
    if (quietMs > 0)
        timings.pasteQuietTime = std::chrono::milliseconds(quietMs);
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([this] { m_delegate->setSelectionTimings({}); });

    QVERIFY(selectInTarget(QStringLiteral("Read twice")));
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The target's reads are over once the run has ended (the clipboard comes back after them).
    QVERIFY(runEndsAfter(ended));
    QVERIFY(m_target->sync());
    QByteArray reads;
    QVERIFY(m_target->waitFor("pasted", &reads, 0));
    const QByteArray translation = QByteArray("Hallo Welt [10]").toHex();
    QCOMPARE(reads, "pasted " + translation + ',' + translation);
    QCOMPARE(m_target->lastText(), QStringLiteral("Hallo Welt [10]"));
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPasteIsTheTargetsWhileAHistoryReads_data()
{
    // When a clipboard history reads the paste offer: as it appears (before the keystroke), as
    // the keystroke goes out, or right after it. Whether the target itself reads every new
    // content too (before the keystroke), and how late it reads the paste.
    QTest::addColumn<int>("historyReads");
    QTest::addColumn<bool>("targetLooks");
    QTest::addColumn<int>("lateMs");
    enum { atOnce, atKeystroke, afterKeystroke };
    for (int late : {300, 400, 500})
        QTest::addRow("history reads the offer at once, paste read %d ms late", late) << int(atOnce) << false << late;
    QTest::newRow("history reads as the keystroke goes out") << int(atKeystroke) << false << 400;
    QTest::newRow("history reads just after the keystroke") << int(afterKeystroke) << false << 400;
    QTest::newRow("target reads the offer before the keystroke") << int(atOnce) << true << 400;
}

void ShellX11Test::hotKeyPasteIsTheTargetsWhileAHistoryReads()
{
    QFETCH(int, historyReads);
    QFETCH(bool, targetLooks);
    QFETCH(int, lateMs);
    enum { atOnce, atKeystroke, afterKeystroke };
    // The reads of another program neither start nor end the paste: the target gets the
    // translation however late it reads it within the offer's time, and the user's clipboard
    // comes back after that.
    FakeClipboardHistory history(historyReads == atOnce ? FakeClipboardHistory::Reads::everyNewContent
                                                        : FakeClipboardHistory::Reads::whenTold);
    QVERIFY(history.start());
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(lateMs)));
    QVERIFY(m_target->command(targetLooks ? "watch-clipboard on" : "watch-clipboard off"));
    const auto ordinary = qScopeGuard([this] {
        m_target->command("paste-reads 1 0 0");
        m_target->command("watch-clipboard off");
    });
    const QMetaObject::Connection atTheKeystroke = connect(
        m_delegate->platform().keySynth.get(), &KeySynth::keysReleased, this, [&](KeySynth::Command command) {
            if (historyReads == atKeystroke && command == KeySynth::Command::Paste)
                history.readNow();
        });
    // The shipped timings.
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep step) {
        if (historyReads == afterKeystroke && step == PasteStep::pasted)
            history.readNow();
    };
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([&] {
        disconnect(atTheKeystroke);
        m_delegate->setSelectionTimings({});
    });

    QVERIFY(selectInTarget(QStringLiteral("Read it late")));
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The target's read is over once the run has ended (the clipboard comes back after it).
    QVERIFY(runEndsAfter(ended));
    QVERIFY(m_target->sync());
    QByteArray reads;
    QVERIFY(m_target->waitFor("pasted", &reads, 0));
    const QByteArray translation("Hallo Welt [12]");
    QCOMPARE(reads, "pasted " + translation.toHex());
    QCOMPARE(m_target->lastText(), QString::fromUtf8(translation));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    // The other reads did reach the offer.
    QList<QByteArray> seen;
    QVERIFY2(QTest::qWaitFor([&] { return (seen = history.seen()).contains(translation); }, kWaitMs), seen.join(", "));
    if (targetLooks)
        QVERIFY(m_target->count("seen " + translation.toHex()) >= 1);
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPasteWaitsForATargetThatReadsLate_data()
{
    // How the target reads the paste late: its event loop alive, reading a while after it took
    // the keystroke (a program that hands the key to another process); its loop blocked as the
    // keystroke arrives (a program busy with a save); stopped across the keystroke and the
    // ping that follows it (a machine short of memory), then busy with the key.
    QTest::addColumn<int>("readMs");     // the read, this long after the key was taken, loop alive
    QTest::addColumn<int>("busyMs");     // the loop blocked this long as the key is taken
    QTest::addColumn<int>("stoppedMs");  // stopped before the keystroke, for this long after it
    for (int late : {0, 700, 1200})
        QTest::addRow("read %d ms after the keystroke", late) << late << 0 << 0;
    for (int busy : {1400, 2500, 7000})
        QTest::addRow("loop blocked %d ms by the keystroke", busy) << 0 << busy << 0;
    QTest::newRow("stopped across the keystroke and its ping, then busy 2000 ms") << 0 << 2000 << 1000;
    QTest::newRow("stopped 7 s across the keystroke and its ping") << 0 << 0 << 7000;
}

void ShellX11Test::hotKeyPasteWaitsForATargetThatReadsLate()
{
    QFETCH(int, readMs);
    QFETCH(int, busyMs);
    QFETCH(int, stoppedMs);
    // A clipboard history reads every new content, and once more right after the keystroke:
    // its reads neither take nor end the offer.
    FakeClipboardHistory history;
    QVERIFY(history.start());
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(readMs)));
    QVERIFY(m_target->command("paste-busy " + QByteArray::number(busyMs)));
    const qint64 target = m_target->processId();
    bool stopped = false;
    QObject row;  // ends the row's timer with the row
    const auto ordinary = qScopeGuard([&] {
        if (stopped)
            ::kill(pid_t(target), SIGCONT);
        m_target->command("paste-reads 1 0 0");
        m_target->command("paste-busy 0");
    });
    // The shipped timings.
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep step) {
        if (step == PasteStep::offered && stoppedMs > 0)
            stopped = stopProcess(target);
        if (step == PasteStep::pasted) {
            history.readNow();
            // The keystroke and the ping wait in the stopped target's queue meanwhile.
            if (stopped)
                QTimer::singleShot(stoppedMs, &row, [&] { stopped = ::kill(pid_t(target), SIGCONT) != 0; });
        }
    };
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([this] { m_delegate->setSelectionTimings({}); });

    QVERIFY(selectInTarget(QStringLiteral("Read it late")));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    const QByteArray translation("Hallo Welt [12]");
    if (readMs > 0 || busyMs > 0) {
        QByteArray reads;
        QVERIFY(m_target->waitFor("pasted", &reads));
        QCOMPARE(reads, "pasted " + translation.toHex());
    }
    QVERIFY(runEndsAfter(ended));
    QVERIFY(stoppedMs == 0 || stopped == false);
    QCOMPARE(m_target->settledText(), QString::fromUtf8(translation));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    QCOMPARE(m_resultWindows, results);
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    QList<QByteArray> seen;
    QVERIFY2(QTest::qWaitFor([&] { return (seen = history.seen()).count(translation) >= 2; }, kWaitMs),
             seen.join(", "));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPasteToAProgramWithoutPings_data()
{
    // A program that does not take pings (xterm, some older toolkits) cannot tell when it has
    // handled the keystroke: its read is waited for the whole take time.
    QTest::addColumn<int>("readMs");  // -1: never
    QTest::newRow("read 3 s after the keystroke") << 3000;
    QTest::newRow("never read") << -1;
}

void ShellX11Test::hotKeyPasteToAProgramWithoutPings()
{
    QFETCH(int, readMs);
    const SelectionTimings shipped;
    QVERIFY(readMs < shipped.pasteTakeTimeout.count());
    QVERIFY(m_target->command("ping-protocol off"));
    // Never: long after the take time, past the end of the run.
    const qint64 lateMs = readMs >= 0 ? readMs : qint64(shipped.pasteTakeTimeout.count()) + 1000;
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(lateMs)));
    const auto ordinary = qScopeGuard([this] {
        m_target->command("paste-reads 1 0 0");
        m_target->command("ping-protocol on");
    });

    QVERIFY(selectInTarget(QStringLiteral("No pings here")));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QStringLiteral("program takes no pings")), qPrintable(report));
    const QByteArray translation("Hallo Welt [13]");
    if (readMs >= 0) {
        QByteArray reads;
        QVERIFY(m_target->waitFor("pasted", &reads, 0));
        QCOMPARE(reads, "pasted " + translation.toHex());
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
        QCOMPARE(m_resultWindows, results);
        QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    } else {
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Not pasted · EN-US-DE"));
        QCOMPARE(m_resultWindows, results + 1);
        QVERIFY2(report.contains(QString::fromUtf8("not pasted · not taken")), qPrintable(report));
        // The late read, once the user's clipboard is back, gets that.
        QByteArray reads;
        QVERIFY(m_target->waitFor("pasted", &reads));
        QCOMPARE(reads, "pasted " + QByteArray("users clipboard").toHex());
    }
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPasteNobodyTookShowsTheTranslation()
{
    // The target handles the paste keystroke at once (it answers the pings) but reads the
    // clipboard only after the offer has run out, as a web page that takes no paste never
    // does: the user's clipboard is back by then, and that is what the late read gets. The
    // translation is not lost: the result window shows it, leaving the keyboard in the target.
    // A program that has handled the keystroke is not kept waiting for the long bound of one
    // that has not: its result window shows within a few seconds of the keystroke.
    constexpr auto kShownWithin = std::chrono::milliseconds(3000);
    const auto readMs = kShownWithin + std::chrono::milliseconds(1500);
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(qint64(readMs.count()))));
    const auto ordinary = qScopeGuard([this] { m_target->command("paste-reads 1 0 0"); });
    FakeClipboardHistory history;
    QVERIFY(history.start());

    QVERIFY(selectInTarget(QStringLiteral("Nobody reads")));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The paste keystroke, as the target reports it.
    QVERIFY(m_target->waitFor("key V ctrl"));
    QElapsedTimer sinceKeystroke;
    sinceKeystroke.start();
    // The outcome: the result window, or the end of the run without one.
    QTRY_VERIFY_WITH_TIMEOUT(m_resultWindows > results || m_runsEnded > ended, kRunMs);
    const qint64 outcomeMs = sinceKeystroke.elapsed();
    QVERIFY2(m_resultWindows == results + 1 && outcomeMs <= kShownWithin.count(),
             qPrintable(QStringLiteral("%1 result window(s) %2 ms after the keystroke")
                            .arg(m_resultWindows - results)
                            .arg(outcomeMs)));
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Not pasted · EN-US-DE"));
    QCOMPARE(m_resultWindows, results + 1);
    QCOMPARE(m_lastResultTranslation, QStringLiteral("Hallo Welt [12]"));
    const QString report = TranslationTrace::shared().report();
    // It had handled the keystroke: its read was waited for a short while, not the long bound.
    QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · not taken"))
                 && report.contains(QString::fromUtf8("not pasted · not taken"))
                 && report.contains(QStringLiteral("program handled Cmd+V")),
             qPrintable(report));
    checkClipboardIsTheUsers();

    // The target's late read.
    QByteArray reads;
    QVERIFY(m_target->waitFor("pasted", &reads));
    QCOMPARE(reads, "pasted " + QByteArray("users clipboard").toHex());
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("users clipboard"), kWaitMs);
    // The result window is still there, and the keyboard still in the target.
    VelarixKeyablePanel *panel = resultPanel();
    QVERIFY(panel);
    QVERIFY(m_target->waitForKeyboard());
    QVERIFY(!panel->isActiveWindow());
    checkClipboardIsTheUsers();
    // The history saw the translation offered, then the user's clipboard back.
    QList<QByteArray> seen;
    QVERIFY2(QTest::qWaitFor([&] { return !(seen = history.seen()).isEmpty() && seen.last() == "users clipboard"; },
                             kWaitMs),
             seen.join(", "));
    QVERIFY2(seen.contains("Hallo Welt [12]"), seen.join(", "));
}

void ShellX11Test::hotKeyPasteReadThroughAnotherConnectionOfTheTarget_data()
{
    // When a clipboard history (another program) reads the paste offer: as it appears, or
    // just after the keystroke; how late the target reads the paste.
    QTest::addColumn<bool>("historyAfterKeystroke");
    QTest::addColumn<int>("lateMs");
    for (int late : {0, 400}) {
        QTest::addRow("history reads the offer at once, paste read %d ms late", late) << false << late;
        QTest::addRow("history reads just after the keystroke, paste read %d ms late", late) << true << late;
    }
}

void ShellX11Test::hotKeyPasteReadThroughAnotherConnectionOfTheTarget()
{
    QFETCH(bool, historyAfterKeystroke);
    QFETCH(int, lateMs);
    // The target reads the paste through an X connection of its own, not its window's, as a
    // program with a toolkit of its own does: its reads take the paste all the same, and the
    // user's clipboard comes back once it has read; the history's reads still do not count.
    FakeClipboardHistory history(historyAfterKeystroke ? FakeClipboardHistory::Reads::whenTold
                                                       : FakeClipboardHistory::Reads::everyNewContent);
    QVERIFY(history.start());
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(lateMs)));
    QVERIFY(m_target->command("paste-through own"));
    QCOMPARE(m_target->count("failed paste-through"), 0);
    const auto ordinary = qScopeGuard([this] {
        m_target->command("paste-reads 1 0 0");
        m_target->command("paste-through qt");
    });
    // The shipped timings.
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep step) {
        if (historyAfterKeystroke && step == PasteStep::pasted)
            history.readNow();
    };
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([&] { m_delegate->setSelectionTimings({}); });

    QVERIFY(selectInTarget(QStringLiteral("Read it aside")));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QByteArray reads;
    QVERIFY(m_target->waitFor("pasted", &reads));
    const QByteArray translation("Hallo Welt [13]");
    QCOMPARE(reads, "pasted " + translation.toHex());
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QString::fromUtf8(translation), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    QList<QByteArray> seen;
    QVERIFY2(QTest::qWaitFor([&] { return (seen = history.seen()).contains(translation); }, kWaitMs), seen.join(", "));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyPasteIsCheckedWhereNothingSaysTheFieldTakesIt_data()
{
    // The program of the selection is not on the accessibility bus (unless the row says so):
    // nothing tells whether its field takes a paste. Once it has read the paste, Velarix copies
    // the selection again: the selected text back means the paste replaced nothing.
    QTest::addColumn<PasteCheckRow>("row");
    const QString still = QString::fromUtf8("paste check · selection still there");
    const QString other = QString::fromUtf8("paste check · other text copied");
    const QString nothing = QString::fromUtf8("paste check · nothing copied");
    const QString busy = QString::fromUtf8("paste check skipped · program busy");
    const QString moved = QString::fromUtf8("paste check skipped · focus moved");
    QTest::newRow("reads the paste, takes nothing in")
        << PasteCheckRow{.takesItIn = false, .outcome = PasteOutcome::notPasted, .checks = {still}};
    QTest::newRow("takes the paste in") << PasteCheckRow{.checks = {nothing}};
    QTest::newRow("takes it in, Ctrl+C copies the whole line") << PasteCheckRow{.copiesLine = true, .checks = {other}};
    QTest::newRow("reads through a connection of its own, takes it in")
        << PasteCheckRow{.readsThrough = "own", .checks = {nothing}};
    QTest::newRow("reads through a connection of its own 400 ms late, takes it in")
        << PasteCheckRow{.readsThrough = "own", .readLateMs = 400, .checks = {nothing}};
    QTest::newRow("reads through a connection of its own 400 ms late, copies the whole line")
        << PasteCheckRow{.readsThrough = "own", .readLateMs = 400, .copiesLine = true, .checks = {other}};
    QTest::newRow("reads through a connection of its own, takes nothing in")
        << PasteCheckRow{.readsThrough = "own", .takesItIn = false, .outcome = PasteOutcome::notPasted, .checks = {still}};
    // The check's copy is waited for until the program has answered two pings after the
    // keystroke, and a little more. A copy of the selection that comes later cannot tell the
    // outcome any more, but it is taken back from the clipboard.
    QTest::newRow("takes nothing in, copies 60 ms after the check's keystroke")
        << PasteCheckRow{.takesItIn = false, .checkCopyMs = 60, .outcome = PasteOutcome::notPasted, .checks = {still}};
    QTest::newRow("takes nothing in, copies 400 ms after the check's keystroke")
        << PasteCheckRow{.takesItIn = false, .checkCopyMs = 400, .outcome = PasteOutcome::either,
                         .checks = {still, nothing}};
    QTest::newRow("takes nothing in, copies 1200 ms after the check's keystroke")
        << PasteCheckRow{.takesItIn = false, .checkCopyMs = 1200, .checks = {nothing}};
    // The program's answer to the read of its copy comes while its answers to pings go on.
    QTest::newRow("takes it in, copies the whole line, its clipboard owner answering 60 ms late")
        << PasteCheckRow{.copiesLine = true, .ownerAnswerMs = 60, .checks = {other}};
    QTest::newRow("takes nothing in, its clipboard owner answering 60 ms late")
        << PasteCheckRow{.takesItIn = false, .ownerAnswerMs = 60, .outcome = PasteOutcome::notPasted, .checks = {still}};
    // A program busy once it took the paste is waited for before the check's keystroke, and
    // not sent one at all when it stays busy.
    QTest::newRow("busy 600 ms after reading the paste, takes nothing in")
        << PasteCheckRow{.takesItIn = false, .busyAfterMs = 600, .outcome = PasteOutcome::notPasted, .checks = {still}};
    QTest::newRow("busy 4 s after taking it in, Ctrl+C copies the whole line")
        << PasteCheckRow{.copiesLine = true, .busyAfterMs = 4000, .outcome = PasteOutcome::unconfirmed, .checks = {busy}};
    // The user turns to another program: the check's keystroke never goes there, and the
    // translation shows.
    QTest::newRow("the user turns away just after the paste keystroke")
        << PasteCheckRow{.copiesLine = true, .turnAway = int(PasteStep::pasted), .outcome = PasteOutcome::unconfirmed,
                         .checks = {moved}};
    QTest::newRow("the user turns away as the check's keystroke is about to go out")
        << PasteCheckRow{.copiesLine = true, .turnAway = int(PasteStep::checkReady),
                         .outcome = PasteOutcome::unconfirmed, .checks = {moved}};
    QTest::newRow("the user turns away just after the check's keystroke")
        << PasteCheckRow{.copiesLine = true, .turnAway = int(PasteStep::checkCopyPosted), .checks = {other, nothing}};
    // Nothing to check: the translation is the selected text, or the field says it is editable.
    QTest::newRow("the translation is the selected text, taken in or not")
        << PasteCheckRow{.takesItIn = false, .selection = QStringLiteral("Hallo Welt [15]")};
    QTest::newRow("a field editable on the accessibility bus") << PasteCheckRow{.accessible = true};
}

void ShellX11Test::hotKeyPasteIsCheckedWhereNothingSaysTheFieldTakesIt()
{
    QFETCH(PasteCheckRow, row);
    const QString translation = QStringLiteral("Hallo Welt [%1]").arg(row.selection.size());
    const QString still = QString::fromUtf8("paste check · selection still there");
    // The program of the selection: the target, or one on the accessibility bus.
    TargetApp accessible;
    TargetApp *program = m_target.get();
    if (row.accessible) {
        QVERIFY2(m_accessibilityBus, "the accessibility bus (at-spi2-core) is not running");
        QVERIFY(accessible.start(QStringLiteral("velarix-accessible"), true));
        program = &accessible;
    }
    // Another program the user may turn to; its Ctrl+C copies its line too.
    TargetApp other;
    if (row.turnAway >= 0) {
        QVERIFY(other.start(QStringLiteral("velarix-other")));
        QVERIFY(other.command("set-text " + QByteArray("Notes").toHex()) && other.command("copy-line on"));
    }
    QVERIFY(program->command("paste-through " + row.readsThrough));
    QCOMPARE(program->count("failed paste-through"), 0);
    QVERIFY(program->command("paste-reads 1 0 " + QByteArray::number(row.readLateMs)));
    QVERIFY(program->command(row.takesItIn ? "paste-inserts on" : "paste-inserts off"));
    QVERIFY(program->command(row.copiesLine ? "copy-line on" : "copy-line off"));
    // The selection's copy is answered at once; the check's (the second) as the row says.
    QVERIFY(program->command("copy-delay " + QByteArray::number(row.checkCopyMs) + " 2"));
    QVERIFY(program->command("paste-busy-after " + QByteArray::number(row.busyAfterMs)));
    if (row.ownerAnswerMs >= 0) {
        QVERIFY(program->command("copy-owner own " + QByteArray::number(row.ownerAnswerMs)));
        QCOMPARE(program->count("failed copy-owner"), 0);
    }
    const auto ordinary = qScopeGuard([program] {
        for (const QByteArray &line : {QByteArray("paste-through qt"), QByteArray("paste-reads 1 0 0"),
                                       QByteArray("paste-inserts on"), QByteArray("copy-line off"),
                                       QByteArray("copy-delay 0"), QByteArray("paste-busy-after 0"),
                                       QByteArray("copy-owner qt")})
            program->command(line);
    });
    bool turned = false;
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep step) {
        if (int(step) != row.turnAway || std::exchange(turned, true))
            return;
        // Right after the check's keystroke the user's turn is under way as the road goes on;
        // before it, the user has the other program by the time the road goes on.
        if (step == PasteStep::checkCopyPosted)
            other.send("focus edit");
        else
            turned = other.command("focus edit") && other.waitForKeyboard();
    };
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([this] { m_delegate->setSelectionTimings({}); });

    QVERIFY(selectInTarget(row.selection, program));
    if (row.accessible) {
        // Velarix sees the field say it is editable.
        FocusProbe &probe = *m_delegate->platform().focusProbe;
        QTRY_VERIFY_WITH_TIMEOUT(ask(probe).value_or(FocusedElement{}).editable == std::optional<bool>(true), kWaitMs);
    }
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    const int copyKeys = program->count("key C ctrl");
    const int copies = program->count("copied");
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    const QString report = TranslationTrace::shared().report();
    const auto explain = qScopeGuard([&report] {
        if (QTest::currentTestFailed())
            qWarning("the press's trace:\n%s", qPrintable(report));
    });
    QCOMPARE(turned, row.turnAway >= 0);
    // The program read the translation.
    QByteArray reads;
    QVERIFY(program->waitFor("pasted", &reads));
    QCOMPARE(reads, "pasted " + translation.toUtf8().toHex());
    // Where the row's timing lies on the edge, the trace says which side it fell on.
    const bool pasted = row.outcome == PasteOutcome::either ? !report.contains(still)
                                                            : row.outcome == PasteOutcome::pasted;
    if (row.outcome == PasteOutcome::unconfirmed) {
        // The translation shows in the result window, which leaves the keyboard where it was.
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Translated · EN-US-DE"));
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_lastResultTranslation, translation);
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(!panel->isActiveWindow());
        QVERIFY(report.contains(QStringLiteral("paste unconfirmed")));
    } else if (pasted) {
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
        QCOMPARE(m_resultWindows, results);
        QVERIFY(!resultPanel());
    } else {
        // The translation shows in the result window, which leaves the keyboard and the
        // selection where they were.
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Not pasted · EN-US-DE"));
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_lastResultTranslation, translation);
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(program->waitForKeyboard(row.selection));
        QVERIFY(!panel->isActiveWindow());
        QVERIFY(report.contains(QString::fromUtf8("not pasted · selection unchanged")));
    }
    // The keys that reached the program, once it has taken up everything (a busy one once it
    // is done): the selection's copy, and the check's where it was made.
    const bool checkCopied = !row.checks.isEmpty() && !row.checks.first().startsWith(QStringLiteral("paste check skipped"));
    QVERIFY(program->sync());
    QCOMPARE(program->count("key C ctrl") - copyKeys, checkCopied ? 2 : 1);
    QCOMPARE(program->settledText(), row.takesItIn ? translation : row.selection);
    if (row.turnAway >= 0) {
        // No key went to the program the user turned to.
        QVERIFY(other.waitForKeyboard());
        QVERIFY(other.sync());
        QCOMPARE(other.count("key "), 0);
        QCOMPARE(other.count("copied"), 0);
    }
    if (report.contains(QString::fromUtf8("paste check · nothing copied")) && row.checkCopyMs > 0) {
        // The check's copy came after the check had ended: the user's clipboard goes back over it.
        QTRY_VERIFY_WITH_TIMEOUT(program->count("copied") >= copies + 2, kWaitMs);
        QList<QByteArray> formats;
        QTRY_VERIFY2_WITH_TIMEOUT(userClipboardIsBack(formats), formats.join(", "), kWaitMs);
    }
    checkClipboardIsTheUsers();
    // What the trace says of the check.
    if (row.checks.isEmpty())
        QVERIFY(!report.contains(QStringLiteral("paste check")));
    else
        QVERIFY(std::any_of(row.checks.cbegin(), row.checks.cend(), [&](const QString &mark) { return report.contains(mark); }));
}

namespace {

// What the user does while the paste of a program that nothing says is editable goes on.
struct UserCopyRow {
    PasteStep step = PasteStep::pasted;
    bool copies = true;       // presses keys and copies a word of their own; else only presses a key
    bool takesItIn = false;   // the program inserts the paste; else it reads it and keeps its selection
    bool pasteRead = true;    // the program reads the paste at all
    bool notPasted = false;   // the status says "Not pasted"; else "Translated" (unconfirmed)
    int copyKeys = 1;         // Ctrl+C the program gets: the selection's, and the check's
    int checkCopyMs = 0;      // the program answers the check's Ctrl+C this late
    QString mark;             // in the trace
};

} // namespace

Q_DECLARE_METATYPE(UserCopyRow)

void ShellX11Test::hotKeyPasteKeepsTheUsersOwnCopy_data()
{
    // The user presses keys through the X server and another client takes the clipboard (their
    // copy) at a step of the road. Their copy is what the clipboard holds at the end, and the
    // translation shows in the result window, without the keyboard, wherever the check cannot
    // tell whether it landed.
    QTest::addColumn<UserCopyRow>("row");
    const QString changed = QString::fromUtf8("paste check skipped · clipboard changed");
    QTest::newRow("copies before the paste keystroke")
        << UserCopyRow{.step = PasteStep::offered, .pasteRead = false, .notPasted = true,
                       .mark = QString::fromUtf8("not pasted · clipboard changed before paste")};
    QTest::newRow("copies after the paste keystroke, the paste not taken in")
        << UserCopyRow{.step = PasteStep::pasted, .mark = changed};
    QTest::newRow("copies after the paste keystroke, the paste taken in")
        << UserCopyRow{.step = PasteStep::pasted, .takesItIn = true, .mark = changed};
    QTest::newRow("presses a key after the paste keystroke, the paste not taken in")
        << UserCopyRow{.step = PasteStep::pasted, .copies = false,
                       .mark = QString::fromUtf8("paste check skipped · user acted")};
    QTest::newRow("copies during the check's wait, the paste taken in")
        << UserCopyRow{.step = PasteStep::checkCopyPosted, .takesItIn = true, .copyKeys = 2,
                       .mark = QString::fromUtf8("paste check · the user copied")};
    // The program's answer to the check's Ctrl+C comes after the user's copy (and after the
    // press's end): it does not stay.
    QTest::newRow("copies during the check's wait, the program copying 1500 ms late")
        << UserCopyRow{.step = PasteStep::checkCopyPosted, .copyKeys = 2, .checkCopyMs = 1500,
                       .mark = QString::fromUtf8("paste check · the user copied")};
    QTest::newRow("copies after the check, the paste not taken in")
        << UserCopyRow{.step = PasteStep::checked, .notPasted = true, .copyKeys = 2,
                       .mark = QString::fromUtf8("paste check · selection still there")};
}

void ShellX11Test::hotKeyPasteKeepsTheUsersOwnCopy()
{
    QFETCH(UserCopyRow, row);
    const QString selection = QStringLiteral("Check me");
    const QString translation = QStringLiteral("Hallo Welt [%1]").arg(selection.size());
    const QByteArray word("a word of the user's");
    TargetApp *program = m_target.get();
    QVERIFY(program->command(row.takesItIn ? "paste-inserts on" : "paste-inserts off"));
    QVERIFY(program->command("copy-delay " + QByteArray::number(row.checkCopyMs) + " 2"));
    const auto ordinary = qScopeGuard([program] {
        program->command("paste-inserts on");
        program->command("copy-delay 0");
    });
    // The user's copy: another client takes the clipboard once their keys have gone out.
    FakeSelectionOwner usersCopy({{"UTF8_STRING", "UTF8_STRING", word}});
    bool acted = false;
    SelectionTimings timings;
    timings.pasteStepReached = [&](PasteStep step) {
        if (step != row.step || std::exchange(acted, true))
            return;
        acted = xdotool({QStringLiteral("key"), QStringLiteral("shift")}) && (!row.copies || usersCopy.takeOwnership());
    };
    m_delegate->setSelectionTimings(timings);
    const auto restore = qScopeGuard([this] { m_delegate->setSelectionTimings({}); });

    QVERIFY(selectInTarget(selection, program));
    const int results = m_resultWindows;
    const int ended = m_runsEnded;
    const int copyKeys = program->count("key C ctrl");
    const int reads = program->count("pasted");
    const int copies = program->count("copied");
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    const QString report = TranslationTrace::shared().report();
    const auto explain = qScopeGuard([&report] {
        if (QTest::currentTestFailed())
            qWarning("the press's trace:\n%s", qPrintable(report));
    });
    QVERIFY(acted);
    QVERIFY2(report.contains(row.mark), qPrintable(row.mark));
    // The translation shows in the result window, which leaves the keyboard where it was.
    QCOMPARE(m_delegate->model()->status(),
             row.notPasted ? QStringLiteral("Not pasted · EN-US-DE") : QStringLiteral("Translated · EN-US-DE"));
    QCOMPARE(m_resultWindows, results + 1);
    QCOMPARE(m_lastResultTranslation, translation);
    VelarixKeyablePanel *panel = resultPanel();
    QVERIFY(panel);
    QVERIFY(!panel->isActiveWindow());
    QVERIFY(program->sync());
    QCOMPARE(program->count("pasted") - reads, row.pasteRead ? 1 : 0);
    QCOMPARE(program->count("key C ctrl") - copyKeys, row.copyKeys);
    QCOMPARE(program->settledText(), row.takesItIn ? translation : selection);
    // The user's copy is on the clipboard (once the program's late copy has come and gone);
    // else, their clipboard from before.
    if (row.checkCopyMs > 0)
        QTRY_VERIFY_WITH_TIMEOUT(program->count("copied") >= copies + 2, kWaitMs);
    if (row.copies) {
        QList<QByteArray> formats;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (formats = program->sync() ? program->clipboardDump() : QList<QByteArray>()).contains("text/plain " + word.toHex()),
            formats.join(", "), kWaitMs);
    } else {
        checkClipboardIsTheUsers();
    }
}

void ShellX11Test::executableTranslatesWithItsOwnSettingsAndKeyring()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    for (const QString &dir : {config, data, runtime})
        QVERIFY(QDir().mkpath(dir));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("VELARIX_PLATFORM"));

    // A keyring of the session's own, unlocked with an empty password.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty(),
             "gnome-keyring-daemon is not installed (scripts/deps.sh installs gnome-keyring)");
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '\\n' | exec gnome-keyring-daemon "
                                                                              "--foreground --unlock --components=secrets")});
    QVERIFY(keyring.waitForStarted(kWaitMs));
    const auto keyringUp = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
            .value();
    };
    QTRY_VERIFY_WITH_TIMEOUT(keyringUp(), kWaitMs);

    // The settings file and the API key, as the settings window would have left them.
    IniKeyValueStore defaults(config + QStringLiteral("/app.quorbel.velarix/settings.ini"));
    QtKeychainSecretStore secrets;
    QVERIFY(KeychainStore(defaults, secrets).save(QStringLiteral("sk-exec-key"), apiKeyAccount(AIProvider::chatGPT)));
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    pair.hotKey = KeyChord{5, KeyChord::control | KeyChord::option};  // ⌃⌥G
    defaults.setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    defaults.setData(QString::fromLatin1(SettingsKey::pairs), encodeLanguagePairs({pair}));
    defaults.setBool(QString::fromLatin1(SettingsKey::autoReplace), true);
    defaults.setBool(QString::fromLatin1(SettingsKey::doubleHotKeyWindow), false);
    defaults.setBool(QString::fromLatin1(SettingsKey::optionRightClickMenu), false);
    defaults.setBool(QString::fromLatin1(SettingsKey::hasSeenOnboarding), true);
    defaults.setString(QString::fromLatin1(SettingsKey::cloudflareWorkerURL), m_server->baseUrl().toString());
    defaults.sync();

    QProcess velarix;
    QProcessEnvironment appEnvironment = environment;
    appEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    appEnvironment.insert(QStringLiteral("VELARIX_ENDPOINT_OPENAI"), m_server->baseUrl().toString());
    appEnvironment.insert(QStringLiteral("QT_LOGGING_RULES"),
                          QStringLiteral("app.quorbel.velarix.platform.debug=true;app.quorbel.velarix.trace.debug=true"));
    velarix.setProcessEnvironment(appEnvironment);
    ProcessLog log(velarix);
    velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {});
    QVERIFY(velarix.waitForStarted(kWaitMs));
    // Ready once it says its hot key is grabbed. (Probing the chord with a grab of our own
    // could take it first and leave Velarix without it.)
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("hot key 5 1800 grabbed"), kWaitMs);

    QVERIFY(selectInTarget(QStringLiteral("Executable")));
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+g")}));
    // The other process's paste is over once its trace says what became of the clipboard
    // (after the paste was read, or the offer's bound).
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("pasteboard restored") || log.contains("pasteboard kept"), kRunMs);
    QCOMPARE(m_target->settledText(), QStringLiteral("Hallo Welt [10]"));
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer sk-exec-key"));
    checkClipboardIsTheUsers();

    velarix.terminate();
    if (!velarix.waitForFinished(5000))
        velarix.kill();
    keyring.terminate();
    if (!keyring.waitForFinished(5000))
        keyring.kill();
}

void ShellX11Test::hotKeyWithAHugeAnswerKeepsTheSelection()
{
    // The provider answers with 400 MB that would pass for a translation's opening.
    constexpr qint64 kAnswerBytes = qint64(400) * 1024 * 1024;
    const QByteArray opening = R"({"choices":[{"message":{"content":")";
    const QByteArray filler(64 * 1024, 'a');
    FakeResponse huge = FakeResponse::generated(kAnswerBytes, [&](qint64 offset) {
        return offset >= kAnswerBytes ? QByteArray() : offset == 0 ? opening : filler;
    });
    huge.streamSize = -1; // no length announced: only reading tells
    FakeHttpServer provider;
    provider.setHandler([&](const RecordedRequest &) { return std::optional(huge); });
    qputenv("VELARIX_ENDPOINT_OPENAI", provider.baseUrl().toString().toUtf8());
    const auto restore = qScopeGuard(
        [this] { qputenv("VELARIX_ENDPOINT_OPENAI", m_server->baseUrl().toString().toUtf8()); });

    QVERIFY(selectInTarget(QStringLiteral("Good morning")));
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QVERIFY(runEndsAfter(ended));
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Error"));
    QCOMPARE(m_delegate->model()->lastError(),
             std::optional(QStringLiteral("The answer from ChatGPT was far too large and was not read.")));
    QCOMPARE(provider.requestCount(), 1);
    // Nothing was pasted: the selection is as the user left it, and so is the clipboard.
    checkClipboardIsTheUsers();
    QCOMPARE(m_target->settledText(), QStringLiteral("Good morning"));
}

void ShellX11Test::terminalsGetNoKeystroke_data()
{
    QTest::addColumn<QString>("program");    // a real terminal, or empty: a stand-in window
    QTest::addColumn<QStringList>("windowClass");  // instance, class
    QTest::addColumn<bool>("copyChord");     // Control+Shift+C copies in it (else: no copy keystroke)
    QTest::addColumn<bool>("selected");      // the user selected text in it
    QTest::addColumn<QStringList>("arguments");  // the real terminal's own, before its program
    QTest::addColumn<QString>("startedAs");  // a link of this name the real terminal is started through
    // The terminals the suite runs, each hosting a program that records every byte and signal.
    QTest::newRow("xterm") << QStringLiteral("xterm") << QStringList{"xterm", "XTerm"} << false << true << QStringList()
                           << QString();
    QTest::newRow("uxterm") << QStringLiteral("uxterm") << QStringList{"xterm", "UXTerm"} << false << true
                            << QStringList() << QString();
    QTest::newRow("urxvt") << QStringLiteral("urxvt") << QStringList{"urxvt", "URxvt"} << false << true << QStringList()
                           << QString();
    QTest::newRow("st") << QStringLiteral("stterm") << QStringList{"st-256color", "st-256color"} << true << true
                        << QStringList() << QString();
    // Nothing selected in the terminal; another program holds the primary selection.
    QTest::newRow("xterm, nothing selected") << QStringLiteral("xterm") << QStringList{"xterm", "XTerm"} << false << false
                                             << QStringList() << QString();
    // Started under a class of the user's choosing, as drop-down and scratchpad set-ups start
    // terminals: known by the program that made the window (urxvt keeps its class).
    const QStringList scratchpad{"scratchpad", "Scratchpad"};
    QTest::newRow("xterm under another class")
        << QStringLiteral("xterm") << scratchpad << false << true
        << QStringList{"-name", "scratchpad", "-class", "Scratchpad"} << QString();
    QTest::newRow("xterm under another class, through a link of another name")
        << QStringLiteral("xterm") << scratchpad << false << true
        << QStringList{"-name", "scratchpad", "-class", "Scratchpad"} << QStringLiteral("dropdown-terminal-emulator");
    QTest::newRow("xterm under another class, nothing selected")
        << QStringLiteral("xterm") << scratchpad << false << false
        << QStringList{"-name", "scratchpad", "-class", "Scratchpad"} << QString();
    QTest::newRow("st under another class") << QStringLiteral("stterm") << scratchpad << true << true
                                            << QStringList{"-n", "scratchpad", "-c", "Scratchpad"} << QString();
    QTest::newRow("urxvt under another name") << QStringLiteral("urxvt") << QStringList{"scratchpad", "URxvt"} << false
                                              << true << QStringList{"-name", "scratchpad"} << QString();
    // Stand-ins with the classes of the others.
    const QList<QStringList> copyChordClasses{
        {"kitty", "kitty"},           {"Alacritty", "Alacritty"},         {"lxterminal", "Lxterminal"},
        {"xfce4-terminal", "Xfce4-terminal"}, {"konsole", "konsole"},    {"gnome-terminal-server", "Gnome-terminal"},
        {"tilix", "Tilix"},           {"terminator", "Terminator"},       {"qterminal", "qterminal"},
        {"mate-terminal", "Mate-terminal"}, {"sakura", "Sakura"},     {"guake", "Guake"},
        {"tilda", "Tilda"},           {"kgx", "kgx"},                     {"cool-retro-term", "cool-retro-term"},
    };
    for (const QStringList &windowClass : copyChordClasses)
        QTest::addRow("%s stand-in", qPrintable(windowClass.at(0)))
            << QString() << windowClass << true << true << QStringList() << QString();
    for (const QStringList &windowClass : QList<QStringList>{{"rxvt-unicode", "URxvt"}, {"main", "terminology"}, {"Eterm", "Eterm"}})
        QTest::addRow("%s stand-in", qPrintable(windowClass.at(1)))
            << QString() << windowClass << false << true << QStringList() << QString();
}

void ShellX11Test::terminalsGetNoKeystroke()
{
    QFETCH(QString, program);
    QFETCH(QStringList, windowClass);
    QFETCH(bool, copyChord);
    QFETCH(bool, selected);
    QFETCH(QStringList, arguments);
    QFETCH(QString, startedAs);
    // The user's clipboard, and a selection of theirs in another program (on the primary
    // selection).
    QVERIFY(selectInTarget(QStringLiteral("Elsewhere")));
    QVERIFY(m_target->command("primary"));
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    const int results = m_resultWindows;

    QString words;
    QString window;  // the real terminal's
    std::unique_ptr<QProcess> terminal;
    std::unique_ptr<TargetApp> standIn;
    QTemporaryDir logDir;
    QVERIFY(logDir.isValid());
    const QString logPath = logDir.filePath(QStringLiteral("terminal.log"));
    const auto logLines = [&logPath] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? log.readAll().split('\n') : QList<QByteArray>();
    };
    if (!program.isEmpty()) {
        QString executable = QStandardPaths::findExecutable(program);
        QVERIFY2(!executable.isEmpty(),
                 qPrintable(program + QStringLiteral(" is not installed (scripts/deps.sh installs it)")));
        if (!startedAs.isEmpty()) {
            const QString link = logDir.filePath(startedAs);
            QVERIFY(QFile::link(executable, link));
            executable = link;
        }
        words = QStringLiteral("Terminalwords");
        terminal = std::make_unique<QProcess>();
        terminal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // st names the geometry option otherwise.
        const QString geometry = program == QLatin1String("stterm") ? QStringLiteral("-g") : QStringLiteral("-geometry");
        terminal->start(executable, QStringList{geometry, QStringLiteral("60x8+620+450")} + arguments
                                        + QStringList{QStringLiteral("-e"), QStringLiteral("python3"),
                                                      QStringLiteral(VELARIX_TERMINAL_RECORDER), logPath, words});
        QVERIFY(terminal->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains("ready"), kWaitMs);
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--classname"), windowClass.at(0)});
        QVERIFY(search.waitForFinished(kWaitMs));
        window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        QVERIFY(!window.isEmpty());
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
        if (selected) {
            // The user double-clicks the word.
            QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("30"),
                             QStringLiteral("7"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                             QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
            // A terminal may take the line's end with the word; the run trims it.
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(QClipboard::Selection).trimmed(), words, kWaitMs);
        }
    } else {
        words = QStringLiteral("Stand-in words");
        standIn = std::make_unique<TargetApp>();
        QVERIFY(standIn->start(windowClass.at(0), false, windowClass.at(1)));
        QVERIFY(standIn->command("focus edit") && standIn->command("set-text " + words.toUtf8().toHex())
                && standIn->command("select-all") && standIn->command("primary"));
        QVERIFY(standIn->waitForKeyboard(words));
    }

    // The run is over once Velarix, made busy by the press, is idle again (a new trace may read
    // as the last one did, to the millisecond).
    const int ended = m_runsEnded;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The run bounds its own reads and request; a loaded machine may take their whole length.
    QVERIFY(runEndsAfter(ended));
    const QString report = TranslationTrace::shared().report();
    if (selected) {
        // The translation shows in the result window; nothing is pasted.
        QCOMPARE(m_resultWindows, results + 1);
        QCOMPARE(m_lastResultTranslation, QStringLiteral("Hallo Welt [%1]").arg(words.size()));
        QVERIFY2(!report.contains(QStringLiteral("Cmd+V posted")), qPrintable(report));
    } else {
        // Another program's selection is not the terminal's.
        QCOMPARE(m_delegate->model()->lastError(), std::optional<QString>(QStringLiteral("No text selected.")));
        QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests);
        QCOMPARE(m_resultWindows, results);
    }

    // Nothing reached the terminal's program before a key the user types now, once they closed
    // the result window and are back in the terminal. The result window takes the keyboard once
    // it is on screen (the user had not left the terminal): it has it before they go back, or it
    // would take it from them again.
    if (selected) {
        VelarixKeyablePanel *panel = resultPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel, kWaitMs));
    }
    closeResultWindowAfterKeys();
    if (terminal) {
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("z")}));
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains("bytes 7a"), kWaitMs);
        QList<QByteArray> lines = logLines();
        lines.removeAll(QByteArray());
        QCOMPARE(lines, (QList<QByteArray>{"ready", "bytes 7a"}));
        terminal->terminate();
        if (!terminal->waitForFinished(5000))
            terminal->kill();
    } else {
        QVERIFY(standIn->command("focus edit") && standIn->waitForKeyboard());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
        QVERIFY(standIn->waitFor("key F9 none"));
        // Only a terminal's own copy chord, which it never hands to its program, came before
        // (every key line so far, those the commands above read past included).
        QCOMPARE(standIn->count("key "), copyChord ? 2 : 1);
        QCOMPARE(standIn->count("key C ctrl+shift"), copyChord ? 1 : 0);
        QCOMPARE(standIn->lastText(), words);
    }
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyOverALayoutWithoutLatinLetters_data()
{
    QTest::addColumn<QString>("layouts");  // as setxkbmap takes them; the first is active
    QTest::addColumn<bool>("copies");
    // No layout has the letter C: the copy keystroke cannot be made.
    QTest::newRow("Russian alone") << QStringLiteral("ru") << false;
    // The Latin letters of the second layout make the keystroke while the first is active.
    QTest::newRow("Russian, then English") << QStringLiteral("ru,us") << true;
}

void ShellX11Test::hotKeyOverALayoutWithoutLatinLetters()
{
    QFETCH(QString, layouts);
    QFETCH(bool, copies);
    const QString selection = QStringLiteral("Hello world");
    {
        m_realAlerts = true;
        const auto restore = qScopeGuard([this] {
            if (QPointer<QMessageBox> alert = shownAlert()) {
                alert->reject();
                QVERIFY(QTest::qWaitFor([&] { return !alert; }, kWaitMs));
            }
            QVERIFY(QTest::qWaitFor([this] { return !m_delegate->model()->isBusy(); }, kWaitMs));
            m_realAlerts = false;
            QVERIFY2(setKeyboardLayout(QStringLiteral("us")), "setxkbmap failed (scripts/deps.sh installs x11-xkb-utils)");
        });
        QVERIFY(selectInTarget(selection));
        QVERIFY2(setKeyboardLayout(layouts), "setxkbmap failed (scripts/deps.sh installs x11-xkb-utils)");
        const Window owner = clipboardOwner();
        QVERIFY(owner != None);
        const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
        // The user presses the hot key where the layout has put its letter (Control+Alt+T's key).
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+Cyrillic_ie")}));
        if (copies) {
            QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [11]"), kRunMs);
            QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
            QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
        } else {
            // The alert says why nothing was copied, and nothing else was done: nothing was
            // asked, the selection is as it was and the clipboard was never taken from its owner.
            QTRY_VERIFY_WITH_TIMEOUT(shownAlert(), kRunMs);
            QCOMPARE(shownAlert()->informativeText(),
                     QStringLiteral("The keyboard layout has no key for the copy keystroke. Add a layout with Latin "
                                    "letters, such as English (US), and try again."));
            QCOMPARE(m_delegate->model()->status(), QStringLiteral("Error"));
            QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests);
            QCOMPARE(m_target->lastText(), selection);
            QCOMPARE(clipboardOwner(), owner);
            const QString report = TranslationTrace::shared().report();
            QVERIFY2(report.contains(QStringLiteral("no key for Cmd+C")), qPrintable(report));
            // The user answers the alert with its button.
            AccessibilityBridge::settleKeys();
            const QList<QAbstractButton *> buttons = shownAlert()->buttons();
            QCOMPARE(buttons.size(), 1);  // "OK"
            QVERIFY(clickAt(buttons.first(), buttons.first()->rect().center()));
            QTRY_VERIFY_WITH_TIMEOUT(!shownAlert(), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
        }
        checkClipboardIsTheUsers();
    }

    // With a Latin layout back, a press translates again.
    QVERIFY(selectInTarget(selection));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [11]"), kRunMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::hotKeyNeverCopiesWhereTheFocusWentDuringTheBackup_data()
{
    // The request of the clipboard's backup that its owner (another program, busy) holds while
    // the user turns to another program: 1 the list of its formats, 2 the data of the first,
    // 3 that of the last (the read's end).
    QTest::addColumn<int>("heldRequest");
    QTest::addColumn<bool>("comesBack");  // the user is back where the press was before the read ends
    QTest::newRow("turns away while the owner lists its formats") << 1 << false;
    QTest::newRow("turns away while the owner hands over its data") << 2 << false;
    QTest::newRow("turns away while the owner hands over its last format") << 3 << false;
    QTest::newRow("turns away and back while the owner lists its formats") << 1 << true;
}

void ShellX11Test::hotKeyNeverCopiesWhereTheFocusWentDuringTheBackup()
{
    QFETCH(int, heldRequest);
    QFETCH(bool, comesBack);
    // Another program with a selection of its own: a copy keystroke there would copy it.
    TargetApp other;
    QVERIFY(other.start(QStringLiteral("velarix-other")));
    QVERIFY(other.command("set-text " + QByteArray("Notes: ").toHex()) && other.command("focus edit")
            && other.command("select-all") && other.waitForKeyboard(QStringLiteral("Notes: ")));
    const auto windowOf = [](TargetApp &program) {
        QByteArray state;
        program.send("state");
        return program.waitFor("state ", &state) ? QString::fromLatin1(state.split(' ').value(1)) : QString();
    };
    const QString otherWindow = windowOf(other);
    QVERIFY(!otherWindow.isEmpty());

    const QString selection = QStringLiteral("Backup first");
    QVERIFY(selectInTarget(selection));
    const QString targetWindow = windowOf(*m_target);
    QVERIFY(!targetWindow.isEmpty());
    // What the user copied last, in a program that answers late.
    FakeSelectionOwner owner({{"UTF8_STRING", "UTF8_STRING", "users clipboard"},
                              {"application/x-velarix-user", "application/x-velarix-user", "\x01\x02user"}});
    owner.holdFrom(heldRequest);
    QVERIFY(owner.takeOwnership());

    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    const int results = m_resultWindows;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    // The backup read is under way: the owner holds its answer while the user turns to the
    // other program (through the window manager, as a click on it does), and maybe back.
    QTRY_VERIFY_WITH_TIMEOUT(owner.requestsHeld() > 0, kWaitMs);
    QVERIFY(m_delegate->model()->isBusy());
    QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow}));
    if (comesBack)
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), targetWindow}));
    owner.release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kRunMs);

    const QString report = TranslationTrace::shared().report();
    QVERIFY2(report.contains(QStringLiteral("pasteboard backed up")), qPrintable(report));
    if (comesBack) {
        // The selection is replaced as ever.
        QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [%1]").arg(selection.size()), kWaitMs);
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
        QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    } else {
        // No copy keystroke reached the other program, nothing was copied from it or sent,
        // nothing shows, and Velarix is idle again.
        QCOMPARE(m_delegate->model()->status(), QStringLiteral("Alt‑menu: active"));
        QVERIFY(!m_delegate->model()->lastError());
        QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests);
        QCOMPARE(m_resultWindows, results);
        QCOMPARE(m_target->lastText(), selection);
        // A key the user types now reaches the other program after anything sent before it.
        QVERIFY(other.waitForKeyboard(QStringLiteral("Notes: ")));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
        QVERIFY(other.waitFor("key F9 none"));
        QCOMPARE(other.count("key C ctrl"), 0);
        QCOMPARE(other.count("key V ctrl"), 0);
        QVERIFY2(report.contains(QString::fromUtf8("focus moved · before copy"))
                     && !report.contains(QStringLiteral("Cmd+C posted")),
                 qPrintable(report));
    }
    QCOMPARE(other.lastText(), QStringLiteral("Notes: "));
    checkClipboardIsTheUsers();
}

void ShellX11Test::outcomeAwayFromThePressTellsTheWindowManagerItTakesNoInput_data()
{
    QTest::addColumn<bool>("alert");  // the failure alert, else the result window
    // How the outcome is shown: 0 without the keyboard (the user had gone on before it was
    // asked for); 1 to take it, the user turning to another program after it was asked for but
    // before it is on screen; 2 to take it, the user staying where the press was made.
    QTest::addColumn<int>("road");
    for (const bool alert : {false, true}) {
        const char *outcome = alert ? "alert" : "result window";
        QTest::addRow("%s shown without the keyboard", outcome) << alert << 0;
        QTest::addRow("%s, the user turns away before it is on screen", outcome) << alert << 1;
        QTest::addRow("%s, the user stays", outcome) << alert << 2;
    }
}

void ShellX11Test::outcomeAwayFromThePressTellsTheWindowManagerItTakesNoInput()
{
    QFETCH(bool, alert);
    QFETCH(int, road);
    // Another program the user may turn to.
    TargetApp other;
    QVERIFY(other.start(QStringLiteral("velarix-other")));
    QVERIFY(other.command("set-text " + QByteArray("Notes: ").toHex()));
    QByteArray state;
    other.send("state");
    QVERIFY(other.waitFor("state ", &state));
    const QString otherWindow = QString::fromLatin1(state.split(' ').value(1));

    // The press is made in the target; the outcome asks, as it shows, whether the keyboard is
    // still there (as the application's press does).
    QVERIFY(selectInTarget(QStringLiteral("Outcome")));
    FocusProbe *probe = m_delegate->platform().focusProbe.get();
    PressFocus press([probe] { return probe->focusWindow(); });
    press.notePress();
    AppDelegate &app = *m_delegate;
    WindowHost host(app.settings(), *app.platform().desktop, app.policy(), app.settingsWindow(), app.permission(),
                    app.timers());
    if (road > 0)
        host.setOutcomeFocusCheck([press] { return press.outcomeTakesFocus(); });

    // Shown while this test holds the event loop: nothing of the window's mapping or exposure
    // is handled until the test lets the events through.
    std::optional<QCoro::Task<TranslationAlertChoice>> alertShown;
    if (alert)
        alertShown.emplace(road == 0 ? host.presentTranslationErrorWithoutFocus(QStringLiteral("It failed."), false)
                                     : host.presentTranslationError(QStringLiteral("It failed."), false));
    else if (road == 0)
        host.showResultWindowWithoutFocus(QStringLiteral("Outcome"), QStringLiteral("Ergebnis"), {});
    else
        host.showResultWindow(QStringLiteral("Outcome"), QStringLiteral("Ergebnis"), {});
    QWidget *shown = alert ? static_cast<QWidget *>(shownAlert()) : host.resultWindow();
    QVERIFY(shown && shown->windowHandle());
    // Closed before the host goes; the alert's wait ends with it.
    const auto closeShown = qScopeGuard([&] {
        if (QMessageBox *box = shownAlert())
            box->reject();
        if (alertShown && !QTest::qWaitFor([&] { return alertShown->isReady(); }, kWaitMs))
            qWarning("the alert's wait did not end");
        host.resultWindows().closeResultWindow();
    });
    // The user turns to the other program before Velarix has seen its window on screen.
    if (road == 1)
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow}));
    TargetApp &user = road == 1 ? other : *m_target;

    // On screen: whatever it was to do once there is done by the time the work it posted has
    // run, and what it told the X server has reached it.
    QTRY_VERIFY_WITH_TIMEOUT(shown->windowHandle()->isExposed(), kWaitMs);
    QCoreApplication::sendPostedEvents();
    QVERIFY(syncWithTheServer());
    InputHints hints = inputHintsOf(shown->winId());
    QVERIFY(hints.viewable);
    if (road == 2) {
        // It takes the keyboard, as ever.
        QVERIFY(hints.input);
        QVERIFY(QTest::qWaitForWindowActive(shown, kWaitMs));
        return;
    }
    // The window manager is told that it takes no input (Qt still lists WM_TAKE_FOCUS, which it
    // answers without taking the keyboard).
    QVERIFY2(!hints.input, qPrintable(QStringLiteral("input hint set; WM_TAKE_FOCUS %1").arg(hints.takeFocus)));
    // The keyboard stays with the user's program: a key typed now reaches it.
    QVERIFY(user.waitForKeyboard());
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
    QVERIFY(user.waitFor("key F9 none"));
    QVERIFY(!shown->isActiveWindow());
    hints = inputHintsOf(shown->winId());
    QVERIFY(hints.viewable && !hints.input);
}

void ShellX11Test::resultWindowCloseHintFollowsTheKeyboard_data()
{
    QTest::addColumn<bool>("taken");  // the window shows with the keyboard, else without it
    QTest::newRow("shown without the keyboard") << false;
    QTest::newRow("shown with the keyboard") << true;
}

void ShellX11Test::resultWindowCloseHintFollowsTheKeyboard()
{
    // The result window says "Esc to close" only while an Escape typed reaches it: while it
    // has the keyboard. Shown without it, or once the window manager gave the keyboard back to
    // the user's program, it shows no hint and Escape goes to that program; a click on it gives
    // it the keyboard, the hint and Escape.
    QFETCH(bool, taken);
    QVERIFY(turnTo(*m_target));
    AppDelegate &app = *m_delegate;
    WindowHost host(app.settings(), *app.platform().desktop, app.policy(), app.settingsWindow(), app.permission(),
                    app.timers());
    const auto closeShown = qScopeGuard([&] {
        AccessibilityBridge::settleKeys();
        host.resultWindows().closeResultWindow();
    });
    if (taken)
        host.showResultWindow(QStringLiteral("Outcome"), QStringLiteral("Ergebnis"), {});
    else
        host.showResultWindowWithoutFocus(QStringLiteral("Outcome"), QStringLiteral("Ergebnis"), {});
    QPointer<VelarixKeyablePanel> panel = host.resultWindow();
    QVERIFY(panel && host.resultWindows().view());
    const QLabel *hint = host.resultWindows().view()->closeHint();
    QTRY_VERIFY_WITH_TIMEOUT(panel->windowHandle()->isExposed(), kWaitMs);
    if (taken) {
        QVERIFY(QTest::qWaitForWindowActive(panel, kWaitMs));
        QVERIFY(hint->isVisible());
        // The user turns back to their program.
        QVERIFY(turnTo(*m_target));
    }
    // Without the keyboard, and (for the window shown without it) once more after it had it.
    for (int away = 0; away < (taken ? 1 : 2); ++away) {
        if (away > 0)
            QVERIFY(turnTo(*m_target));
        QVERIFY(m_target->waitForKeyboard());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isActiveWindow(), kWaitMs);
        QVERIFY(!hint->isVisible());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QVERIFY(m_target->waitFor("key Esc none"));
        QVERIFY(syncWithTheServer());
        QCoreApplication::processEvents();
        QVERIFY(panel && panel->isVisible());
        // The user clicks the window: it has the keyboard, and says that Escape closes it.
        QVERIFY(clickAt(panel, panel->rect().center()));
        QVERIFY(QTest::qWaitForWindowActive(panel, kWaitMs));
        QVERIFY(hint->isVisible());
    }
    AccessibilityBridge::settleKeys();
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(!panel, kWaitMs);
    QVERIFY(!host.resultWindow());
}

void ShellX11Test::cleanupTestCase()
{
    m_delegate.reset();
    m_target.reset();
    qunsetenv("VELARIX_ENDPOINT_OPENAI");
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    // Velarix joins the accessibility bus (the target application started here does not),
    // and windows are activated through a window manager, as on a desktop: the stand-in, or
    // with VELARIX_TEST_WINDOW_MANAGER=openbox a real one.
    const bool accessibilityBus = session.startAccessibilityBus();
    FakeWindowManager windowManager;
    QProcess openbox;
    if (qEnvironmentVariable("VELARIX_TEST_WINDOW_MANAGER") == QLatin1String("openbox")) {
        if (!startOpenbox(openbox)) {
            fprintf(stderr, "cannot start openbox (is the openbox package installed?)\n");
            return 1;
        }
    } else if (!windowManager.start()) {
        fprintf(stderr, "cannot start the window manager\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ShellX11Test test(accessibilityBus);
    const int result = QTest::qExec(&test, argc, argv);
    // Input still on its way to this process (the last keystrokes) is taken up before the
    // application goes: Qt drops the input it has queued at exit without freeing it.
    AccessibilityBridge::settleKeys();
    if (openbox.state() != QProcess::NotRunning) {
        openbox.terminate();
        openbox.waitForFinished(kWaitMs);
    }
    return result;
}

#include "tst_shell_x11.moc"
