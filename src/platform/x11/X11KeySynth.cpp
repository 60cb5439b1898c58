#include "platform/x11/X11KeySynth.h"

#include "platform/PlatformLog.h"
#include "platform/PreciseTimer.h"
#include "platform/x11/X11ClientProcess.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11WindowClass.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

#include <cstdlib>
#include <optional>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xmd.h>
#include <X11/extensions/xtestproto.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace velarix {

namespace {

xcb_extension_t xtestExtension = {"XTEST", 0};
static_assert(sizeof(xXTestFakeInputReq) == sz_xXTestFakeInputReq);

} // namespace

X11KeySynth::X11KeySynth(std::shared_ptr<X11Connection> connection, QObject *parent)
    : X11KeySynth(std::move(connection), Timing{}, parent)
{
}

X11KeySynth::X11KeySynth(std::shared_ptr<X11Connection> connection, Timing timing, QObject *parent)
    : KeySynth(parent), m_connection(std::move(connection)), m_timing(timing)
{
    if (m_connection) {
        // The looks (held keys, focus, window classes) and the keys themselves go out on a
        // connection of their own: a look is one round trip, and a keystroke into a given
        // window is looked at and sent under one server grab.
        xcb_window_t root = XCB_NONE;
        m_query = XcbDisplay::open(m_connection->displayName(), "the key synth", &root);
        if (m_query) {
            static const char *const names[] = {"_NET_ACTIVE_WINDOW", "_NET_WM_PID", "WM_STATE"};
            xcb_atom_t atoms[3] = {};
            XcbDisplay::intern(m_query, names, 3, atoms);
            m_activeWindowAtom = atoms[0];
            m_pidAtom = atoms[1];
            m_stateAtom = atoms[2];
            const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_query, &xtestExtension);
            m_hasXTest = xtest && xtest->present;
            x11PrefetchClientProcess(m_query);
        }
    }
    m_timer = new PreciseTimer(this);
    if (m_connection)
        m_connection->addListener(this);
}

X11KeySynth::~X11KeySynth()
{
    // Never leave a synthetic key down.
    if (m_running)
        releaseStroke();
    if (m_query)
        xcb_disconnect(m_query);
    if (m_connection)
        m_connection->removeListener(this);
}

void X11KeySynth::handleXEvent(const XEvent &event)
{
    // Another layout: the letters may lie on other keys now.
    if (event.type == MappingNotify && event.xmapping.request == MappingKeyboard)
        m_strokeKeys.forget();
}

std::unique_ptr<PendingOperation> X11KeySynth::post(Command command, std::optional<quint64> into)
{
    auto operation = std::make_unique<PendingOperation>();
    if (!m_connection || !m_hasXTest || !m_query) {
        operation->finishLater(false);
        return operation;
    }
    m_jobs.append({command, operation.get(), into});
    // Started at once: the wait for the user's release and the keystroke need no extra turn
    // of the event loop. The operation still finishes later, never inside this call.
    if (!m_running)
        startNext();
    return operation;
}

bool X11KeySynth::hasKeysFor(Command command)
{
    Display *display = m_connection ? m_connection->display() : nullptr;
    if (!display)
        return true;
    // The active group, in a round trip that also reads in a change of the keyboard mapping
    // made before it: prepareKeys() then loads the new map.
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    prepareKeys();
    const std::optional<KeyStroke> stroke = keyStrokeFor(command, TerminalKind::none);
    return stroke && !m_strokeKeys.keycodes(*stroke, state.group).isEmpty();
}

X11KeySynth::Look X11KeySynth::look() const
{
    Look look;
    if (!m_query)
        return look;
    const xcb_query_keymap_cookie_t keymap = xcb_query_keymap(m_query);
    const xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(m_query);
    // The core state of the keyboard carries the active group (bits 13 and 14).
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(m_query, xcb_window_t(m_connection->root()));
    // The class of the window that named the last focus, read afresh in the same round trip:
    // it is the answer when the focus has not moved since.
    std::optional<xcb_get_property_cookie_t> lastClass;
    if (m_lastFocus != XCB_NONE)
        lastClass = xcb_get_property(m_query, 0, m_lastClassWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    if (const XcbReply<xcb_query_keymap_reply_t> keys(xcb_query_keymap_reply(m_query, keymap, nullptr)); keys) {
        for (unsigned keycode = 8; keycode < 256; ++keycode) {
            if (keys->keys[keycode / 8] & (1 << (keycode % 8)))
                look.keysDown.append(keycode);
        }
    }
    if (const XcbReply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(m_query, focus, nullptr)); reply)
        look.focus = reply->focus;
    if (const XcbReply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(m_query, pointer, nullptr)); reply)
        look.group = (reply->mask >> 13) & 3;
    if (lastClass) {
        const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_query, *lastClass, nullptr));
        if (look.focus == m_lastFocus)
            look.focusClass = x11ClassNames(reply.get());
    }
    // Nobody reads events here: the errors of keys sent before (a key that vanished with a
    // new layout) came in with the replies; drop them.
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_query))
        std::free(event);
    return look;
}

QStringList X11KeySynth::focusedWindowClass() const
{
    return windowClass(look().focus);
}

unsigned X11KeySynth::programWindow(unsigned focus) const
{
    if (focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        return focus;
    // No window has the focus itself: the one the window manager calls active.
    const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_query, xcb_get_property(m_query, 0, m_connection->root(), m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return active && active->format == 32 && xcb_get_property_value_length(active.get()) == 4
        ? *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get()))
        : xcb_window_t(XCB_NONE);
}

QStringList X11KeySynth::windowClass(unsigned focus) const
{
    if (!m_query)
        return {};
    const xcb_window_t window = programWindow(focus);
    const xcb_window_t root = m_connection->root();
    xcb_window_t holder = XCB_NONE;
    const QStringList names = x11ClassAbove(m_query, window, root, &holder);
    if (!names.isEmpty()) {
        // Only a focus window of its own says the same class next time (the active window
        // behind "no focus" may change meanwhile).
        const bool ownFocus = focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT;
        m_lastFocus = ownFocus ? focus : XCB_NONE;
        m_lastClassWindow = holder;
    }
    return names;
}

void X11KeySynth::startNext()
{
    if (m_running)
        return;
    while (!m_jobs.isEmpty() && !m_jobs.first().operation)
        m_jobs.removeFirst();  // the caller gave up on it
    if (m_jobs.isEmpty())
        return;
    m_running = true;
    m_waitClock.start();
    m_heldSinceNs = -1;
    waitForRelease();
}

void X11KeySynth::fakeKey(unsigned keycode, bool press)
{
    // XTEST's FakeInput, as its protocol lays it out; no reply. Sent with what follows it.
    xXTestFakeInputReq request{};
    request.type = press ? KeyPress : KeyRelease;
    request.detail = CARD8(keycode);
    request.time = CurrentTime;  // no delay
    iovec parts[3] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    const xcb_protocol_request_t info{1, &xtestExtension, X_XTestFakeInput, 1};
    // Whoever watches the user's presses leaves this one out.
    if (press)
        m_connection->fakedKeys().pressed(keycode);
    xcb_send_request(m_query, 0, parts + 2, &info);
}

bool X11KeySynth::focusIsIn(quint64 top, unsigned focus) const
{
    // In the common case, the focus on the window itself, nothing more to ask.
    if (focus == top)
        return true;
    const xcb_window_t root = m_connection->root();
    xcb_window_t window = focus == XCB_INPUT_FOCUS_POINTER_ROOT ? xcb_window_t(XCB_NONE) : xcb_window_t(focus);
    for (int depth = 0; window != XCB_NONE && window != root && depth < kMaxWindowClassDepth; ++depth) {
        if (window == top)
            return true;
        // One round trip a level. Windows may vanish while we look: a failed request ends
        // the walk.
        const xcb_get_property_cookie_t pid =
            xcb_get_property(m_query, 0, window, m_pidAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
        const xcb_get_property_cookie_t state =
            xcb_get_property(m_query, 0, window, m_stateAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
        const xcb_query_tree_cookie_t tree = xcb_query_tree(m_query, window);
        const XcbReply<xcb_get_property_reply_t> pidReply(xcb_get_property_reply(m_query, pid, nullptr));
        const XcbReply<xcb_get_property_reply_t> stateReply(xcb_get_property_reply(m_query, state, nullptr));
        const XcbReply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(m_query, tree, nullptr));
        // The top-level window of another program.
        if ((pidReply && pidReply->type != XCB_NONE) || (stateReply && stateReply->type != XCB_NONE))
            return false;
        if (!treeReply)
            return false;
        window = treeReply->parent;
    }
    // No program's window has the focus itself.
    const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_query, xcb_get_property(m_query, 0, root, m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return active && active->format == 32 && xcb_get_property_value_length(active.get()) == 4
        && *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get())) == top;
}

void X11KeySynth::waitForRelease()
{
    // A keystroke into a given window: nobody else's request (the window manager's, another
    // program's) may move the focus between the look and the key press. The server serves
    // this connection alone from the look to the press, and handles the press before the
    // grab ends. What the keystroke needs from elsewhere is read before.
    const bool guarded = m_jobs.first().into.has_value();
    if (guarded) {
        prepareKeys();
        xcb_grab_server(m_query);
    }
    // Keys still down from the hot key would change the chord (and while the hot key itself
    // is down, its grab would take our keystroke). Wait for the user, then let go for them.
    const qint64 lookStartedNs = m_waitClock.nsecsElapsed();
    const Look now = look();
    const QList<unsigned> &down = now.keysDown;
    if (!down.isEmpty() && m_waitClock.elapsed() < m_timing.releaseWaitMs) {
        if (guarded) {
            xcb_ungrab_server(m_query);
            xcb_flush(m_query);
        }
        if (m_heldSinceNs < 0)
            m_heldSinceNs = m_waitClock.nsecsElapsed();
        m_timer->disconnect();
        connect(m_timer, &PreciseTimer::timeout, this, &X11KeySynth::waitForRelease);
        m_timer->start(std::chrono::milliseconds(m_timing.pollIntervalMs));
        return;
    }
    for (unsigned keycode : down)
        fakeKey(keycode, false);
    const qint64 waitedNs = m_heldSinceNs < 0 ? 0 : lookStartedNs - m_heldSinceNs;
    const Command command = m_jobs.first().command;
    // The focus as seen together with the keys: no round trip more.
    sendStroke(now, guarded);
    Q_EMIT keysReleased(command, std::chrono::nanoseconds(waitedNs));
}

void X11KeySynth::prepareKeys()
{
    // A mapping change read in with an earlier reply is seen first.
    m_connection->dispatchPending();
    m_strokeKeys.load(m_connection->display());
}

void X11KeySynth::sendStroke(const Look &look, bool guarded)
{
    const Job job = m_jobs.first();
    const auto endGrab = [this, guarded] {
        if (guarded)
            xcb_ungrab_server(m_query);
        xcb_flush(m_query);
    };
    const QStringList names = look.focusClass.isEmpty() ? windowClass(look.focus) : look.focusClass;
    // Decided by the window that has the focus now: a terminal never gets a keystroke it
    // would hand to its program, whatever the caller expected to find there. One started
    // under a class of the user's choosing is known by its program.
    TerminalKind kind = terminalKindOf(names);
    if (kind == TerminalKind::none)
        kind = x11TerminalProgramOf(m_query, programWindow(look.focus));
    const std::optional<KeyStroke> chosen = keyStrokeFor(job.command, kind);
    if (!chosen) {
        endGrab();
        qCInfo(lcPlatform) << "no" << job.command << "keystroke for the terminal" << names;
        finishJob(false);
        return;
    }
    if (!guarded)
        prepareKeys();
    m_pressedKeys = m_strokeKeys.keycodes(*chosen, look.group);
    if (m_pressedKeys.isEmpty()) {
        endGrab();
        qCWarning(lcPlatform) << "no key for the keystroke" << job.command << "in the keyboard layout";
        Q_EMIT noKeys(job.command);
        finishJob(false);
        return;
    }
    if (guarded && !focusIsIn(*job.into, look.focus)) {
        endGrab();
        m_pressedKeys.clear();
        qCInfo(lcPlatform) << "the focus left the window; not sending" << job.command;
        Q_EMIT focusElsewhere(job.command);
        finishJob(false);
        return;
    }
    qCDebug(lcPlatform) << "posting" << job.command << "to" << names;
    for (unsigned keycode : std::as_const(m_pressedKeys))
        fakeKey(keycode, true);
    endGrab();
    m_timer->disconnect();
    connect(m_timer, &PreciseTimer::timeout, this, [this] {
        releaseStroke();
        finishJob(true, Finish::now);
    });
    m_timer->start(std::chrono::milliseconds(m_timing.holdMs));
}

void X11KeySynth::releaseStroke()
{
    for (auto it = m_pressedKeys.crbegin(); it != m_pressedKeys.crend(); ++it)
        fakeKey(*it, false);
    m_pressedKeys.clear();
    // A round trip on the connection the keys went out on: once it is back, the server has
    // handled them, and what another connection asks next reaches the program after them.
    std::free(xcb_get_input_focus_reply(m_query, xcb_get_input_focus(m_query), nullptr));
    m_connection->fakedKeys().settled();
}

void X11KeySynth::finishJob(bool ok, Finish when)
{
    const Job job = m_jobs.takeFirst();
    m_running = false;
    if (!m_jobs.isEmpty())
        QMetaObject::invokeMethod(this, &X11KeySynth::startNext, Qt::QueuedConnection);
    // Last: whoever waits may post the next keystroke right away.
    if (job.operation) {
        if (when == Finish::now)
            job.operation->finish(ok);
        else
            job.operation->finishLater(ok);
    }
}

} // namespace velarix
