#include "platform/x11/X11KeySynth.h"

#include "platform/PlatformLog.h"
#include "platform/PreciseTimer.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11WindowClass.h"
#include "platform/x11/XcbReply.h"

#include <cstdlib>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace velarix {


X11KeySynth::X11KeySynth(std::shared_ptr<X11Connection> connection, QObject *parent)
    : X11KeySynth(std::move(connection), Timing{}, parent)
{
}

X11KeySynth::X11KeySynth(std::shared_ptr<X11Connection> connection, Timing timing, QObject *parent)
    : KeySynth(parent), m_connection(std::move(connection)), m_timing(timing)
{
    if (m_connection) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        m_hasXTest = XTestQueryExtension(m_connection->display(), &eventBase, &errorBase, &major, &minor);
        char *names[] = {const_cast<char *>("_NET_ACTIVE_WINDOW"), const_cast<char *>("_NET_WM_PID"),
                         const_cast<char *>("WM_STATE")};
        Atom atoms[3] = {};
        XInternAtoms(m_connection->display(), names, 3, False, atoms);
        m_sendActiveAtom = atoms[0];
        m_sendPidAtom = atoms[1];
        m_sendStateAtom = atoms[2];
        // The held keys and the focus are asked on a connection of their own, both in one
        // round trip.
        m_query = xcb_connect(m_connection->displayName().constData(), nullptr);
        if (xcb_connection_has_error(m_query)) {
            xcb_disconnect(m_query);
            m_query = nullptr;
        } else {
            static const char name[] = "_NET_ACTIVE_WINDOW";
            const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
                m_query, xcb_intern_atom(m_query, 0, uint16_t(sizeof name - 1), name), nullptr));
            m_activeWindowAtom = atom ? atom->atom : XCB_NONE;
        }
    }
    m_timer = new PreciseTimer(this);
}

X11KeySynth::~X11KeySynth()
{
    // Never leave a synthetic key down.
    if (m_running)
        releaseStroke();
    if (m_query)
        xcb_disconnect(m_query);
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

X11KeySynth::Look X11KeySynth::look() const
{
    Look look;
    if (!m_query)
        return look;
    const xcb_query_keymap_cookie_t keymap = xcb_query_keymap(m_query);
    const xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(m_query);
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
    if (lastClass) {
        const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_query, *lastClass, nullptr));
        if (look.focus == m_lastFocus)
            look.focusClass = x11ClassNames(reply.get());
    }
    return look;
}

QStringList X11KeySynth::focusedWindowClass() const
{
    return windowClass(look().focus);
}

QStringList X11KeySynth::windowClass(unsigned focus) const
{
    if (!m_query)
        return {};
    xcb_window_t window = focus;
    const xcb_window_t root = m_connection->root();
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT) {
        // No window has the focus itself: the one the window manager calls active.
        const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
            m_query, xcb_get_property(m_query, 0, root, m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
        window = active && active->format == 32 && xcb_get_property_value_length(active.get()) == 4
            ? *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get()))
            : XCB_NONE;
    }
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
    XTestFakeKeyEvent(m_connection->display(), keycode, press ? True : False, CurrentTime);
    XFlush(m_connection->display());
}

bool X11KeySynth::focusIsIn(quint64 top) const
{
    Display *display = m_connection->display();
    Window focus = None;
    int revert = 0;
    // One round trip (the grab before it is carried out by then); in the common case, the
    // focus on the window itself, the only one.
    XGetInputFocus(display, &focus, &revert);
    if (focus == top)
        return true;
    // Windows may vanish while we look: a failed request ends the walk.
    X11ErrorTrap trap(display);
    const auto hasProperty = [display](Window window, Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *value = nullptr;
        const bool read = property != None
            && XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &items,
                                  &after, &value) == Success;
        if (value)
            XFree(value);
        return read && type != None;
    };
    const Window root = m_connection->root();
    Window window = focus == Window(PointerRoot) ? Window(None) : focus;
    for (int depth = 0; window != None && window != root && depth < kMaxWindowClassDepth; ++depth) {
        if (window == top)
            return true;
        // The top-level window of another program.
        if (hasProperty(window, m_sendPidAtom) || hasProperty(window, m_sendStateAtom))
            return false;
        Window rootReturn = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned count = 0;
        const Status asked = XQueryTree(display, window, &rootReturn, &parent, &children, &count);
        if (children)
            XFree(children);
        if (!asked)
            return false;
        window = parent;
    }
    // No program's window has the focus itself.
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    Window active = None;
    if (m_sendActiveAtom != None
        && XGetWindowProperty(display, root, m_sendActiveAtom, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                              &value) == Success
        && value && format == 32 && items == 1)
        active = *reinterpret_cast<Window *>(value);
    if (value)
        XFree(value);
    return active != None && active == top;
}

void X11KeySynth::waitForRelease()
{
    // Keys still down from the hot key would change the chord (and while the hot key itself
    // is down, its grab would take our keystroke). Wait for the user, then let go for them.
    const qint64 lookStartedNs = m_waitClock.nsecsElapsed();
    const Look now = look();
    const QList<unsigned> &down = now.keysDown;
    if (!down.isEmpty() && m_waitClock.elapsed() < m_timing.releaseWaitMs) {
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
    Q_EMIT keysReleased(m_jobs.first().command, std::chrono::nanoseconds(waitedNs));
    // The focus as seen together with the keys: no round trip more.
    sendStroke(now);
}

void X11KeySynth::sendStroke(const Look &look)
{
    const Job job = m_jobs.first();
    const QStringList names = look.focusClass.isEmpty() ? windowClass(look.focus) : look.focusClass;
    // Decided by the window that has the focus now: a terminal never gets a keystroke it
    // would hand to its program, whatever the caller expected to find there.
    const std::optional<KeyStroke> chosen = keyStrokeFor(job.command, terminalKindOf(names));
    if (!chosen) {
        qCInfo(lcPlatform) << "no" << job.command << "keystroke for the terminal" << names;
        finishJob(false);
        return;
    }
    const KeyStroke stroke = *chosen;
    Display *display = m_connection->display();

    m_strokeKeys.clear();
    if (stroke.modifiers & Qt::ControlModifier)
        m_strokeKeys.append(XKeysymToKeycode(display, XK_Control_L));
    if (stroke.modifiers & Qt::ShiftModifier)
        m_strokeKeys.append(XKeysymToKeycode(display, XK_Shift_L));
    m_strokeKeys.append(x11KeycodeForStrokeKey(display, stroke.key));
    if (m_strokeKeys.contains(0u)) {
        qCWarning(lcPlatform) << "no key for the keystroke" << job.command;
        m_strokeKeys.clear();
        finishJob(false);
        return;
    }
    qCDebug(lcPlatform) << "posting" << job.command << "to" << names;
    if (job.into) {
        // Nobody else's request (the window manager's, another program's) may move the focus
        // between the look and the key press: the server serves this connection alone
        // meanwhile, and handles the press before the grab ends.
        XGrabServer(display);
        if (!focusIsIn(*job.into)) {
            XUngrabServer(display);
            XFlush(display);
            qCInfo(lcPlatform) << "the focus left the window; not sending" << job.command;
            m_strokeKeys.clear();
            Q_EMIT focusElsewhere(job.command);
            finishJob(false);
            return;
        }
        for (unsigned keycode : std::as_const(m_strokeKeys))
            XTestFakeKeyEvent(display, keycode, True, CurrentTime);
        XUngrabServer(display);
        XFlush(display);
    } else {
        for (unsigned keycode : std::as_const(m_strokeKeys))
            fakeKey(keycode, true);
    }
    m_timer->disconnect();
    connect(m_timer, &PreciseTimer::timeout, this, [this] {
        releaseStroke();
        finishJob(true, Finish::now);
    });
    m_timer->start(std::chrono::milliseconds(m_timing.holdMs));
}

void X11KeySynth::releaseStroke()
{
    for (auto it = m_strokeKeys.crbegin(); it != m_strokeKeys.crend(); ++it)
        fakeKey(*it, false);
    m_strokeKeys.clear();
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
