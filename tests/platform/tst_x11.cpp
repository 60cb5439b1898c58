// The X11 backends against a real X server: an Xvfb of this test's own, a private D-Bus
// session and, for the focus probe, the accessibility bus. A small Qt window (target_app)
// plays the application in front; xdotool plays the user.

#include "FakeClipboardHistory.h"
#include "FakeClipboardManager.h"
#include "FakeSelectionOwner.h"
#include "SelectionClient.h"
#include "TargetApp.h"
#include "X11Relay.h"
#include "X11Screen.h"
#include "X11TestSession.h"

#include "platform/CarbonMask.h"
#include "platform/PlatformServices.h"
#include "platform/SandboxLookup.h"
#include "platform/qt/QtClipboard.h"
#include "platform/x11/AtSpiFocusProbe.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FocusOwner.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11InputAccess.h"
#include "platform/x11/X11KeySynth.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11PointerHook.h"
#include "platform/x11/X11ProgramPing.h"
#include "platform/x11/X11TerminalSelection.h"
#include "platform/x11/X11UserInput.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <csignal>
#include <xcb/xcb.h>

Q_DECLARE_METATYPE(velarix::ClipboardSnapshot)
Q_DECLARE_METATYPE(velarix::test::FakeSelectionOwner::Format)
Q_DECLARE_METATYPE(velarix::test::FakeSelectionOwner::Behaviour)
Q_DECLARE_METATYPE(velarix::test::FakeClipboardManager::Behaviour)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace velarix;
using velarix::test::FakeClipboardHistory;
using velarix::test::FakeClipboardManager;
using velarix::test::FakeSelectionOwner;
using velarix::test::TargetApp;
using velarix::test::xdotool;
using velarix::test::X11Relay;
using velarix::test::UsKeyboardAfter;
using velarix::test::activeKeyboardGroup;
using velarix::test::setKeyboardLayout;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;

// Another X client of the same display, holding grabs of its own.
struct OtherClient {
    OtherClient() : display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (display)
            XCloseDisplay(display);
    }
    Display *display;
};

// Waits for a clipboard read to finish; what it gave (an incomplete empty result when it did
// not finish in time).
ClipboardReadResult await(std::unique_ptr<ClipboardRead> read, int timeoutMs = kWaitMs)
{
    QSignalSpy finished(read.get(), &ClipboardRead::finished);
    if (!read->isFinished() && !finished.wait(timeoutMs))
        return {{}, false, 0};
    return read->result();
}

std::unique_ptr<Clipboard> makeClipboard(const QString &kind)
{
    if (kind == QLatin1String("Qt"))
        return std::make_unique<QtClipboard>();
    return std::make_unique<X11Clipboard>();
}

bool lockIsOn(X11Connection &connection, unsigned mask)
{
    XkbStateRec state;
    XkbGetState(connection.display(), XkbUseCoreKbd, &state);
    return (state.locked_mods & mask) != 0;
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

bool isStaticLabel(const std::optional<FocusedElement> &element)
{
    return element && element->known && element->present && element->role == QLatin1String("label")
        && element->editable == std::optional<bool>(false) && !element->editableText;
}

// Sets the process id a window names (_NET_WM_PID), as a sandboxed program's windows name the
// id it has inside its sandbox.
void nameProcess(Display *display, Window window, qint64 process)
{
    const long value = long(process);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&value), 1);
    XSync(display, False);
}

// Writes a sandbox's note naming `instance` into the fake process folder of `process`.
bool writeSandboxNote(const QString &processes, qint64 process, const QByteArray &instance)
{
    const QString root = QStringLiteral("%1/%2/root").arg(processes).arg(process);
    QFile note(root + QStringLiteral("/.flatpak-info"));
    return QDir().mkpath(root) && note.open(QIODevice::WriteOnly)
        && note.write("[Application]\nname=org.example.Reader\n\n[Instance]\ninstance-id=" + instance + '\n') > 0;
}

// How toolkits answer a ping, to the root window: Qt 6.4 with these masks, GTK with
// SubstructureNotify in place of StructureNotify; some programs name SubstructureNotify alone.
constexpr uint32_t kQtAnswer = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
constexpr uint32_t kGtkAnswer = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
constexpr uint32_t kSubstructureAnswer = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
// A program that reads its pings and answers none.
constexpr uint32_t kNoAnswer = 0;

// A program's top-level window that takes the window manager's pings, on an X connection of its
// own (optionally held in a frame, as a reparenting window manager holds it). Until it starts
// reading its queue it takes up nothing, as a stopped program; then it answers each ping to the
// root window with the event masks `answerMask` names, and records what it read, in order:
// "press <keycode>", "release <keycode>", "ping <stamp>".
class PingAnswerer final : public velarix::test::SelectionClient {
public:
    explicit PingAnswerer(uint32_t answerMask, bool framed = false) : m_answerMask(answerMask)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        xcb_window_t parent = m_root;
        if (framed) {
            m_frame = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_frame, m_root, 0, 0, 120, 120, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            parent = m_frame;
        }
        m_top = xcb_generate_id(m_connection);
        const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_top, parent, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &keys);
        m_pingAtom = intern("_NET_WM_PING");
        m_protocolsAtom = intern("WM_PROTOCOLS");
        const xcb_atom_t protocols[] = {intern("WM_DELETE_WINDOW"), m_pingAtom};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_top, m_protocolsAtom, XCB_ATOM_ATOM, 32, 2,
                            protocols);
        roundTrip();
    }
    ~PingAnswerer() override { stop(); }

    xcb_window_t window() const { return m_top; }
    // Shows the window with the keyboard focus in it.
    void takeFocus()
    {
        if (m_frame != XCB_NONE)
            xcb_map_window(m_connection, m_frame);
        xcb_map_window(m_connection, m_top);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_top, XCB_CURRENT_TIME);
        roundTrip();
    }
    void startReading() { listen(); }
    void destroyWindow()
    {
        xcb_destroy_window(m_connection, m_top);
        roundTrip();
    }
    QByteArrayList reads() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_reads;
    }
    // Answers a ping of `window` with `stamp` as its program does (whoever sent the ping).
    void answer(uint32_t stamp, xcb_window_t window)
    {
        xcb_client_message_event_t answer{};
        answer.response_type = XCB_CLIENT_MESSAGE;
        answer.format = 32;
        answer.window = m_root;
        answer.type = m_protocolsAtom;
        answer.data.data32[0] = m_pingAtom;
        answer.data.data32[1] = stamp;
        answer.data.data32[2] = window;
        xcb_send_event(m_connection, 0, m_root, kQtAnswer, reinterpret_cast<const char *>(&answer));
        roundTrip();
    }

private:
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }
    void record(const QByteArray &read)
    {
        const QMutexLocker lock(&m_mutex);
        m_reads.append(read);
    }
    void handle(const xcb_generic_event_t *event) override
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
            record((type == XCB_KEY_PRESS ? "press " : "release ") + QByteArray::number(key->detail));
            return;
        }
        if (type != XCB_CLIENT_MESSAGE)
            return;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->format != 32 || message->data.data32[0] != m_pingAtom || message->window != m_top)
            return;
        record("ping " + QByteArray::number(message->data.data32[1]));
        if (m_answerMask == kNoAnswer)
            return;
        xcb_client_message_event_t answer = *message;
        answer.response_type = XCB_CLIENT_MESSAGE;
        answer.window = m_root;
        xcb_send_event(m_connection, 0, m_root, m_answerMask, reinterpret_cast<const char *>(&answer));
    }

    uint32_t m_answerMask;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_frame = XCB_NONE;
    xcb_window_t m_top = XCB_NONE;
    xcb_atom_t m_pingAtom = XCB_NONE;
    xcb_atom_t m_protocolsAtom = XCB_NONE;
    mutable QMutex m_mutex;
    QByteArrayList m_reads;
};

// What a program read, its pings without their stamps.
QByteArrayList withoutStamps(QByteArrayList reads)
{
    for (QByteArray &read : reads) {
        if (read.startsWith("ping "))
            read = "ping";
    }
    return reads;
}

// The window managers a program's answer passes by: none; the least of one, a client that only
// holds the redirection of the root's children (SubstructureRedirect, which one client alone
// may select); openbox.
enum class WindowManager { none, redirectOnly, openbox };

// Runs `kind` of window manager while it lives.
class RunningWindowManager final {
public:
    explicit RunningWindowManager(WindowManager kind) : m_kind(kind) {}
    ~RunningWindowManager()
    {
        if (m_redirect) {
            xcb_disconnect(m_redirect);
            (void)QTest::qWaitFor([] { return !redirectHeld(); }, kWaitMs);
        }
        if (m_openbox.state() == QProcess::NotRunning)
            return;
        m_openbox.terminate();
        m_openbox.waitForFinished(kWaitMs);
        (void)QTest::qWaitFor([] { return !redirectHeld(); }, kWaitMs);
        // Gone: the programs started next take the keyboard themselves again.
        Display *display = XOpenDisplay(nullptr);
        for (const char *name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_ACTIVE_WINDOW"})
            XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False));
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(display);
    }

    // True once it holds the redirection of the root's children (with none: while nobody does).
    bool start()
    {
        if (m_kind == WindowManager::redirectOnly) {
            m_redirect = xcb_connect(nullptr, nullptr);
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_redirect)).data->root;
            const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
            xcb_generic_error_t *error = xcb_request_check(
                m_redirect, xcb_change_window_attributes_checked(m_redirect, root, XCB_CW_EVENT_MASK, &events));
            std::free(error);
            return !error;
        }
        if (m_kind == WindowManager::openbox) {
            m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            // It holds the window manager's selection before it takes the redirection.
            return m_openbox.waitForStarted(kWaitMs)
                && QTest::qWaitFor([] { return managerSelectionHeld() && redirectHeld(); }, kWaitMs);
        }
        return !redirectHeld();
    }

private:
    // Whether a client holds the redirection of the root's children.
    static bool redirectHeld()
    {
        Display *display = XOpenDisplay(nullptr);
        XWindowAttributes attributes{};
        const bool held = XGetWindowAttributes(display, DefaultRootWindow(display), &attributes)
            && (attributes.all_event_masks & SubstructureRedirectMask);
        XCloseDisplay(display);
        return held;
    }
    static bool managerSelectionHeld()
    {
        Display *display = XOpenDisplay(nullptr);
        const bool held = XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) != None;
        XCloseDisplay(display);
        return held;
    }

    WindowManager m_kind;
    xcb_connection_t *m_redirect = nullptr;
    QProcess m_openbox;
};

// Whether the process is stopped (by SIGSTOP).
bool isStopped(qint64 process)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> ...": the state follows the name's closing parenthesis.
    const QByteArray line = status.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
}

// Waits, handling no event of this thread's, until the X server has every one of `keycodes`
// down (asked on a connection of the test's own, straight to the server).
bool keysGoDown(const QList<unsigned> &keycodes)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([x] { xcb_disconnect(x); });
    QElapsedTimer clock;
    clock.start();
    const int boundMs = kWaitMs;
    while (!xcb_connection_has_error(x)) {
        xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(x, xcb_query_keymap(x), nullptr);
        const bool down = keymap && std::all_of(keycodes.cbegin(), keycodes.cend(), [keymap](unsigned keycode) {
            return keycode < 256 && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
        });
        std::free(keymap);
        if (down)
            return true;
        if (clock.elapsed() > boundMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The X server's clock, read from the time of a property change on a window of the test's own
// connection: a time read after a program's requests were handled is at or after theirs.
class ServerClock final {
public:
    ServerClock() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWEventMask, &attributes);
        m_atom = XInternAtom(m_display, "VELARIX_TEST_CLOCK", False);
    }
    ~ServerClock()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ServerClock(const ServerClock &) = delete;
    ServerClock &operator=(const ServerClock &) = delete;

    bool isValid() const { return m_display; }
    ServerTime now()
    {
        XChangeProperty(m_display, m_window, m_atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event;
        XWindowEvent(m_display, m_window, PropertyChangeMask, &event);
        return ServerTime(event.xproperty.time);
    }

private:
    Display *m_display;
    Window m_window = None;
    Atom m_atom = None;
};

// What `input` tells of the user's presses after `mark`, when it is not `presses` presses the
// first of which the server had at or after `from` and at or before `to`; empty when it is.
QString unexpectedPresses(UserInput &input, quint64 mark, int presses, ServerTime from, ServerTime to)
{
    const quint64 counted = input.mark() - mark;
    const std::optional<ServerTime> first = input.firstPressSince(mark);
    const bool firstInTime = first && serverTimeAtOrBefore(from, *first) && serverTimeAtOrBefore(*first, to);
    if (counted == quint64(presses) && (presses == 0 ? !first : firstInTime))
        return {};
    return QStringLiteral("%1 presses counted (%2 expected), the first at %3 (between %4 and %5 expected)")
        .arg(counted)
        .arg(presses)
        .arg(first ? QString::number(*first) : QStringLiteral("none"))
        .arg(from)
        .arg(to);
}

// The same, where `times` are the server's times between the steps of the user, and the first
// press came in step `firstIn` (the step after `times[firstIn]`); -1: anywhere.
QString unexpectedPresses(UserInput &input, quint64 mark, int presses, const QList<ServerTime> &times, int firstIn)
{
    const ServerTime from = firstIn < 0 ? times.first() : times.at(firstIn);
    const ServerTime to = firstIn < 0 ? times.last() : times.at(firstIn + 1);
    return unexpectedPresses(input, mark, presses, from, to);
}

// A window of the test's own that holds the keyboard focus, and counts the presses of a key the
// server sends it (the server's repeats of a held key among them).
class KeyPressCounter final {
public:
    KeyPressCounter() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = KeyPressMask | StructureNotifyMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 50, 50, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWEventMask, &attributes);
        XMapWindow(m_display, m_window);
        // Mapped (no window manager holds it back): then it can take the focus.
        XEvent event;
        XWindowEvent(m_display, m_window, StructureNotifyMask, &event);
        while (event.type != MapNotify)
            XWindowEvent(m_display, m_window, StructureNotifyMask, &event);
        XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }
    ~KeyPressCounter()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    KeyPressCounter(const KeyPressCounter &) = delete;
    KeyPressCounter &operator=(const KeyPressCounter &) = delete;

    bool isValid() const { return m_display; }
    // The presses of `keycode` it has been sent so far.
    int presses(unsigned keycode)
    {
        XSync(m_display, False);
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, KeyPressMask, &event)) {
            if (event.xkey.keycode == keycode)
                ++m_presses;
        }
        return m_presses;
    }

private:
    Display *m_display;
    Window m_window = None;
    int m_presses = 0;
};

// Stops the target program as a hung one is, and lets it run again when it goes out of scope.
class StoppedProgram final {
public:
    explicit StoppedProgram(qint64 process) : m_process(process) { ::kill(pid_t(m_process), SIGSTOP); }
    ~StoppedProgram() { resume(); }
    void resume() { ::kill(pid_t(m_process), SIGCONT); }

private:
    qint64 m_process;
};

} // namespace

Q_DECLARE_METATYPE(WindowManager)

namespace {

QStringList &platformLog()
{
    static QStringList lines;
    return lines;
}

void recordPlatformLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "app.quorbel.velarix.platform") == 0)
        platformLog().append(message);
}

} // namespace

class X11Test : public QObject {
    Q_OBJECT
public:
    explicit X11Test(X11TestSession &session) : m_session(session) {}

private Q_SLOTS:
    void initTestCase();
    void hotKeyArrivesWithItsId_data();
    void hotKeyArrivesWithItsId();
    void hotKeyReadDuringARoundTripArrives();
    void hotKeyHeldByAnotherClientFails();
    void hotKeysFollowAModifierMapChange();
    void hotKeyFollowsItsKeyToAnotherKeycode();
    void copyTakesTheSelection();
    void pasteFillsTheTarget_data();
    void pasteFillsTheTarget();
    void pasteOfferIsTheTargets_data();
    void pasteOfferIsTheTargets();
    void pasteOfferTimeCountsFromTheKeystroke_data();
    void pasteOfferTimeCountsFromTheKeystroke();
    void keystrokeChordFollowsTheWindow_data();
    void keystrokeChordFollowsTheWindow();
    void keystrokesTypeTheLettersOfTheActiveGroup();
    void keystrokesNeedALayoutWithLatinLetters_data();
    void keystrokesNeedALayoutWithLatinLetters();
    void heldModifiersAreReleasedFirst();
    void snapshotRestoresEveryFormat();
    void ownContentIsServedInEveryForm();
    void anotherOwnerEndsOurs();
    void clipboardChangeIsInPlaceOnReturn_data();
    void clipboardChangeIsInPlaceOnReturn();
    void emptyClipboardIsKnownWithoutAsking();
    void takingsAreOtherClientsSinceOurLastChange();
    void restoreKeepsATakingSinceTheTimeGiven();
    void clipboardManagerKeepsContentAtQuit_data();
    void clipboardManagerKeepsContentAtQuit();
    void readerAnswers_data();
    void readerAnswers();
    void readerBoundsEndARead_data();
    void readerBoundsEndARead();
    void readerNeverWaitsOnTheGuiThread();
    void altRightClickIsSwallowed();
    void pointerGrabHeldByAnotherClientFails();
    void inputAccessTellsGrantedFromStale();
    void focusProbeTellsEditableFromStatic();
    void focusOwnerIsTheWindowsClient_data();
    void focusOwnerIsTheWindowsClient();
    void focusAskedAgainFollowsTheFocus();
    void focusProbeFindsAProgramWhoseWindowNamesAnotherProcess_data();
    void focusProbeFindsAProgramWhoseWindowNamesAnotherProcess();
    void focusProbeFollowsTheSandboxInstance_data();
    void focusProbeFollowsTheSandboxInstance();
    void programAnswersPings();
    void stoppedProgramAnswersOnceItRuns_data();
    void stoppedProgramAnswersOnceItRuns();
    void answersAreToldApart();
    void answerReadInByAnotherPingIsHeard();
    void answersWithEveryMaskArrive_data();
    void answersWithEveryMaskArrive();
    void pingOfAWindowThatGoesFails_data();
    void pingOfAWindowThatGoesFails();
    void keystrokeIsInTheQueueBeforeALaterPing();
    void userPressesAfterAMarkAreTold_data();
    void userPressesAfterAMarkAreTold();
    void heldKeyIsOnePressWhileTheServerRepeatsIt();
    void ownKeystrokesAreNotTheUsers_data();
    void ownKeystrokesAreNotTheUsers();
    void keystrokesSentUnwatchedHideNoLaterPress();
    void cleanup();

private:
    // Starts the target with its line edit holding the keyboard, reading a paste `readMs` after
    // the keystroke; `window` is its window as the focus names it.
    void startPasteTarget(int readMs, std::optional<quint32> &window);
    // Offers `text` for a paste into `target`, and puts a content of the user's back once the
    // offer is over, as the paste does.
    static std::unique_ptr<PendingOperation> offerForPaste(Clipboard &clipboard, const QString &text,
                                                           PasteOfferTimes times, std::optional<quint32> target);

    X11TestSession &m_session;
    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<TargetApp> m_target;
};

void X11Test::initTestCase()
{
    m_connection = X11Connection::open();
    QVERIFY(m_connection);
    // Keys held in the tests start repeating soon.
    XkbSetAutoRepeatRate(m_connection->display(), XkbUseCoreKbd, 150, 30);
    XSync(m_connection->display(), False);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void X11Test::cleanup()
{
    m_target.reset();
    // Leave no lock on for the next case.
    for (const auto &[mask, key] : {std::pair{m_connection->numLockMask(), "Num_Lock"}, std::pair{unsigned(LockMask), "Caps_Lock"}}) {
        if (mask && lockIsOn(*m_connection, mask))
            xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
    }
}

void X11Test::hotKeyArrivesWithItsId_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lock");
    const quint32 ctrlAlt = CarbonMask::control | CarbonMask::option;
    QTest::newRow("control option T") << 17u << ctrlAlt << QStringLiteral("ctrl+alt+t") << QString();
    QTest::newRow("with Num Lock on") << 17u << ctrlAlt << QStringLiteral("ctrl+alt+t") << QStringLiteral("Num_Lock");
    QTest::newRow("with Caps Lock on") << 17u << ctrlAlt << QStringLiteral("ctrl+alt+t") << QStringLiteral("Caps_Lock");
    QTest::newRow("command shift K") << 40u << (CarbonMask::command | CarbonMask::shift)
                                     << QStringLiteral("super+shift+k") << QString();
    QTest::newRow("control F5") << 96u << CarbonMask::control << QStringLiteral("ctrl+F5") << QString();
    QTest::newRow("option keypad 8") << 91u << CarbonMask::option << QStringLiteral("alt+KP_8")
                                     << QStringLiteral("Num_Lock");
}

void X11Test::hotKeyArrivesWithItsId()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, lock);
    X11HotKeyGrabber grabber(m_connection);
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    // A neighbour on the same key with one modifier more must not answer.
    const quint32 neighbour = modifiers | ((modifiers & CarbonMask::control) ? CarbonMask::command : CarbonMask::control);
    QCOMPARE(grabber.registerChord(3, keyCode, modifiers), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registerChord(10001, keyCode, neighbour), HotKeyGrabber::Result::Ok);
    if (!lock.isEmpty()) {
        QVERIFY(xdotool({QStringLiteral("key"), lock}));
        const unsigned mask = lock == QLatin1String("Num_Lock") ? m_connection->numLockMask() : unsigned(LockMask);
        QVERIFY(mask);
        QTRY_VERIFY_WITH_TIMEOUT(lockIsOn(*m_connection, mask), kWaitMs);
    }
    QVERIFY(xdotool({QStringLiteral("key"), typed}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QCOMPARE(spy.at(0).at(0).value<quint32>(), 3u);
    // Unregistered, the chord no longer arrives; the neighbour still does (and is the
    // next press delivered).
    QVERIFY(grabber.unregisterChord(3));
    QCOMPARE(grabber.registeredIds(), QList<quint32>{10001});
    QVERIFY(xdotool({QStringLiteral("key"), typed}));
    const QString neighbourTyped = ((modifiers & CarbonMask::control) ? QStringLiteral("super+") : QStringLiteral("ctrl+")) + typed;
    QVERIFY(xdotool({QStringLiteral("key"), neighbourTyped}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kWaitMs);
    QCOMPARE(spy.at(1).at(0).value<quint32>(), 10001u);
    // Holding the chord down (auto-repeat) is one press.
    QCOMPARE(grabber.registerChord(3, keyCode, modifiers), HotKeyGrabber::Result::Ok);
    QVERIFY(xdotool({QStringLiteral("keydown"), typed, QStringLiteral("sleep"), QStringLiteral("0.4"),
                     QStringLiteral("keyup"), typed, QStringLiteral("key"), neighbourTyped}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 4, kWaitMs);
    QCOMPARE(spy.at(2).at(0).value<quint32>(), 3u);
    QCOMPARE(spy.at(3).at(0).value<quint32>(), 10001u);
}

void X11Test::hotKeyReadDuringARoundTripArrives()
{
    X11HotKeyGrabber grabber(m_connection);
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    QCOMPARE(grabber.registerChord(5, 17, CarbonMask::control | CarbonMask::option), HotKeyGrabber::Result::Ok);
    // The press arrives while the event loop is not running, and a round trip of ours reads
    // it into Xlib's queue: the socket has nothing left to tell.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QDeadlineTimer deadline(kWaitMs);
    do {
        XSync(m_connection->display(), False);
    } while (XQLength(m_connection->display()) == 0 && !deadline.hasExpired() && (QThread::msleep(10), true));
    QVERIFY(XQLength(m_connection->display()) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
}

void X11Test::hotKeyHeldByAnotherClientFails()
{
    OtherClient other;
    QVERIFY(other.display);
    X11KeyMap keys;
    keys.reload(other.display);
    const auto keycode = keys.keycodeForMacKey(17);
    QVERIFY(keycode);
    XGrabKey(other.display, int(*keycode), ControlMask | ShiftMask, DefaultRootWindow(other.display), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other.display, False);

    X11HotKeyGrabber grabber(m_connection);
    const quint32 ctrlShift = CarbonMask::control | CarbonMask::shift;
    QCOMPARE(grabber.registerChord(1, 17, ctrlShift), HotKeyGrabber::Result::TakenByOther);
    QVERIFY(grabber.registeredIds().isEmpty());
    // Our own chords: one per chord and one per id.
    QCOMPARE(grabber.registerChord(2, 17, CarbonMask::control), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registerChord(4, 17, CarbonMask::control), HotKeyGrabber::Result::ChordInUse);
    QCOMPARE(grabber.registerChord(2, 15, CarbonMask::control), HotKeyGrabber::Result::IdInUse);
    QCOMPARE(grabber.registerChord(5, 17, 0), HotKeyGrabber::Result::NoModifier);
    QCOMPARE(grabber.registerChord(6, 52, CarbonMask::control), HotKeyGrabber::Result::UnknownKey);

    // Once the other client lets go, the chord can be ours, with every lock variant.
    XUngrabKey(other.display, int(*keycode), ControlMask | ShiftMask, DefaultRootWindow(other.display));
    XSync(other.display, False);
    QCOMPARE(grabber.registerChord(1, 17, ctrlShift), HotKeyGrabber::Result::Ok);
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+t")}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QCOMPARE(spy.at(0).at(0).value<quint32>(), 1u);
}

void X11Test::hotKeysFollowAModifierMapChange()
{
    X11HotKeyGrabber grabber(m_connection);
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    QCOMPARE(grabber.registerChord(8, 17, CarbonMask::control | CarbonMask::option), HotKeyGrabber::Result::Ok);
    const unsigned before = m_connection->numLockMask();
    QVERIFY(before);
    const unsigned after = before == Mod3Mask ? Mod5Mask : Mod3Mask;
    const int beforeIndex = __builtin_ctz(before);
    const int afterIndex = __builtin_ctz(after);

    // Another client moves Num Lock to another modifier.
    OtherClient other;
    QVERIFY(other.display);
    const KeyCode numLock = XKeysymToKeycode(other.display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(other.display);
    map = XDeleteModifiermapEntry(map, numLock, beforeIndex);
    map = XInsertModifiermapEntry(map, numLock, afterIndex);
    QCOMPARE(XSetModifierMapping(other.display, map), MappingSuccess);
    XFreeModifiermap(map);
    XSync(other.display, False);
    QTRY_COMPARE_WITH_TIMEOUT(m_connection->numLockMask(), after, kWaitMs);

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    QTRY_VERIFY_WITH_TIMEOUT(lockIsOn(*m_connection, after), kWaitMs);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QCOMPARE(spy.at(0).at(0).value<quint32>(), 8u);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));

    // Put the map back as it was.
    map = XGetModifierMapping(other.display);
    map = XDeleteModifiermapEntry(map, numLock, afterIndex);
    map = XInsertModifiermapEntry(map, numLock, beforeIndex);
    QCOMPARE(XSetModifierMapping(other.display, map), MappingSuccess);
    XFreeModifiermap(map);
    XSync(other.display, False);
    QTRY_COMPARE_WITH_TIMEOUT(m_connection->numLockMask(), before, kWaitMs);
}

void X11Test::hotKeyFollowsItsKeyToAnotherKeycode()
{
    const auto setKeycodes = [](const QString &keycodes) {
        QProcess setxkbmap;
        setxkbmap.start(QStringLiteral("setxkbmap"), {QStringLiteral("-keycodes"), keycodes});
        return setxkbmap.waitForFinished(kWaitMs) && setxkbmap.exitStatus() == QProcess::NormalExit
            && setxkbmap.exitCode() == 0;
    };
    const auto evdevAgain = qScopeGuard([&] { setKeycodes(QStringLiteral("evdev")); });
    QVERIFY2(setKeycodes(QStringLiteral("evdev")), "setxkbmap failed (scripts/deps.sh installs x11-xkb-utils)");
    m_connection->dispatchPending();
    Display *display = m_connection->display();
    const KeyCode homeBefore = XKeysymToKeycode(display, XK_Home);
    const KeyCode tBefore = XKeysymToKeycode(display, XK_t);

    // Control+Alt+Home, whose key the other numbering puts elsewhere, and Control+Alt+T, whose
    // key stays.
    X11HotKeyGrabber grabber(m_connection);
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    QSignalSpy mapped(&grabber, &HotKeyGrabber::keyboardMappingChanged);
    const quint32 ctrlAlt = CarbonMask::control | CarbonMask::option;
    QCOMPARE(grabber.registerChord(4, 115, ctrlAlt), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registerChord(7, 17, ctrlAlt), HotKeyGrabber::Result::Ok);
    QVERIFY(setKeycodes(QStringLiteral("xfree86")));
    QTRY_VERIFY_WITH_TIMEOUT(mapped.count() > 0, kWaitMs);
    const KeyCode homeAfter = XKeysymToKeycode(display, XK_Home);
    QVERIFY2(homeAfter != homeBefore, qPrintable(QString::number(homeAfter)));
    QCOMPARE(XKeysymToKeycode(display, XK_t), tBefore);
    QCOMPARE(grabber.registeredIds(), (QList<quint32>{4, 7}));

    // Both chords work where their keys are now...
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+Home"), QStringLiteral("ctrl+alt+t")}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kWaitMs);
    QCOMPARE(spy.at(0).at(0).value<quint32>(), 4u);
    QCOMPARE(spy.at(1).at(0).value<quint32>(), 7u);
    // ...and the key Home left is no longer ours: another client may take it with the same
    // modifiers, whatever lock is on.
    OtherClient other;
    QVERIFY(other.display);
    for (const unsigned locks : m_connection->lockCombinations()) {
        X11ErrorTrap trap(other.display);
        XGrabKey(other.display, homeBefore, ControlMask | Mod1Mask | locks, DefaultRootWindow(other.display), False,
                 GrabModeAsync, GrabModeAsync);
        QCOMPARE(trap.sync(), 0);
        XUngrabKey(other.display, homeBefore, ControlMask | Mod1Mask | locks, DefaultRootWindow(other.display));
    }
    XSync(other.display, False);
    // The one at the new place is held.
    {
        X11ErrorTrap trap(other.display);
        XGrabKey(other.display, homeAfter, ControlMask | Mod1Mask, DefaultRootWindow(other.display), False,
                 GrabModeAsync, GrabModeAsync);
        QCOMPARE(trap.sync(), BadAccess);
    }
}

void X11Test::copyTakesTheSelection()
{
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    const QString selection = QStringLiteral("Guten Morgen, 世界");
    m_target->send("set-text " + selection.toUtf8().toHex());
    QVERIFY(m_target->waitFor("text"));
    m_target->send("select-all");
    m_target->send("focus edit");
    QVERIFY(m_target->waitFor("done focus"));
    X11KeySynth synth(m_connection);
    QVERIFY(synth.hasXTest());
    QTRY_VERIFY_WITH_TIMEOUT(synth.focusedWindowClass().contains(QStringLiteral("velarix-target")), kWaitMs);

    const auto clipboard = std::make_unique<X11Clipboard>();
    clipboard->clear();
    QCOMPARE(await(clipboard->readText()).content.text(), std::nullopt);
    QList<std::chrono::nanoseconds> waits;
    connect(&synth, &KeySynth::keysReleased, this, [&](KeySynth::Command, std::chrono::nanoseconds waited) { waits.append(waited); });
    auto posted = synth.post(KeySynth::Command::Copy);
    QSignalSpy done(posted.get(), &PendingOperation::finished);
    QVERIFY(done.wait(kWaitMs));
    QVERIFY(posted->succeeded());
    // No key was down: nobody was waited for.
    QCOMPARE(waits, QList<std::chrono::nanoseconds>{std::chrono::nanoseconds(0)});
    QVERIFY(m_target->waitFor("key C ctrl"));
    QTRY_COMPARE_WITH_TIMEOUT(await(clipboard->readText()).content.text(), std::optional<QString>(selection), kWaitMs);
    QVERIFY(!clipboard->ownsContent());
    // The other application answered, and its time was counted.
    QVERIFY(await(clipboard->readText()).ownerWaitNanoseconds > 0);
}

void X11Test::pasteFillsTheTarget_data()
{
    QTest::addColumn<QString>("clipboardKind");
    QTest::newRow("X11") << QStringLiteral("X11");
    QTest::newRow("Qt") << QStringLiteral("Qt");
}

void X11Test::pasteFillsTheTarget()
{
    QFETCH(QString, clipboardKind);
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    m_target->send("focus edit");
    QVERIFY(m_target->waitFor("done focus"));
    X11KeySynth synth(m_connection);
    QTRY_VERIFY_WITH_TIMEOUT(synth.focusedWindowClass().contains(QStringLiteral("velarix-target")), kWaitMs);

    const auto owned = makeClipboard(clipboardKind);
    Clipboard &clipboard = *owned;
    const QString translation = QStringLiteral("Good morning, world");
    auto offer = clipboard.setTextForPaste(translation, int(kWaitMs), std::nullopt);
    QSignalSpy taken(offer.get(), &PendingOperation::finished);
    QVERIFY(clipboard.ownsContent());
    clipboard.pasteKeystrokeGoesOut();
    auto posted = synth.post(KeySynth::Command::Paste);
    QSignalSpy done(posted.get(), &PendingOperation::finished);
    QByteArray line;
    QVERIFY(m_target->waitFor("text " + translation.toUtf8().toHex(), &line));
    // The paste took our text, so the offer ends as taken (before its time-out).
    QVERIFY(taken.count() == 1 || taken.wait(kWaitMs));
    QVERIFY(offer->succeeded());
    QVERIFY(done.count() == 1 || done.wait(kWaitMs));
    QVERIFY(posted->succeeded());
}

void X11Test::pasteOfferIsTheTargets_data()
{
    // When a clipboard history reads the offer: as it appears (before the keystroke), or right
    // after the keystroke; whether the target itself reads the offer as it appears; whether
    // the target reads the paste through an X connection of its own beside its window's, as
    // a program with a toolkit of its own does. Qt's clipboard cannot tell who reads: there
    // only the reads before the keystroke are left aside.
    QTest::addColumn<QString>("clipboardKind");
    QTest::addColumn<bool>("historyAfterKeystroke");
    QTest::addColumn<bool>("targetLooks");
    QTest::addColumn<bool>("ownConnection");
    for (const QString &kind : {QStringLiteral("X11"), QStringLiteral("Qt")}) {
        QTest::addRow("%s, history before the keystroke", qPrintable(kind)) << kind << false << false << false;
        QTest::addRow("%s, target reads before the keystroke", qPrintable(kind)) << kind << false << true << false;
    }
    QTest::newRow("X11, history after the keystroke") << QStringLiteral("X11") << true << false << false;
    QTest::newRow("X11, target pastes through a connection of its own, history before the keystroke")
        << QStringLiteral("X11") << false << false << true;
    QTest::newRow("X11, target pastes through a connection of its own, history after the keystroke")
        << QStringLiteral("X11") << true << false << true;
}

void X11Test::pasteOfferIsTheTargets()
{
    QFETCH(QString, clipboardKind);
    QFETCH(bool, historyAfterKeystroke);
    QFETCH(bool, targetLooks);
    QFETCH(bool, ownConnection);
    // A busy target: it reads the paste 400 ms after the keystroke.
    std::optional<quint32> targetWindow;
    startPasteTarget(400, targetWindow);
    if (QTest::currentTestFailed())
        return;
    if (ownConnection) {
        QVERIFY(m_target->command("paste-through own"));
        QCOMPARE(m_target->count("failed paste-through"), 0);
    }
    if (targetLooks)
        QVERIFY(m_target->command("watch-clipboard on"));
    FakeClipboardHistory history(historyAfterKeystroke ? FakeClipboardHistory::Reads::whenTold
                                                       : FakeClipboardHistory::Reads::everyNewContent);
    QVERIFY(history.start());
    X11KeySynth synth(m_connection);

    const auto owned = makeClipboard(clipboardKind);
    Clipboard &clipboard = *owned;
    const QString translation = QStringLiteral("Read late");
    auto offer = offerForPaste(clipboard, translation, {kWaitMs, 100, kWaitMs}, targetWindow);
    QSignalSpy ended(offer.get(), &PendingOperation::finished);
    if (!historyAfterKeystroke)
        QTRY_VERIFY_WITH_TIMEOUT(history.seen().contains(translation.toUtf8()), kWaitMs);
    if (targetLooks)
        QVERIFY(m_target->waitFor("seen " + translation.toUtf8().toHex()));
    clipboard.pasteKeystrokeGoesOut();
    auto posted = synth.post(KeySynth::Command::Paste);
    QVERIFY(m_target->waitFor("key V"));
    if (historyAfterKeystroke) {
        history.readNow();
        QTRY_VERIFY_WITH_TIMEOUT(history.seen().contains(translation.toUtf8()), kWaitMs);
    }
    // The history's read neither took the offer nor ended it: the target read the text.
    QByteArray line;
    QVERIFY(m_target->waitFor("pasted", &line));
    QCOMPARE(line, "pasted " + translation.toUtf8().toHex());
    QVERIFY(ended.count() == 1 || ended.wait(kWaitMs));
    QVERIFY(offer->succeeded());
    QTRY_VERIFY_WITH_TIMEOUT(posted->isFinished(), kWaitMs);
}

void X11Test::startPasteTarget(int readMs, std::optional<quint32> &window)
{
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    m_target->send("focus edit");
    QVERIFY(m_target->waitFor("done focus"));
    QVERIFY(m_target->waitForKeyboard());
    QVERIFY(m_target->command("paste-reads 1 0 " + QByteArray::number(readMs)));
    const X11FocusOwner focus;
    QTRY_VERIFY_WITH_TIMEOUT((window = focus.window()).has_value(), kWaitMs);
}

std::unique_ptr<PendingOperation> X11Test::offerForPaste(Clipboard &clipboard, const QString &text,
                                                         PasteOfferTimes times, std::optional<quint32> target)
{
    auto offer = clipboard.setTextForPaste(text, times, target);
    connect(offer.get(), &PendingOperation::finished, &clipboard,
            [&clipboard] { clipboard.restore({{{QStringLiteral("text/plain"), QByteArray("users")}}}); });
    return offer;
}

void X11Test::pasteOfferTimeCountsFromTheKeystroke_data()
{
    QTest::addColumn<QString>("clipboardKind");
    QTest::newRow("X11") << QStringLiteral("X11");
    QTest::newRow("Qt") << QStringLiteral("Qt");
}

void X11Test::pasteOfferTimeCountsFromTheKeystroke()
{
    // The paste keystroke goes out a while after the offer (the user still held the hot key),
    // and the target reads it later after the keystroke than the time to take the offer leaves
    // counted from the offer: the time counts from the keystroke, and the target gets the text.
    constexpr int takeMs = 1500;
    constexpr int keystrokeMs = 700;  // after the offer
    constexpr int readMs = 900;       // after the keystroke
    QFETCH(QString, clipboardKind);
    std::optional<quint32> targetWindow;
    startPasteTarget(readMs, targetWindow);
    if (QTest::currentTestFailed())
        return;
    X11KeySynth synth(m_connection);

    const auto owned = makeClipboard(clipboardKind);
    Clipboard &clipboard = *owned;
    const QString translation = QStringLiteral("Read after a late keystroke");
    auto offer = offerForPaste(clipboard, translation, {takeMs, 100, kWaitMs}, targetWindow);
    QSignalSpy ended(offer.get(), &PendingOperation::finished);
    std::unique_ptr<PendingOperation> posted;
    QTimer::singleShot(keystrokeMs, Qt::PreciseTimer, this, [&] {
        clipboard.pasteKeystrokeGoesOut();
        posted = synth.post(KeySynth::Command::Paste);
    });
    QByteArray line;
    QVERIFY(m_target->waitFor("pasted", &line));
    QCOMPARE(line, "pasted " + translation.toUtf8().toHex());
    QVERIFY(ended.count() == 1 || ended.wait(kWaitMs));
    QVERIFY(offer->succeeded());
    QTRY_VERIFY_WITH_TIMEOUT(posted && posted->isFinished(), kWaitMs);
}

void X11Test::keystrokeChordFollowsTheWindow_data()
{
    QTest::addColumn<QString>("resourceName");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("copyKey");   // empty: no key
    QTest::addColumn<QByteArray>("pasteKey");
    QTest::newRow("ordinary window") << QStringLiteral("velarix-target") << QString() << QByteArray("key C ctrl")
                                     << QByteArray("key V ctrl");
    // A terminal with a copy chord of its own gets that, and no paste.
    QTest::newRow("terminal with a copy chord") << QStringLiteral("xfce4-terminal") << QStringLiteral("Xfce4-terminal")
                                                << QByteArray("key C ctrl+shift") << QByteArray();
    // xterm's family has none: no key at all.
    QTest::newRow("terminal without a copy chord") << QStringLiteral("xterm") << QStringLiteral("XTerm") << QByteArray()
                                                   << QByteArray();
}

void X11Test::keystrokeChordFollowsTheWindow()
{
    QFETCH(QString, resourceName);
    QFETCH(QString, className);
    QFETCH(QByteArray, copyKey);
    QFETCH(QByteArray, pasteKey);
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start(resourceName, false, className));
    m_target->send("focus edit");
    QVERIFY(m_target->waitFor("done focus"));
    X11KeySynth synth(m_connection);
    QTRY_VERIFY_WITH_TIMEOUT(synth.focusedWindowClass().contains(resourceName), kWaitMs);
    QVERIFY(m_target->waitForKeyboard());
    auto copy = synth.post(KeySynth::Command::Copy);
    auto paste = synth.post(KeySynth::Command::Paste);  // queued behind the copy
    QTRY_VERIFY_WITH_TIMEOUT(copy->isFinished() && paste->isFinished(), kWaitMs);
    QCOMPARE(copy->succeeded(), !copyKey.isEmpty());
    QCOMPARE(paste->succeeded(), !pasteKey.isEmpty());
    // A key typed after them comes after whatever they sent.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
    QList<QByteArray> keys;
    QByteArray line;
    while (m_target->waitFor("key", &line) && line != "key F9 none")
        keys.append(line);
    QCOMPARE(line, QByteArray("key F9 none"));
    QList<QByteArray> expected;
    for (const QByteArray &key : {copyKey, pasteKey}) {
        if (!key.isEmpty())
            expected.append(key);
    }
    QCOMPARE(keys, expected);
}

void X11Test::keystrokesTypeTheLettersOfTheActiveGroup()
{
    Display *display = m_connection->display();
    const UsKeyboardAfter usAgain;
    QVERIFY2(setKeyboardLayout({QStringLiteral("-layout"), QStringLiteral("us")}),
             "setxkbmap failed (scripts/deps.sh installs x11-xkb-utils)");

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    const QString selection = QStringLiteral("Dvorak words");
    const auto selectAll = [&](const QString &text) {
        return m_target->command("focus edit") && m_target->command("set-text " + text.toUtf8().toHex())
            && m_target->command("select-all") && m_target->waitForKeyboard(text);
    };
    QVERIFY(selectAll(selection));
    X11KeySynth synth(m_connection);
    const auto clipboard = std::make_unique<X11Clipboard>();
    // Copies the selection; the target names the chord it got.
    const auto copy = [&]() -> QByteArray {
        clipboard->clear();
        auto copied = synth.post(KeySynth::Command::Copy);
        QByteArray line;
        const bool typed = m_target->waitFor("key", &line);
        const bool done = QTest::qWaitFor([&] { return copied->isFinished(); }, kWaitMs) && copied->succeeded();
        const bool taken = QTest::qWaitFor(
            [&] { return await(clipboard->readText()).content.text() == std::optional<QString>(selection); }, kWaitMs);
        return typed && done && taken ? line : QByteArray("(nothing copied) " + line);
    };
    QCOMPARE(copy(), QByteArray("key C ctrl"));

    // Another layout after the first keystrokes: two Latin groups whose letters lie on
    // different keys, the second (Dvorak) active.
    QVERIFY(setKeyboardLayout({QStringLiteral("-layout"), QStringLiteral("us,us"), QStringLiteral("-variant"),
                       QStringLiteral(",dvorak")}));
    XkbLockGroup(display, XkbUseCoreKbd, 1);
    XSync(display, False);
    QTRY_COMPARE_WITH_TIMEOUT(activeKeyboardGroup(), 1, kWaitMs);

    // The copy: the key that types "c" in Dvorak (where the first group has "i").
    QCOMPARE(copy(), QByteArray("key C ctrl"));

    // The paste: the key that types "v" there.
    const QString translation = QStringLiteral("Dvorak Worte");
    auto offer = clipboard->setTextForPaste(translation, int(kWaitMs), std::nullopt);
    clipboard->pasteKeystrokeGoesOut();
    auto paste = synth.post(KeySynth::Command::Paste);
    QByteArray line;
    QVERIFY(m_target->waitFor("key", &line));
    QCOMPARE(line, QByteArray("key V ctrl"));
    QVERIFY(m_target->waitFor("text " + translation.toUtf8().toHex()));
    QTRY_VERIFY_WITH_TIMEOUT(paste->isFinished(), kWaitMs);
    QVERIFY(paste->succeeded());
    // Neither keystroke moved the keyboard to another group.
    QCOMPARE(activeKeyboardGroup(), 1);

    // The user switches back to the first group: its "c" again.
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XSync(display, False);
    QTRY_COMPARE_WITH_TIMEOUT(activeKeyboardGroup(), 0, kWaitMs);
    QVERIFY(selectAll(selection));
    QCOMPARE(copy(), QByteArray("key C ctrl"));
    QCOMPARE(activeKeyboardGroup(), 0);
    XkbLockGroup(display, XkbUseCoreKbd, 1);
    XSync(display, False);
    QTRY_COMPARE_WITH_TIMEOUT(activeKeyboardGroup(), 1, kWaitMs);

    // A hot key may take neither key of either group: both are the copy and paste keys while
    // their group is active.
    X11HotKeyGrabber grabber(m_connection);
    const QList<HotKeyGrabber::Chord> refused = grabber.keyStrokeChords();
    const quint32 control = CarbonMask::control;
    for (const HotKeyGrabber::Chord &chord : {HotKeyGrabber::Chord{8, control}, HotKeyGrabber::Chord{9, control},
                                              HotKeyGrabber::Chord{34, control}, HotKeyGrabber::Chord{47, control}})
        QVERIFY2(refused.contains(chord), qPrintable(QString::number(chord.first)));
    QCOMPARE(activeKeyboardGroup(), 1);
}

void X11Test::keystrokesNeedALayoutWithLatinLetters_data()
{
    QTest::addColumn<QString>("layouts");  // as setxkbmap takes them
    QTest::addColumn<int>("group");        // the active one
    QTest::addColumn<bool>("keys");        // the keystrokes can be made
    QTest::newRow("English") << QStringLiteral("us") << 0 << true;
    QTest::newRow("Russian alone") << QStringLiteral("ru") << 0 << false;
    QTest::newRow("Russian active, English second") << QStringLiteral("ru,us") << 0 << true;
    QTest::newRow("English first, Russian active") << QStringLiteral("us,ru") << 1 << true;
    QTest::newRow("English third and active") << QStringLiteral("ru,ua,us") << 2 << true;
    QTest::newRow("English third, Russian active") << QStringLiteral("ru,ua,us") << 0 << true;
}

void X11Test::keystrokesNeedALayoutWithLatinLetters()
{
    QFETCH(QString, layouts);
    QFETCH(int, group);
    QFETCH(bool, keys);
    Display *display = m_connection->display();
    const UsKeyboardAfter usAgain;
    QVERIFY2(setKeyboardLayout({QStringLiteral("-layout"), QStringLiteral("us")}),
             "setxkbmap failed (scripts/deps.sh installs x11-xkb-utils)");

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    const QString selection = QStringLiteral("Latin words");
    QVERIFY(m_target->command("focus edit") && m_target->command("set-text " + selection.toUtf8().toHex())
            && m_target->command("select-all") && m_target->waitForKeyboard(selection));
    // The synth has read the keyboard's map before the user switches layouts.
    X11KeySynth synth(m_connection);
    QVERIFY(synth.hasKeysFor(KeySynth::Command::Copy));
    QVERIFY(setKeyboardLayout({QStringLiteral("-layout"), layouts}));
    XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
    XSync(display, False);
    QTRY_COMPARE_WITH_TIMEOUT(activeKeyboardGroup(), group, kWaitMs);

    QCOMPARE(synth.hasKeysFor(KeySynth::Command::Copy), keys);
    QCOMPARE(synth.hasKeysFor(KeySynth::Command::Paste), keys);
    const auto clipboard = std::make_unique<X11Clipboard>();
    clipboard->clear();
    QSignalSpy noKeys(&synth, &KeySynth::noKeys);
    auto copied = synth.post(KeySynth::Command::Copy);
    QTRY_VERIFY_WITH_TIMEOUT(copied->isFinished(), kWaitMs);
    QCOMPARE(copied->succeeded(), keys);
    if (keys) {
        QVERIFY(noKeys.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(await(clipboard->readText()).content.text(), std::optional<QString>(selection),
                                  kWaitMs);
    } else {
        // Said as such, and nothing reached the program.
        QCOMPARE(noKeys.size(), 1);
        QCOMPARE(noKeys.at(0).at(0).value<KeySynth::Command>(), KeySynth::Command::Copy);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F9")}));
        QByteArray line;
        QVERIFY(m_target->waitFor("key", &line));
        QCOMPARE(line, QByteArray("key F9 none"));
        QVERIFY(clipboard->knownEmpty());
    }
    // Neither look nor keystroke moved the keyboard to another group.
    QCOMPARE(activeKeyboardGroup(), group);
}

void X11Test::heldModifiersAreReleasedFirst()
{
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    m_target->send("focus edit");
    QVERIFY(m_target->waitFor("done focus"));
    X11KeySynth::Timing quick;
    quick.releaseWaitMs = 60;
    X11KeySynth synth(m_connection, quick);
    QTRY_VERIFY_WITH_TIMEOUT(synth.focusedWindowClass().contains(QStringLiteral("velarix-target")), kWaitMs);
    // The user still holds Alt and Super from the hot key.
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("super")}));
    QList<std::chrono::nanoseconds> waits;
    connect(&synth, &KeySynth::keysReleased, this, [&](KeySynth::Command, std::chrono::nanoseconds waited) { waits.append(waited); });
    auto posted = synth.post(KeySynth::Command::Copy);
    QSignalSpy done(posted.get(), &PendingOperation::finished);
    QByteArray line;
    QVERIFY(m_target->waitFor("key", &line));
    QCOMPARE(line, QByteArray("key C ctrl"));
    QVERIFY(done.count() == 1 || done.wait(kWaitMs));
    // The keys were held for the whole wait, and that time is told.
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits[0] >= std::chrono::milliseconds(40) && waits[0] <= std::chrono::milliseconds(1000),
             qPrintable(QString::number(waits[0].count())));
    // Nothing is left down afterwards (the keys go out on the synth's own connection: the
    // server handles them in their order, not necessarily before this connection's look).
    const auto keysDown = [this] {
        char keys[32] = {};
        XQueryKeymap(m_connection->display(), keys);
        return QByteArray(keys, 32);
    };
    QTRY_COMPARE_WITH_TIMEOUT(keysDown(), QByteArray(32, '\0'), kWaitMs);
    xdotool({QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("super")});
}

void X11Test::snapshotRestoresEveryFormat()
{
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    const QByteArray probeData("\x00\xff\x10 binary", 10);
    m_target->send("clipboard-set " + QByteArray("before").toHex() + " application/x-velarix-probe "
                   + probeData.toHex());
    QVERIFY(m_target->waitFor("done clipboard-set"));
    X11Clipboard clipboard;
    QTRY_COMPARE_WITH_TIMEOUT(await(clipboard.readText()).content.text(), std::optional<QString>(QStringLiteral("before")),
                              kWaitMs);

    const ClipboardReadResult read = await(clipboard.readAll());
    QVERIFY(read.complete);
    const ClipboardSnapshot snapshot = read.content;
    QStringList types;
    for (const auto &format : snapshot.formats)
        types.append(format.mimeType);
    QVERIFY2(types.contains(QStringLiteral("application/x-velarix-probe")), qPrintable(types.join(u',')));
    QVERIFY2(types.contains(QStringLiteral("text/plain")), qPrintable(types.join(u',')));

    clipboard.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!m_target->clipboardDump().join(' ').contains("x-velarix-probe"), kWaitMs);

    clipboard.restore(snapshot);
    QVERIFY(clipboard.ownsContent());
    // The target reads through its own X connection and may look before our claim reached it
    // there (seen on a loaded machine), so it is asked until it sees the claim.
    QList<QByteArray> formats;
    QTRY_VERIFY2_WITH_TIMEOUT((formats = m_target->clipboardDump())
                                  .contains("application/x-velarix-probe " + probeData.toHex()),
                              formats.join(' '), kWaitMs);
    QVERIFY2(formats.contains("text/plain " + QByteArray("before").toHex()), formats.join(' '));
    // Our own content is read at once, without asking anybody ...
    const ClipboardReadResult own = await(clipboard.readAll());
    QCOMPARE(own.content, snapshot);
    QCOMPARE(own.ownerWaitNanoseconds, 0);
    // ... and what another part of this process puts there later is what is read then.
    QGuiApplication::clipboard()->setText(QStringLiteral("set elsewhere"));
    QCOMPARE(await(clipboard.readAll()).content.text(), std::optional<QString>(QStringLiteral("set elsewhere")));
    QCOMPARE(await(clipboard.readText()).content.text(), std::optional<QString>(QStringLiteral("set elsewhere")));

    // An empty snapshot leaves the clipboard empty.
    clipboard.restore({});
    QTRY_VERIFY_WITH_TIMEOUT(m_target->clipboardDump().isEmpty(), kWaitMs);
}

void X11Test::ownContentIsServedInEveryForm()
{
    // Formats past 64 KiB go in chunks.
    X11SelectionOwner::Limits limits;
    limits.chunkBytes = 64 * 1024;
    X11Clipboard clipboard({}, {}, limits);
    QString text;
    while (text.size() < 300 * 1024)
        text += QStringLiteral("Grüße, 世界 %1\n").arg(text.size());
    QByteArray image(700 * 1024, '\0');
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char(i * 13);
    const ClipboardSnapshot content{{{QStringLiteral("text/plain"), text.toUtf8()},
                                     {QStringLiteral("image/png"), image},
                                     {QStringLiteral("application/x-velarix-small"), QByteArray("\x00\x01", 2)}}};
    clipboard.restore(content);
    QVERIFY(clipboard.ownsContent());

    // Another application reads every format, the large ones through INCR (once the server
    // has the new owner: taking the selection costs no round trip) ...
    X11ClipboardReader other;
    QTRY_VERIFY_WITH_TIMEOUT(!await(other.readAll()).content.isEmpty(), kWaitMs);
    const ClipboardReadResult all = await(other.readAll());
    QVERIFY(all.complete);
    QCOMPARE(all.content.formats.size(), content.formats.size());
    for (qsizetype i = 0; i < content.formats.size(); ++i) {
        QCOMPARE(all.content.formats[i].mimeType, content.formats[i].mimeType);
        QVERIFY2(all.content.formats[i].data == content.formats[i].data, qPrintable(content.formats[i].mimeType));
    }
    QCOMPARE(await(other.readText()).content.text(), std::optional<QString>(text));
    // ... and so does a Qt application, which asks by its own names.
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    const QList<QByteArray> formats = m_target->clipboardDump();
    QVERIFY2(formats.contains("application/x-velarix-small " + QByteArray("\x00\x01", 2).toHex()), formats.join(' ').left(200));
    QVERIFY2(formats.contains("text/plain " + text.toUtf8().toHex()), formats.join(' ').left(200));
}

void X11Test::anotherOwnerEndsOurs()
{
    X11Clipboard clipboard;
    auto offer = clipboard.setTextForPaste(QStringLiteral("offered"), int(kWaitMs), std::nullopt);
    QSignalSpy ended(offer.get(), &PendingOperation::finished);
    QVERIFY(clipboard.ownsContent());

    FakeSelectionOwner other({{"UTF8_STRING", "UTF8_STRING", "theirs"}});
    QVERIFY(other.takeOwnership());
    // The offer ends untaken, well before its time-out, and the other content is read.
    QVERIFY(ended.wait(kWaitMs / 2));
    QVERIFY(!offer->succeeded());
    QVERIFY(!clipboard.ownsContent());
    QCOMPARE(await(clipboard.readText()).content.text(), std::optional<QString>(QStringLiteral("theirs")));
}

void X11Test::clipboardChangeIsInPlaceOnReturn_data()
{
    QTest::addColumn<bool>("pasteOffer");
    // A copy keystroke follows the clear, a paste keystroke the offer, each on a connection
    // of its own.
    QTest::newRow("clear") << false;
    QTest::newRow("paste offer") << true;
}

void X11Test::clipboardChangeIsInPlaceOnReturn()
{
    QFETCH(bool, pasteOffer);
    X11Clipboard clipboard;
    clipboard.restore({{{QStringLiteral("text/plain"), QByteArray("ours before")}}});
    FakeSelectionOwner other({{"UTF8_STRING", "UTF8_STRING", "theirs"}});
    QVERIFY(other.takeOwnership());

    // Another client holds the server: requests of every other connection wait meanwhile, as
    // on a busy server that serves the connections in an order of its own.
    xcb_connection_t *holder = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([holder] { xcb_disconnect(holder); });
    QVERIFY(!xcb_connection_has_error(holder));
    const xcb_atom_t clipboardAtom = [holder] {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(holder, xcb_intern_atom(holder, 0, 9, "CLIPBOARD"), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }();
    const auto ownerNow = [holder, clipboardAtom] {
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(holder, xcb_get_selection_owner(holder, clipboardAtom), nullptr), &std::free);
        return reply ? reply->owner : xcb_window_t(XCB_NONE);
    };
    const xcb_window_t theirs = ownerNow();
    QVERIFY(theirs != XCB_NONE);
    xcb_grab_server(holder);
    ownerNow();  // the grab is in force
    // It lets go once the change is read, or after a while when the change waits for it.
    std::promise<void> read;
    std::thread release([holder, done = read.get_future()] {
        done.wait_for(std::chrono::milliseconds(1500));
        xcb_ungrab_server(holder);
        xcb_flush(holder);
    });
    const auto joinRelease = qScopeGuard([&] {
        read.set_value();
        release.join();
    });

    std::unique_ptr<PendingOperation> offer;
    if (pasteOffer)
        offer = clipboard.setTextForPaste(QStringLiteral("offered"), int(kWaitMs), std::nullopt);
    else
        clipboard.clear();
    // What the server says now, the holder being the one client it serves, is what the
    // application a keystroke goes to would find.
    const xcb_window_t owner = ownerNow();
    if (pasteOffer) {
        QVERIFY(owner != XCB_NONE);
        QVERIFY(owner != theirs);
    } else {
        QCOMPARE(owner, xcb_window_t(XCB_NONE));
    }
}

void X11Test::emptyClipboardIsKnownWithoutAsking()
{
    X11Clipboard clipboard;
    clipboard.clear();
    // Once the server told the owner's thread, a backup of the empty clipboard is done at
    // once; the text read after a copy keystroke still asks.
    QTRY_VERIFY_WITH_TIMEOUT(clipboard.readAll()->isFinished(), kWaitMs);
    QCOMPARE(clipboard.readAll()->result().content, ClipboardSnapshot{});
    QVERIFY(clipboard.knownEmpty());
    QVERIFY(!clipboard.readText()->isFinished());

    // Another application takes the clipboard: it is told, and backups ask it again.
    bool toldTaken = false;
    connect(&clipboard, &Clipboard::changed, this, [&] { toldTaken = toldTaken || !clipboard.knownEmpty(); });
    auto other = std::make_unique<FakeSelectionOwner>(QList<FakeSelectionOwner::Format>{{"UTF8_STRING", "UTF8_STRING", "theirs"}});
    QVERIFY(other->takeOwnership());
    QTRY_VERIFY_WITH_TIMEOUT(toldTaken, kWaitMs);
    QVERIFY(!clipboard.readAll()->isFinished());
    QCOMPARE(await(clipboard.readAll()).content.text(), std::optional<QString>(QStringLiteral("theirs")));
    // It quits: the clipboard is empty again, and known to be.
    other.reset();
    QTRY_VERIFY_WITH_TIMEOUT(clipboard.readAll()->isFinished(), kWaitMs);
}

void X11Test::takingsAreOtherClientsSinceOurLastChange()
{
    X11Clipboard clipboard;
    QVERIFY(clipboard.tellsTakings() || QTest::qWaitFor([&] { return clipboard.tellsTakings(); }, kWaitMs));
    const ClipboardSnapshot ours{{{QStringLiteral("text/plain"), QByteArray("ours")}}};
    const auto noticed = [&](const std::function<bool()> &state) {
        return QTest::qWaitFor(state, kWaitMs);
    };
    // Our own content, before and after the server's notice of it, is no taking.
    clipboard.restore(ours);
    QVERIFY(!clipboard.takenSinceOurChange());
    X11ClipboardReader reader;
    QVERIFY(noticed([&] { return await(reader.readText()).content.text() == std::optional<QString>("ours"); }));
    QVERIFY(!clipboard.takenSinceOurChange());

    // Another client takes it: told, with the server's time.
    auto first = std::make_unique<FakeSelectionOwner>(QList<FakeSelectionOwner::Format>{{"UTF8_STRING", "UTF8_STRING", "first"}});
    QVERIFY(first->takeOwnership());
    QVERIFY(noticed([&] { return clipboard.takenSinceOurChange().has_value(); }));
    const ClipboardTaking taking = *clipboard.takenSinceOurChange();

    // We empty it: from that moment nothing is a taking, whether or not the notice of our clear
    // has come, and after it has.
    clipboard.clear();
    QVERIFY(!clipboard.takenSinceOurChange());
    QVERIFY(noticed([&] { return clipboard.knownEmpty(); }));
    QVERIFY(!clipboard.takenSinceOurChange());

    // A later taking has a later serial and time; our restore ends it as well.
    FakeSelectionOwner second({{"UTF8_STRING", "UTF8_STRING", "second"}});
    QVERIFY(second.takeOwnership());
    QVERIFY(noticed([&] { return clipboard.takenSinceOurChange().has_value(); }));
    const ClipboardTaking later = *clipboard.takenSinceOurChange();
    QVERIFY(later.serial > taking.serial);
    QVERIFY(serverTimeAtOrBefore(taking.serverTime, later.serverTime));
    clipboard.restore(ours);
    QVERIFY(!clipboard.takenSinceOurChange());
    QVERIFY(noticed([&] { return await(reader.readText()).content.text() == std::optional<QString>("ours"); }));
    QVERIFY(!clipboard.takenSinceOurChange());
    // An owner that goes away takes nothing.
    first.reset();
    QVERIFY(!clipboard.takenSinceOurChange());
}

void X11Test::restoreKeepsATakingSinceTheTimeGiven()
{
    X11Clipboard clipboard;
    X11ClipboardReader reader;
    const ClipboardSnapshot ours{{{QStringLiteral("text/plain"), QByteArray("ours")}}};
    const auto holds = [&](const char *text) {
        return QTest::qWaitFor(
            [&] { return await(reader.readText()).content.text() == std::optional<QString>(QString::fromUtf8(text)); },
            kWaitMs);
    };
    clipboard.restore(ours);
    QVERIFY(holds("ours"));
    // The server's clock moves on (times are in milliseconds: within the same one, the server
    // cannot tell the order of two changes).
    ServerClock clock;
    QVERIFY(clock.isValid());
    const ServerTime restored = clock.now();
    QVERIFY(QTest::qWaitFor([&] { return clock.now() != restored; }, kWaitMs));
    // The user's program takes it; the server tells its time.
    FakeSelectionOwner users({{"UTF8_STRING", "UTF8_STRING", "the user's"}});
    QVERIFY(users.takeOwnership());
    QVERIFY(QTest::qWaitFor([&] { return clipboard.takenSinceOurChange().has_value(); }, kWaitMs));
    const ServerTime taken = clipboard.takenSinceOurChange()->serverTime;

    // Taken at the time given: it stays, and we are told we hold nothing.
    clipboard.restoreUnlessTakenSince(ours, taken);
    QVERIFY(holds("the user's"));
    QVERIFY(QTest::qWaitFor([&] { return !clipboard.ownsContent(); }, kWaitMs));
    // Taken before it: ours goes back, and the server tells us so (besides the change's own
    // word at once).
    QVERIFY(QTest::qWaitFor([&] { return clock.now() != taken; }, kWaitMs));
    QSignalSpy changed(&clipboard, &Clipboard::changed);
    clipboard.restoreUnlessTakenSince(ours, taken + 1);
    QVERIFY(holds("ours"));
    QVERIFY(clipboard.ownsContent());
    QVERIFY(QTest::qWaitFor([&] { return changed.size() >= 2; }, kWaitMs));
    // Nobody took it since our own last change (here, emptying it), however early the time
    // given: ours goes back.
    clipboard.clear();
    QVERIFY(QTest::qWaitFor([&] { return changed.size() >= 4 && clipboard.knownEmpty(); }, kWaitMs));
    clipboard.restoreUnlessTakenSince({{{QStringLiteral("text/plain"), QByteArray("again")}}}, taken - 1000);
    QVERIFY(holds("again"));
    QVERIFY(clipboard.ownsContent());
}

void X11Test::clipboardManagerKeepsContentAtQuit_data()
{
    QTest::addColumn<bool>("manager");
    QTest::addColumn<FakeClipboardManager::Behaviour>("behaviour");
    QTest::newRow("manager keeps it") << true << FakeClipboardManager::Behaviour::saves;
    QTest::newRow("manager silent") << true << FakeClipboardManager::Behaviour::silent;
    QTest::newRow("no manager") << false << FakeClipboardManager::Behaviour::saves;
}

void X11Test::clipboardManagerKeepsContentAtQuit()
{
    QFETCH(bool, manager);
    QFETCH(FakeClipboardManager::Behaviour, behaviour);
    std::unique_ptr<FakeClipboardManager> keeper;
    if (manager) {
        keeper = std::make_unique<FakeClipboardManager>(behaviour);
        QVERIFY(keeper->start());
    }
    // A manager that answers, or none, must not hold the end up for the time-out: a long one
    // tells that apart even on a busy machine. A silent one is waited out, so briefly.
    const bool silent = manager && behaviour == FakeClipboardManager::Behaviour::silent;
    const int managerTimeoutMs = silent ? 400 : 5000;
    X11SelectionOwner::Limits limits;
    limits.managerTimeout = std::chrono::milliseconds(managerTimeoutMs);
    auto clipboard = std::make_unique<X11Clipboard>(QByteArray(), X11ClipboardReader::Limits{}, limits);
    // Restored just before the end: the hand-over still has it.
    clipboard->restore({{{QStringLiteral("text/plain"), QByteArray("the user's clipboard")}}});
    QElapsedTimer clock;
    clock.start();
    clipboard.reset();
    const qint64 took = clock.elapsed();

    if (manager && behaviour == FakeClipboardManager::Behaviour::saves) {
        QCOMPARE(keeper->savedText(), std::optional<QByteArray>("the user's clipboard"));
        QVERIFY2(took < managerTimeoutMs, qPrintable(QString::number(took)));
    } else if (manager) {
        // A silent manager holds the end up no longer than its time-out.
        QVERIFY2(took >= managerTimeoutMs && took < managerTimeoutMs + 1500, qPrintable(QString::number(took)));
    } else {
        QVERIFY2(took < managerTimeoutMs, qPrintable(QString::number(took)));
    }
}

void X11Test::readerAnswers_data()
{
    QTest::addColumn<QList<FakeSelectionOwner::Format>>("offered");
    QTest::addColumn<FakeSelectionOwner::Behaviour>("behaviour");
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<ClipboardSnapshot>("whole");
    QTest::addColumn<std::optional<QString>>("text");

    using Format = FakeSelectionOwner::Format;
    const auto answers = FakeSelectionOwner::Behaviour::answers;
    QTest::newRow("no owner") << QList<Format>{} << answers << 0 << true << ClipboardSnapshot{}
                              << std::optional<QString>();

    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    QByteArray image(700 * 1024, '\0');
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char(i * 7);
    const QList<Format> large{{"UTF8_STRING", "UTF8_STRING", big},
                              {"STRING", "STRING", big},
                              {"image/png", "image/png", image}};
    QTest::newRow("large formats through INCR")
        << large << answers << 64 * 1024 << true
        << ClipboardSnapshot{{{QStringLiteral("text/plain"), big}, {QStringLiteral("image/png"), image}}}
        << std::optional<QString>(QString::fromLatin1(big));

    const QByteArray latin1("Gr\xfc\xdf" "e, caf\xe9");
    const QString latin1Text = QString::fromLatin1(latin1);
    QTest::newRow("Latin-1 text only")
        << QList<Format>{{"STRING", "STRING", latin1}} << answers << 0 << true
        << ClipboardSnapshot{{{QStringLiteral("text/plain"), latin1Text.toUtf8()}}} << std::optional<QString>(latin1Text);

    QTest::newRow("owner that never answers")
        << QList<Format>{{"UTF8_STRING", "UTF8_STRING", "unreachable"}} << FakeSelectionOwner::Behaviour::silent << 0
        << false << ClipboardSnapshot{} << std::optional<QString>();
}

void X11Test::readerAnswers()
{
    QFETCH(QList<FakeSelectionOwner::Format>, offered);
    QFETCH(FakeSelectionOwner::Behaviour, behaviour);
    QFETCH(int, chunkBytes);
    QFETCH(bool, complete);
    QFETCH(ClipboardSnapshot, whole);
    QFETCH(std::optional<QString>, text);

    std::unique_ptr<FakeSelectionOwner> owner;
    if (offered.isEmpty()) {
        XSetSelectionOwner(m_connection->display(), XInternAtom(m_connection->display(), "CLIPBOARD", False), None,
                           CurrentTime);
        XSync(m_connection->display(), False);
    } else {
        owner = std::make_unique<FakeSelectionOwner>(offered, behaviour, chunkBytes);
        QVERIFY(owner->takeOwnership());
    }
    X11ClipboardReader::Limits limits;
    limits.answerTimeout = std::chrono::milliseconds(300);
    X11ClipboardReader reader({}, limits);

    QElapsedTimer clock;
    clock.start();
    const ClipboardReadResult all = await(reader.readAll());
    QCOMPARE(all.complete, complete);
    QCOMPARE(all.content.formats.size(), whole.formats.size());
    for (qsizetype i = 0; i < whole.formats.size(); ++i) {
        QCOMPARE(all.content.formats[i].mimeType, whole.formats[i].mimeType);
        QVERIFY2(all.content.formats[i].data == whole.formats[i].data, qPrintable(whole.formats[i].mimeType));
    }
    const ClipboardReadResult plain = await(reader.readText());
    QCOMPARE(plain.complete, complete);
    QCOMPARE(plain.content.text(), text);

    if (!owner) {
        QCOMPARE(all.ownerWaitNanoseconds, 0);
        return;
    }
    // Only the time spent waiting for the owner counts; an owner that has answered before the
    // reader looks leaves none.
    QVERIFY(all.ownerWaitNanoseconds >= 0 && all.ownerWaitNanoseconds <= clock.nsecsElapsed());
    if (behaviour == FakeSelectionOwner::Behaviour::silent) {
        // Each read gives up after the owner's silence, and not much later; the silence is
        // the owner's time.
        QVERIFY2(clock.elapsed() < 2 * 300 + 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(all.ownerWaitNanoseconds >= 250'000'000, qPrintable(QString::number(all.ownerWaitNanoseconds)));
        QVERIFY(owner->requestsSeen() >= 2);
    }
    if (chunkBytes > 0)
        QTRY_COMPARE_WITH_TIMEOUT(owner->chunkedTransfers(), 3, kWaitMs);  // two text reads, one image
}

void X11Test::readerBoundsEndARead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<int>("chunkDelayMs");
    QTest::addColumn<int>("readTimeoutMs");
    QTest::addColumn<qint64>("maxBytes");

    // An owner that keeps answering, a piece every 60 ms, each well within the silence it
    // is allowed: the whole transfer would take about four seconds.
    QByteArray slow(64 * 1024, '\0');
    for (qsizetype i = 0; i < slow.size(); ++i)
        slow[i] = char('a' + i % 26);
    QTest::newRow("slow pieces past the whole-read bound") << slow << 1024 << 60 << 700 << qint64(256) * 1024 * 1024;

    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    QTest::newRow("large text past the size bound") << big << 64 * 1024 << 0 << 5000 << qint64(1024) * 1024;
}

void X11Test::readerBoundsEndARead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, chunkBytes);
    QFETCH(int, chunkDelayMs);
    QFETCH(int, readTimeoutMs);
    QFETCH(qint64, maxBytes);

    FakeSelectionOwner owner({{"UTF8_STRING", "UTF8_STRING", text}, {"STRING", "STRING", text}},
                             FakeSelectionOwner::Behaviour::answers, chunkBytes, std::chrono::milliseconds(chunkDelayMs));
    QVERIFY(owner.takeOwnership());
    X11ClipboardReader::Limits limits;
    limits.answerTimeout = std::chrono::milliseconds(300);
    limits.readTimeout = std::chrono::milliseconds(readTimeoutMs);
    limits.maxBytes = maxBytes;
    X11ClipboardReader reader({}, limits);

    // Each read ends unfinished, and keeps no part of the text.
    for (const bool whole : {true, false}) {
        QElapsedTimer clock;
        clock.start();
        const ClipboardReadResult result = await(whole ? reader.readAll() : reader.readText());
        const qint64 took = clock.elapsed();
        QVERIFY(!result.complete);
        QVERIFY(result.content.isEmpty());
        QCOMPARE(result.content.text(), std::optional<QString>());
        if (chunkDelayMs > 0) {
            // The whole-read bound ended it, not the owner's silence: it kept sending pieces.
            QVERIFY2(took >= readTimeoutMs - 20 && took < readTimeoutMs + 1500, qPrintable(QString::number(took)));
            QVERIFY2(owner.chunksSent() >= 5, qPrintable(QString::number(owner.chunksSent())));
        }
    }
}

void X11Test::readerNeverWaitsOnTheGuiThread()
{
    FakeSelectionOwner owner({{"UTF8_STRING", "UTF8_STRING", "unreachable"}}, FakeSelectionOwner::Behaviour::silent);
    QVERIFY(owner.takeOwnership());
    const auto clipboard = std::make_unique<X11Clipboard>();
    QElapsedTimer clock;
    clock.start();
    auto read = clipboard->readAll();
    // The call returned at once, and the event loop keeps turning while the owner is silent.
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    int turns = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(10);
    const ClipboardReadResult result = await(std::move(read));
    QVERIFY(!result.complete);
    QVERIFY(result.content.isEmpty());
    QVERIFY2(turns >= 20, qPrintable(QString::number(turns)));
}

void X11Test::altRightClickIsSwallowed()
{
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());
    X11PointerHook hook(m_connection);
    QSignalSpy spy(&hook, &PointerHook::altRightClicked);
    QCOMPARE(hook.start(), PointerHook::Result::Ok);
    QCOMPARE(hook.start(), PointerHook::Result::Ok);
    QVERIFY(hook.isActive());

    // The target window spans (100, 100) to (500, 300).
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("160")}));
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("3"),
                     QStringLiteral("keyup"), QStringLiteral("alt")}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kWaitMs);
    QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(250, 160));
    // Alt with Control held as well is ours too.
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("alt"), QStringLiteral("click"),
                     QStringLiteral("3"), QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("ctrl")}));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kWaitMs);

    // A plain right-click reaches the target; it is the first the target sees.
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    QByteArray line;
    QVERIFY(m_target->waitFor("right-press", &line));
    QCOMPARE(line, QByteArray("right-press 250 160"));
    QCOMPARE(m_target->count("right-press"), 1);
    QCOMPARE(spy.count(), 2);

    // Stopped, the hook lets Alt + right-click through.
    hook.stop();
    QVERIFY(!hook.isActive());
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("3"),
                     QStringLiteral("keyup"), QStringLiteral("alt")}));
    QVERIFY(m_target->waitFor("right-press"));
    QCOMPARE(spy.count(), 2);
}

void X11Test::pointerGrabHeldByAnotherClientFails()
{
    OtherClient other;
    QVERIFY(other.display);
    XGrabButton(other.display, Button3, Mod1Mask, DefaultRootWindow(other.display), False, ButtonPressMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(other.display, False);
    X11PointerHook hook(m_connection);
    // Tried again every second while wanted, the grab held by the other client is logged once.
    platformLog().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordPlatformLog);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (int attempt = 0; attempt < 3; ++attempt) {
        QCOMPARE(hook.start(), PointerHook::Result::TakenByOther);
        QVERIFY(!hook.isActive());
    }
    const auto heldLines = [] {
        return platformLog().filter(QStringLiteral("Alt + right button is held by another client")).size();
    };
    QCOMPARE(heldLines(), 1);
    XUngrabButton(other.display, Button3, Mod1Mask, DefaultRootWindow(other.display));
    XSync(other.display, False);
    QCOMPARE(hook.start(), PointerHook::Result::Ok);
    // Taken again later: said again, once.
    hook.stop();
    XGrabButton(other.display, Button3, Mod1Mask, DefaultRootWindow(other.display), False, ButtonPressMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(other.display, False);
    QCOMPARE(hook.start(), PointerHook::Result::TakenByOther);
    QCOMPARE(hook.start(), PointerHook::Result::TakenByOther);
    QCOMPARE(heldLines(), 2);
    XUngrabButton(other.display, Button3, Mod1Mask, DefaultRootWindow(other.display));
    XSync(other.display, False);
}

void X11Test::inputAccessTellsGrantedFromStale()
{
    X11InputAccess access(m_connection, {});
    QSignalSpy spy(&access, &InputAccess::stateChanged);
    QVERIFY(access.isTrusted());
    QCOMPARE(access.state(), InputAccessState::Granted);
    // Another client holding the probe's grab makes the probe fail: trusted but stale.
    OtherClient other;
    QVERIFY(other.display);
    const int keycode = X11InputAccess::probeKeycode(other.display);
    const unsigned modifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    XGrabKey(other.display, keycode, modifiers, DefaultRootWindow(other.display), False, GrabModeAsync, GrabModeAsync);
    XSync(other.display, False);
    QCOMPARE(access.state(), InputAccessState::Stale);
    QCOMPARE(spy.count(), 1);
    // No dialog in the stale state: access is there, only the probe fails.
    access.requestPrompt();
    QVERIFY(!access.dialog());
    XUngrabKey(other.display, keycode, modifiers, DefaultRootWindow(other.display));
    XSync(other.display, False);
    QCOMPARE(access.state(), InputAccessState::Granted);
    QCOMPARE(spy.count(), 2);
}

void X11Test::focusProbeTellsEditableFromStatic()
{
    const X11FocusOwner owner;
    AtSpiFocusProbe probe([&owner] { return owner.processId(); });
    // No accessibility bus yet (our session bus starts nothing on demand): nothing is known.
    probe.start();
    QCOMPARE(ask(probe), std::optional<FocusedElement>(FocusedElement{}));

    // The bus starts later: the probe connects by itself, without being asked.
    QVERIFY(m_session.startAccessibilityBus());
    QTRY_VERIFY_WITH_TIMEOUT(probe.isConnected(), kWaitMs);
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start(QStringLiteral("velarix-target"), true));

    m_target->send("focus label");
    QVERIFY(m_target->waitFor("done focus"));
    // The target's window has the keyboard, and names the target's process.
    QTRY_COMPARE_WITH_TIMEOUT(owner.processId(), std::optional<qint64>(m_target->processId()), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(isStaticLabel(ask(probe)), kWaitMs);

    m_target->send("focus edit");
    FocusedElement edit;
    const auto isEdit = [&] {
        const auto element = ask(probe);
        if (element)
            edit = *element;
        return element && element->editable == std::optional<bool>(true);
    };
    QTRY_VERIFY_WITH_TIMEOUT(isEdit(), kWaitMs);
    QVERIFY(edit.known && edit.present);
    QVERIFY(edit.editableText);
    QVERIFY(edit.text);
    QVERIFY2(edit.role != QLatin1String("label") && !edit.role.isEmpty(), qPrintable(edit.role));

    // Elements nobody can type into, told apart by what they offer. A read-only field offers
    // the editable-text interface, as a web page in a browser does, but does not report the
    // editable state. Text that can be selected from the keyboard, as a page's text can, offers
    // the text interface alone. A container that takes the focus and holds no text, as a web
    // browser's window chrome, offers neither.
    struct Step {
        QByteArray widget;
        FocusedElement expected;
    };
    const Step steps[] = {
        {"readonly", {true, true, false, true, edit.role, true}},
        {"selectable", {true, true, false, false, QStringLiteral("label"), true}},
        {"panel", {true, true, false, false, QStringLiteral("panel"), false}},
    };
    FocusedElement previous = edit;
    for (const Step &step : steps) {
        m_target->send("focus " + step.widget);
        QVERIFY(m_target->waitFor("focus " + step.widget));
        FocusedElement now;
        const auto focusMoved = [&] {
            const auto element = ask(probe);
            if (element)
                now = *element;
            return element && element->present && *element != previous;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(focusMoved(), step.widget.constData(), kWaitMs);
        QVERIFY2(now == step.expected, qPrintable(QStringLiteral("%1: editable text %2, role %3, text %4")
                                                      .arg(QString::fromLatin1(step.widget))
                                                      .arg(now.editableText)
                                                      .arg(now.role)
                                                      .arg(now.text)));
        previous = now;
    }

    m_target->send("focus label");
    QTRY_VERIFY_WITH_TIMEOUT(isStaticLabel(ask(probe)), kWaitMs);
}

void X11Test::focusOwnerIsTheWindowsClient_data()
{
    QTest::addColumn<bool>("resourceExtension");
    // The program's top-level names a process (_NET_WM_PID); otherwise it names none, and a
    // reparenting window manager holds it in a frame and marks it as managed (WM_STATE).
    QTest::addColumn<bool>("namesProcess");
    QTest::addColumn<QString>("focusOn");  // "top-level", "child", "frame"
    QTest::newRow("server tells, focus on the top-level") << true << true << "top-level";
    QTest::newRow("server tells, focus on a window inside") << true << true << "child";
    QTest::newRow("server without the extension") << false << true << "top-level";
    QTest::newRow("server without the extension, focus inside") << false << true << "child";
    QTest::newRow("framed window naming no process, focus on it") << true << false << "top-level";
    QTest::newRow("framed window naming no process, focus inside") << true << false << "child";
    QTest::newRow("framed window naming no process, focus on the frame") << true << false << "frame";
    QTest::newRow("framed window naming no process, server without the extension") << false << false << "child";
}

void X11Test::focusOwnerIsTheWindowsClient()
{
    QFETCH(bool, resourceExtension);
    QFETCH(bool, namesProcess);
    QFETCH(QString, focusOn);
    // The window names a process id that is not its client's, as a sandboxed program's does.
    constexpr qint64 kNamedProcess = 2;
    static QByteArray plainDisplay;
    if (!resourceExtension && plainDisplay.isEmpty())
        plainDisplay = m_session.startDisplay({"-extension", "X-Resource"});
    const QByteArray displayName = resourceExtension ? m_session.display() : plainDisplay;
    QVERIFY(!displayName.isEmpty());
    Display *display = XOpenDisplay(displayName.constData());
    QVERIFY(display);
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    QCOMPARE(bool(XQueryExtension(display, "X-Resource", &opcode, &eventBase, &errorBase)), resourceExtension);

    const Window root = DefaultRootWindow(display);
    // The window manager's frame, of a client of its own.
    Display *windowManager = XOpenDisplay(displayName.constData());
    QVERIFY(windowManager);
    const auto closeWindowManager = qScopeGuard([windowManager] { XCloseDisplay(windowManager); });
    const Window frame = namesProcess ? None : XCreateSimpleWindow(windowManager, root, 0, 0, 220, 130, 0, 0, 0);
    XSync(windowManager, False);
    const Window topLevel = XCreateSimpleWindow(display, namesProcess ? root : frame, 10, 20, 200, 100, 0, 0, 0);
    const Window child = XCreateSimpleWindow(display, topLevel, 10, 10, 50, 50, 0, 0, 0);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (namesProcess) {
        nameProcess(display, topLevel, kNamedProcess);
    } else {
        // As the window manager does for the window it manages and makes active.
        const Atom state = XInternAtom(windowManager, "WM_STATE", False);
        const long normal[2] = {1, long(None)};  // NormalState
        XChangeProperty(windowManager, topLevel, state, state, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(normal), 2);
        XChangeProperty(windowManager, root, activeWindow, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&topLevel), 1);
        XMapWindow(windowManager, frame);
        XSync(windowManager, False);
    }
    const auto noActiveWindow = qScopeGuard([display, root, activeWindow] {
        XDeleteProperty(display, root, activeWindow);
        XSync(display, False);
    });
    XMapWindow(display, child);
    XMapWindow(display, topLevel);
    XSync(display, False);
    const Window focus = focusOn == QLatin1String("child") ? child : focusOn == QLatin1String("frame") ? frame : topLevel;
    XSetInputFocus(display, focus, RevertToPointerRoot, CurrentTime);
    XSync(display, False);

    // The server knows the window's client is this process; without the extension the
    // window's word is all there is.
    const X11FocusOwner owner(displayName);
    std::optional<qint64> expected;
    if (resourceExtension)
        expected = QCoreApplication::applicationPid();
    else if (namesProcess)
        expected = kNamedProcess;
    QCOMPARE(owner.processId(), expected);
    // The program's window is its top-level, wherever the focus is within it.
    QCOMPARE(owner.window(), std::optional<quint32>(quint32(topLevel)));
    XDestroyWindow(display, topLevel);
    if (frame != None)
        XDestroyWindow(windowManager, frame);
}

void X11Test::focusAskedAgainFollowsTheFocus()
{
    // The same askers, asked again and again while the focus moves among two programs'
    // windows, a window inside one of them, and no window at all (the active one counts).
    Display *display = XOpenDisplay(m_session.display().constData());
    QVERIFY(display);
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    const Window root = DefaultRootWindow(display);
    const auto topLevel = [&](const char *instance, const char *className, qint64 process) {
        const Window window = XCreateSimpleWindow(display, root, 10, 10, 200, 100, 0, 0, 0);
        XClassHint hint{const_cast<char *>(instance), const_cast<char *>(className)};
        XSetClassHint(display, window, &hint);
        nameProcess(display, window, process);
        XMapWindow(display, window);
        return window;
    };
    const Window terminal = topLevel("xterm", "XTerm", 2);
    const Window editor = topLevel("velarix-editor", "Velarix-editor", 3);
    const Window inside = XCreateSimpleWindow(display, editor, 10, 10, 50, 50, 0, 0, 0);
    XMapWindow(display, inside);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XChangeProperty(display, root, activeWindow, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&editor), 1);
    XSync(display, False);
    const auto cleanUp = qScopeGuard([&] {
        XDeleteProperty(display, root, activeWindow);
        XDestroyWindow(display, terminal);
        XDestroyWindow(display, editor);
        XSync(display, False);
    });

    const X11FocusOwner owner(m_session.display());
    X11TerminalSelection terminals(m_session.display());
    struct Step {
        Window focus;
        Window program;
        TerminalKind kind;
    };
    const Step steps[] = {
        {terminal, terminal, TerminalKind::selectionOnly},
        {terminal, terminal, TerminalKind::selectionOnly},
        {editor, editor, TerminalKind::none},
        {terminal, terminal, TerminalKind::selectionOnly},
        {inside, editor, TerminalKind::none},
        {inside, editor, TerminalKind::none},
        {terminal, terminal, TerminalKind::selectionOnly},
        {PointerRoot, editor, TerminalKind::none},
        {editor, editor, TerminalKind::none},
        {inside, editor, TerminalKind::none},
    };
    int index = 0;
    for (const Step &step : steps) {
        XSetInputFocus(display, step.focus, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        const QByteArray where = "step " + QByteArray::number(index++);
        QVERIFY2(owner.window() == std::optional<quint32>(quint32(step.program)), where.constData());
        QVERIFY2(terminals.focusedTerminal() == step.kind, where.constData());
    }
    // The class a window names now, not the one it named when last asked.
    XSetInputFocus(display, editor, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    QCOMPARE(terminals.focusedTerminal(), TerminalKind::none);
    XClassHint renamed{const_cast<char *>("urxvt"), const_cast<char *>("URxvt")};
    XSetClassHint(display, editor, &renamed);
    XSync(display, False);
    QCOMPARE(terminals.focusedTerminal(), TerminalKind::selectionOnly);
}

void X11Test::focusProbeFindsAProgramWhoseWindowNamesAnotherProcess_data()
{
    QTest::addColumn<bool>("namesVelarix");
    // Under Flatpak a program's windows name the id it has in its own process namespace.
    QTest::newRow("window names the sandbox's process id") << false;
    QTest::newRow("window names Velarix's process id") << true;
}

void X11Test::focusProbeFindsAProgramWhoseWindowNamesAnotherProcess()
{
    QFETCH(bool, namesVelarix);
    QVERIFY(m_session.startAccessibilityBus());
    const X11FocusOwner owner;
    AtSpiFocusProbe probe([&owner] { return owner.processId(); });
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(probe.isConnected(), kWaitMs);
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start(QStringLiteral("velarix-target"), true));
    QVERIFY(m_target->command("focus label"));
    QTRY_COMPARE_WITH_TIMEOUT(owner.processId(), std::optional<qint64>(m_target->processId()), kWaitMs);
    Display *display = m_connection->display();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    nameProcess(display, focus, namesVelarix ? QCoreApplication::applicationPid() : 2);

    // The X server tells the target's own process, whatever its window names.
    QCOMPARE(owner.processId(), std::optional<qint64>(m_target->processId()));
    QTRY_VERIFY_WITH_TIMEOUT(isStaticLabel(ask(probe)), kWaitMs);
}

void X11Test::focusProbeFollowsTheSandboxInstance_data()
{
    QTest::addColumn<QByteArray>("programInstance");
    QTest::addColumn<QByteArray>("busInstance");
    QTest::addColumn<bool>("known");
    // The program with the keyboard reaches the bus through a proxy: the bus names the proxy's
    // process, which shares the program's sandbox instance.
    QTest::newRow("proxy of the program's sandbox") << QByteArray("1946215863") << QByteArray("1946215863") << true;
    QTest::newRow("process of another sandbox") << QByteArray("1946215863") << QByteArray("284113") << false;
    QTest::newRow("neither in a sandbox") << QByteArray() << QByteArray() << false;
}

void X11Test::focusProbeFollowsTheSandboxInstance()
{
    QFETCH(QByteArray, programInstance);
    QFETCH(QByteArray, busInstance);
    QFETCH(bool, known);
    QVERIFY(m_session.startAccessibilityBus());
    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start(QStringLiteral("velarix-target"), true));
    QVERIFY(m_target->command("focus label"));
    // The program with the keyboard is another process than the one on the bus (the target).
    const qint64 program = m_target->processId() + 1;
    QTemporaryDir processes;
    QVERIFY(processes.isValid());
    if (!programInstance.isEmpty())
        QVERIFY(writeSandboxNote(processes.path(), program, programInstance));
    if (!busInstance.isEmpty())
        QVERIFY(writeSandboxNote(processes.path(), m_target->processId(), busInstance));
    AtSpiFocusProbe probe([program] { return program; }, AtSpiFocusProbe::Limits{}, SandboxLookup(processes.path()));
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(probe.isConnected(), kWaitMs);

    if (known) {
        QTRY_VERIFY_WITH_TIMEOUT(isStaticLabel(ask(probe)), kWaitMs);
        return;
    }
    // The target's label is on the bus and has the focus, yet belongs to no program with the
    // keyboard: nothing is known (once the target's label is surely in reach, shown by a
    // probe that follows the target itself).
    AtSpiFocusProbe direct([this] { return m_target->processId(); });
    direct.start();
    QTRY_VERIFY_WITH_TIMEOUT(direct.isConnected(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(isStaticLabel(ask(direct)), kWaitMs);
    QCOMPARE(ask(probe), std::optional<FocusedElement>(FocusedElement{}));
}

void X11Test::programAnswersPings()
{
    std::optional<quint32> window;
    startPasteTarget(0, window);
    if (QTest::currentTestFailed())
        return;
    // As the application gets it.
    const PlatformServices services = PlatformServices::create(PlatformBackend::X11);
    QVERIFY(services.programPing);
    ProgramPing &ping = *services.programPing;
    const auto answered = [&] {
        const std::unique_ptr<PendingOperation> operation = ping.ping(*window);
        if (!operation)
            return false;
        QSignalSpy finished(operation.get(), &PendingOperation::finished);
        return finished.wait(kWaitMs) && operation->succeeded();
    };
    // Qt answers, and again.
    QVERIFY(answered());
    QVERIFY(answered());
    // A ping its caller drops goes unheard; the answer to it harms nobody, and the next ping is
    // answered (after the dropped one's, which the program answers first).
    ping.ping(*window).reset();
    QVERIFY(answered());

    // A window whose program does not list the protocol is never pinged; the list is read at
    // each ping.
    QVERIFY(m_target->command("ping-protocol off"));
    QVERIFY(!ping.ping(*window));
    QVERIFY(m_target->command("ping-protocol on"));
    QVERIFY(answered());

    // Nor is a window that is gone.
    Display *display = m_connection->display();
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    QVERIFY(!ping.ping(gone));
    QVERIFY(answered());
}

void X11Test::stoppedProgramAnswersOnceItRuns_data()
{
    // With a paste keystroke posted to the stopped program, and the ping sent once the post is
    // over: the program answers after it has read the keystroke.
    QTest::addColumn<bool>("keystroke");
    QTest::newRow("ping alone") << false;
    QTest::newRow("ping after a keystroke") << true;
}

void X11Test::stoppedProgramAnswersOnceItRuns()
{
    QFETCH(bool, keystroke);
    std::optional<quint32> window;
    startPasteTarget(0, window);
    if (QTest::currentTestFailed())
        return;
    X11ProgramPing ping;
    X11KeySynth synth(m_connection);
    PingAnswerer other(kQtAnswer);
    other.startReading();
    StoppedProgram stopped(m_target->processId());
    QTRY_VERIFY(isStopped(m_target->processId()));

    std::unique_ptr<PendingOperation> pinged;
    if (keystroke) {
        const std::unique_ptr<PendingOperation> posted = synth.post(KeySynth::Command::Paste, *window);
        connect(posted.get(), &PendingOperation::finished, this, [&](bool ok) {
            if (ok)
                pinged = ping.ping(*window);
        });
        QTRY_VERIFY(posted->isFinished());
        QVERIFY(posted->succeeded());
        QVERIFY(pinged);
    } else {
        pinged = ping.ping(*window);
        QVERIFY(pinged);
    }
    // The ping is in the stopped program's queue. Another program's ping, sent later, is
    // answered meanwhile; this one is not.
    const std::unique_ptr<PendingOperation> otherPing = ping.ping(other.window());
    QVERIFY(otherPing);
    QTRY_VERIFY(otherPing->isFinished());
    QVERIFY(otherPing->succeeded());
    QVERIFY(!pinged->isFinished());

    stopped.resume();
    if (keystroke)
        QVERIFY(m_target->waitFor("key V ctrl"));
    QTRY_VERIFY(pinged->isFinished());
    QVERIFY(pinged->succeeded());
}

void X11Test::answersAreToldApart()
{
    // Two pings of one window wait; its program answers the window manager's own ping of it,
    // and a ping of another window that bears a stamp of ours, then each of ours in turn.
    PingAnswerer program(kNoAnswer);
    program.startReading();
    X11ProgramPing ping;
    const std::unique_ptr<PendingOperation> first = ping.ping(program.window());
    const std::unique_ptr<PendingOperation> second = ping.ping(program.window());
    QVERIFY(first);
    QVERIFY(second);
    QTRY_COMPARE(program.reads().size(), 2);
    const QByteArrayList reads = program.reads();
    const uint32_t firstStamp = reads.at(0).mid(5).toUInt();
    const uint32_t secondStamp = reads.at(1).mid(5).toUInt();
    QVERIFY(firstStamp != secondStamp);
    PingAnswerer other(kNoAnswer);
    program.answer(firstStamp + 1000, program.window());
    program.answer(firstStamp, other.window());
    program.answer(secondStamp, program.window());
    QTRY_VERIFY(second->isFinished());
    QVERIFY(second->succeeded());
    QVERIFY(!first->isFinished());
    program.answer(firstStamp, program.window());
    QTRY_VERIFY(first->isFinished());
    QVERIFY(first->succeeded());
}

void X11Test::answerReadInByAnotherPingIsHeard()
{
    // A ping waits when its answer comes as another ping asks the server about another window:
    // that ping's round trips read the answer in with their replies, and nothing is left to
    // read on the connection afterwards (the other window's program answers nothing). The first
    // ping ends all the same.
    PingAnswerer program(kNoAnswer);
    program.startReading();
    PingAnswerer silent(kQtAnswer);  // reads nothing: answers nothing
    X11ProgramPing ping;
    const std::unique_ptr<PendingOperation> first = ping.ping(program.window());
    QVERIFY(first);
    QTRY_COMPARE(program.reads().size(), 1);
    const uint32_t stamp = program.reads().at(0).mid(5).toUInt();
    // Once answer() is back the server has sent the answer on, ahead of what it tells the
    // ping's connection next. No event of this thread's is handled until the next ping is out.
    program.answer(stamp, program.window());
    const std::unique_ptr<PendingOperation> second = ping.ping(silent.window());
    QVERIFY(second);
    QTRY_VERIFY(first->isFinished());
    QVERIFY(first->succeeded());
    QVERIFY(!second->isFinished());
}

void X11Test::answersWithEveryMaskArrive_data()
{
    QTest::addColumn<uint32_t>("answerMask");
    QTest::addColumn<WindowManager>("windowManager");
    const std::pair<const char *, uint32_t> masks[] = {{"as Qt answers", kQtAnswer},
                                                       {"as GTK answers", kGtkAnswer},
                                                       {"to the substructure alone", kSubstructureAnswer}};
    const std::pair<const char *, WindowManager> managers[] = {{"no window manager", WindowManager::none},
                                                               {"a client redirecting", WindowManager::redirectOnly},
                                                               {"openbox", WindowManager::openbox}};
    for (const auto &[managerName, manager] : managers) {
        for (const auto &[maskName, mask] : masks)
            QTest::addRow("%s, %s", maskName, managerName) << mask << manager;
    }
}

void X11Test::answersWithEveryMaskArrive()
{
    QFETCH(uint32_t, answerMask);
    QFETCH(WindowManager, windowManager);
    RunningWindowManager manager(windowManager);
    QVERIFY(manager.start());
    PingAnswerer program(answerMask);
    program.startReading();
    X11ProgramPing ping;
    // Twice: the root is listened to again for the second.
    for (int round = 0; round < 2; ++round) {
        const std::unique_ptr<PendingOperation> pinged = ping.ping(program.window());
        QVERIFY(pinged);
        QTRY_VERIFY(pinged->isFinished());
        QVERIFY(pinged->succeeded());
    }
    QCOMPARE(withoutStamps(program.reads()), QByteArrayList({"ping", "ping"}));
}

void X11Test::pingOfAWindowThatGoesFails_data()
{
    // The window's program destroys it; a window manager's frame holds it (the root hears
    // nothing of its end); its program is killed while it is stopped.
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("killed");
    QTest::newRow("destroyed") << false << false;
    QTest::newRow("destroyed in a frame") << true << false;
    QTest::newRow("its stopped program killed") << false << true;
}

void X11Test::pingOfAWindowThatGoesFails()
{
    QFETCH(bool, framed);
    QFETCH(bool, killed);
    X11ProgramPing ping;
    std::optional<PingAnswerer> program;
    std::optional<StoppedProgram> stopped;
    xcb_window_t window = XCB_NONE;
    if (killed) {
        std::optional<quint32> targetWindow;
        startPasteTarget(0, targetWindow);
        if (QTest::currentTestFailed())
            return;
        window = *targetWindow;
        stopped.emplace(m_target->processId());
        QTRY_VERIFY(isStopped(m_target->processId()));
    } else {
        program.emplace(kQtAnswer, framed);  // reads nothing: answers nothing
        window = program->window();
    }
    // Three pings wait. The caller drops the first before the window goes, and the third as
    // it hears that the second failed.
    std::unique_ptr<PendingOperation> dropped = ping.ping(window);
    const std::unique_ptr<PendingOperation> pinged = ping.ping(window);
    std::unique_ptr<PendingOperation> droppedOnTheWay = ping.ping(window);
    QVERIFY(dropped);
    QVERIFY(pinged);
    QVERIFY(droppedOnTheWay);
    dropped.reset();
    connect(pinged.get(), &PendingOperation::finished, this, [&] { droppedOnTheWay.reset(); });
    if (killed)
        ::kill(pid_t(m_target->processId()), SIGKILL);
    else
        program->destroyWindow();
    QTRY_VERIFY(pinged->isFinished());
    QVERIFY(!pinged->succeeded());
    QVERIFY(!droppedOnTheWay);
}

void X11Test::keystrokeIsInTheQueueBeforeALaterPing()
{
    // The program reads its queue only after the paste keystroke and the ping sent once its
    // post was over: it reads the whole keystroke, then the ping. The keys go out on a slow
    // link to the server (a relay that, once the press is in, holds back what the key synth's
    // connection sends for longer than a ping takes), the ping on a quick one (straight to the
    // server).
    constexpr auto kSlowLinkDelay = std::chrono::milliseconds(1000);
    X11Relay relay;
    QVERIFY(relay.isRunning());
    const std::shared_ptr<X11Connection> slowLink = X11Connection::open(relay.displayName());
    QVERIFY(slowLink);
    PingAnswerer program(kQtAnswer);
    program.takeFocus();
    // The key synth's own connection for the keys, the relay's second: its first is the Xlib one
    // (which reads the keyboard's map, and must not stop this thread while the keys are held).
    X11KeySynth synth(slowLink);
    QCOMPARE(relay.connectionCount(), 2);
    const int keysConnection = 1;
    X11ProgramPing ping;
    Display *display = m_connection->display();
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    const unsigned v = XKeysymToKeycode(display, XK_v);
    // The keys stay down while the link holds their release back: they must not repeat.
    XAutoRepeatOff(display);
    XSync(display, False);
    const auto repeatAgain = qScopeGuard([display] {
        XAutoRepeatOn(display);
        XSync(display, False);
    });
    std::unique_ptr<PendingOperation> pinged;
    const std::unique_ptr<PendingOperation> posted = synth.post(KeySynth::Command::Paste, program.window());
    connect(posted.get(), &PendingOperation::finished, this, [&](bool ok) {
        if (ok)
            pinged = ping.ping(program.window());
    });
    // The press went out within post(); its release goes once the key has been held, from the
    // event loop, which has not run since.
    QVERIFY(keysGoDown({control, v}));
    relay.holdClientRequests(keysConnection, kSlowLinkDelay);
    QTRY_VERIFY(posted->isFinished());
    QVERIFY(posted->succeeded());
    QVERIFY(pinged);
    program.startReading();
    QTRY_VERIFY(pinged->isFinished());
    QVERIFY(pinged->succeeded());
    const QByteArray pressed = QByteArray::number(control);
    const QByteArray letter = QByteArray::number(v);
    QCOMPARE(withoutStamps(program.reads()),
             QByteArrayList({"press " + pressed, "press " + letter, "release " + letter, "release " + pressed, "ping"}));
}

void X11Test::userPressesAfterAMarkAreTold_data()
{
    // xdotool runs before the mark, and after it (the server's clock read after each); how many
    // of the user's presses count after the mark, and which run after it holds the first of
    // them (-1: none).
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QList<QStringList>>("after");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("firstIn");
    const auto run = [](const char *arguments) { return QString::fromLatin1(arguments).split(QLatin1Char(' ')); };
    using Runs = QList<QStringList>;
    QTest::newRow("a key") << Runs{} << Runs{run("key a")} << 1 << 0;
    QTest::newRow("a click") << Runs{} << Runs{run("click 1")} << 1 << 0;
    QTest::newRow("a chord is a press of each key") << Runs{} << Runs{run("key ctrl+c")} << 2 << 0;
    QTest::newRow("presses before the mark only") << Runs{run("key a"), run("click 1")} << Runs{} << 0 << -1;
    QTest::newRow("a key before the mark, a click and a key after")
        << Runs{run("key a")} << Runs{run("click 1"), run("key b")} << 2 << 0;
    QTest::newRow("the wheel") << Runs{} << Runs{run("click 4"), run("click 5"), run("click 6"), run("click 7")} << 0
                               << -1;
    QTest::newRow("the wheel, then a key") << Runs{} << Runs{run("click 5"), run("key a")} << 1 << 1;
    // A key pressed again before its release, as a repeat of a held key comes (the server does
    // not flag a second press through XTEST as a repeat); once released, it counts again.
    QTest::newRow("a key pressed again while down")
        << Runs{} << Runs{run("keydown c keydown c keyup c")} << 1 << 0;
    QTest::newRow("a key pressed again while down, then once more")
        << Runs{} << Runs{run("keydown c keydown c keyup c"), run("key c")} << 2 << 0;
}

void X11Test::userPressesAfterAMarkAreTold()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QList<QStringList>, after);
    QFETCH(int, presses);
    QFETCH(int, firstIn);
    X11UserInput input(m_connection);
    QVERIFY(input.isWatching());
    ServerClock clock;
    QVERIFY(clock.isValid());
    for (const QStringList &arguments : std::as_const(before))
        QVERIFY(xdotool(arguments));
    const quint64 mark = input.mark();
    QList<ServerTime> times{clock.now()};
    for (const QStringList &arguments : std::as_const(after)) {
        QVERIFY(xdotool(arguments));
        times.append(clock.now());
    }
    const QString wrong = unexpectedPresses(input, mark, presses, times, firstIn);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void X11Test::heldKeyIsOnePressWhileTheServerRepeatsIt()
{
    // The server repeats a held key for the window with the focus (soon: initTestCase sets the
    // rate); the user pressed it once.
    KeyPressCounter window;
    QVERIFY(window.isValid());
    X11UserInput input(m_connection);
    QVERIFY(input.isWatching());
    const unsigned keycode = XKeysymToKeycode(m_connection->display(), XK_a);
    ServerClock clock;
    const quint64 mark = input.mark();
    const ServerTime from = clock.now();
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("a")}));
    const auto release = qScopeGuard([] { xdotool({QStringLiteral("keyup"), QStringLiteral("a")}); });
    QTRY_VERIFY_WITH_TIMEOUT(window.presses(keycode) >= 3, kWaitMs);
    QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("a")}));
    const QString wrong = unexpectedPresses(input, mark, 1, from, clock.now());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void X11Test::ownKeystrokesAreNotTheUsers_data()
{
    // The keystrokes the key synth posts, one after the other; the keys still held from the hot
    // key as they are posted (pressed before the mark; the synth lets go of them itself); the
    // user's presses after the mark (xdotool): right before the keystrokes, while the first
    // one's keys are down, and once they are over; how many of the user's presses count, and
    // which of those three holds the first (-1: none).
    QTest::addColumn<QList<KeySynth::Command>>("commands");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("during");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("firstIn");
    using Commands = QList<KeySynth::Command>;
    const Commands copy{KeySynth::Command::Copy};
    const Commands paste{KeySynth::Command::Paste};
    const auto run = [](const char *arguments) {
        return *arguments ? QString::fromLatin1(arguments).split(QLatin1Char(' ')) : QStringList();
    };
    QTest::newRow("copy") << copy << run("") << run("") << run("") << run("") << 0 << -1;
    QTest::newRow("paste") << paste << run("") << run("") << run("") << run("") << 0 << -1;
    QTest::newRow("copy, then paste")
        << Commands{KeySynth::Command::Copy, KeySynth::Command::Paste} << run("") << run("") << run("") << run("") << 0
        << -1;
    // The user's own presses of the keystroke's keys, right before and after it.
    QTest::newRow("copy between the user's Control and C")
        << copy << run("") << run("key ctrl") << run("") << run("key c") << 2 << 0;
    QTest::newRow("paste between a click and the user's Control+V")
        << paste << run("") << run("click 1") << run("") << run("key ctrl+v") << 3 << 0;
    QTest::newRow("a key while the copy's keys are down") << copy << run("") << run("") << run("key x") << run("") << 1
                                                          << 1;
    QTest::newRow("a click while the paste's keys are down")
        << paste << run("") << run("") << run("click 1") << run("key v") << 2 << 1;
    // The hot key's keys, still down, are let go of and pressed again by the synth (Control).
    QTest::newRow("copy once the hot key's Control and Alt are let go")
        << copy << run("ctrl alt") << run("") << run("") << run("key c") << 1 << 2;
    QTest::newRow("copy and paste once the hot key's Super and Shift are let go")
        << Commands{KeySynth::Command::Copy, KeySynth::Command::Paste} << run("super shift") << run("") << run("")
        << run("") << 0 << -1;
}

void X11Test::ownKeystrokesAreNotTheUsers()
{
    QFETCH(QList<KeySynth::Command>, commands);
    QFETCH(QStringList, held);
    QFETCH(QStringList, before);
    QFETCH(QStringList, during);
    QFETCH(QStringList, after);
    QFETCH(int, presses);
    QFETCH(int, firstIn);
    X11KeySynth::Timing quick;
    quick.releaseWaitMs = 60;
    X11KeySynth synth(m_connection, quick);
    QVERIFY(synth.hasXTest());
    X11UserInput input(m_connection);
    QVERIFY(input.isWatching());
    ServerClock clock;
    QVERIFY(clock.isValid());
    if (!held.isEmpty())
        QVERIFY(xdotool(QStringList{QStringLiteral("keydown")} + held));
    const auto letGo = qScopeGuard([&held] {
        if (!held.isEmpty())
            xdotool(QStringList{QStringLiteral("keyup")} + held);
    });

    const quint64 mark = input.mark();
    QList<ServerTime> times{clock.now()};
    if (!before.isEmpty())
        QVERIFY(xdotool(before));
    times.append(clock.now());
    std::vector<std::unique_ptr<PendingOperation>> posted;
    for (KeySynth::Command command : std::as_const(commands))
        posted.push_back(synth.post(command));
    if (!during.isEmpty()) {
        // The first keystroke's keys went down within post(), and stay down until the event
        // loop runs again (after xdotool).
        Display *display = m_connection->display();
        const unsigned letter = XKeysymToKeycode(display, commands.first() == KeySynth::Command::Copy ? XK_c : XK_v);
        QVERIFY(keysGoDown({unsigned(XKeysymToKeycode(display, XK_Control_L)), letter}));
        QVERIFY(xdotool(during));
    }
    times.append(clock.now());
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(posted.cbegin(), posted.cend(), [](const auto &operation) {
                                 return operation->isFinished();
                             }),
                             kWaitMs);
    for (const auto &operation : posted)
        QVERIFY(operation->succeeded());
    if (!after.isEmpty())
        QVERIFY(xdotool(after));
    times.append(clock.now());
    const QString wrong = unexpectedPresses(input, mark, presses, times, firstIn);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void X11Test::keystrokesSentUnwatchedHideNoLaterPress()
{
    // A keystroke sent while nobody watched the user's presses: nobody took its notes, and the
    // user's own presses of the same keys later count all the same.
    X11KeySynth synth(m_connection);
    const std::unique_ptr<PendingOperation> posted = synth.post(KeySynth::Command::Copy);
    QTRY_VERIFY_WITH_TIMEOUT(posted->isFinished(), kWaitMs);
    QVERIFY(posted->succeeded());
    X11UserInput input(m_connection);
    QVERIFY(input.isWatching());
    ServerClock clock;
    QVERIFY(clock.isValid());
    const quint64 mark = input.mark();
    const ServerTime from = clock.now();
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")}));
    const QString wrong = unexpectedPresses(input, mark, 2, from, clock.now());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    QApplication app(argc, argv);
    X11Test test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11.moc"
