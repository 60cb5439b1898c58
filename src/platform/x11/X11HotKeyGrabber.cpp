#include "platform/x11/X11HotKeyGrabber.h"

#include "platform/CarbonMask.h"
#include "platform/KeyStroke.h"
#include "platform/PlatformLog.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>

namespace velarix {

X11HotKeyGrabber::X11HotKeyGrabber(std::shared_ptr<X11Connection> connection, QObject *parent)
    : HotKeyGrabber(parent), m_connection(std::move(connection))
{
    if (!m_connection)
        return;
    m_keyMap.reload(m_connection->display());
    m_lockCombinations = m_connection->lockCombinations();
    m_connection->addListener(this);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    if (!m_connection)
        return;
    m_connection->removeListener(this);
    unregisterAll();
    releaseKeyboard();
}

HotKeyGrabber::Result X11HotKeyGrabber::registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers)
{
    if (!m_connection)
        return Result::Unavailable;
    const quint32 mask = carbonModifiers & CarbonMask::all;
    if (mask == 0)
        return Result::NoModifier;
    if (m_grabs.contains(id))
        return Result::IdInUse;
    for (const Grab &existing : std::as_const(m_grabs)) {
        if (existing.keyCode == keyCode && existing.carbonModifiers == mask)
            return Result::ChordInUse;
    }
    const auto keycode = m_keyMap.keycodeForMacKey(keyCode);
    if (!keycode)
        return Result::UnknownKey;

    Grab entry;
    entry.keyCode = keyCode;
    entry.carbonModifiers = mask;
    entry.keycode = *keycode;
    entry.modifiers = x11ModifiersFromCarbon(mask);
    if (!grab(entry)) {
        qCInfo(lcPlatform) << "hot key" << keyCode << Qt::hex << mask << "is held by another client";
        return Result::TakenByOther;
    }
    qCDebug(lcPlatform) << "hot key" << keyCode << Qt::hex << mask << "grabbed";
    m_grabs.insert(id, entry);
    return Result::Ok;
}

bool X11HotKeyGrabber::unregisterChord(quint32 id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end())
        return false;
    ungrab(*it);
    m_grabs.erase(it);
    return true;
}

void X11HotKeyGrabber::unregisterAll()
{
    for (const Grab &entry : std::as_const(m_grabs))
        ungrab(entry);
    m_grabs.clear();
}

QList<quint32> X11HotKeyGrabber::registeredIds() const
{
    QList<quint32> ids = m_grabs.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool X11HotKeyGrabber::isHeldByOther(quint32 keyCode, quint32 carbonModifiers)
{
    if (!m_connection)
        return false;
    const quint32 mask = carbonModifiers & CarbonMask::all;
    for (const Grab &existing : std::as_const(m_grabs)) {
        if (existing.keyCode == keyCode && existing.carbonModifiers == mask)
            return false;  // ours
    }
    const auto keycode = m_keyMap.keycodeForMacKey(keyCode);
    if (!keycode || mask == 0)
        return false;
    // Asked the only way the server answers: a grab, let go of at once when it succeeds.
    Grab probe;
    probe.keyCode = keyCode;
    probe.carbonModifiers = mask;
    probe.keycode = *keycode;
    probe.modifiers = x11ModifiersFromCarbon(mask);
    if (!grab(probe))
        return true;
    ungrab(probe);
    return false;
}

QList<HotKeyGrabber::Chord> X11HotKeyGrabber::keyStrokeChords() const
{
    if (!m_connection)
        return usLayoutKeyStrokeChords();
    // The keys X11KeySynth presses: those that type the letters in the group active when it
    // sends them. The user may switch groups at any time (no mapping change tells), so the
    // keys of every group count.
    QList<Chord> chords;
    for (const KeyStroke &stroke : everyKeyStroke()) {
        for (const unsigned keycode : x11KeycodesForStrokeKey(m_connection->display(), stroke.key)) {
            const std::optional<quint32> position = m_keyMap.macKeyForKeycode(keycode);
            const Chord chord{position.value_or(0), carbonModifiersOf(stroke.modifiers)};
            if (position && !chords.contains(chord))
                chords.append(chord);
        }
    }
    return chords;
}

namespace {

xcb_connection_t *qtConnection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool X11HotKeyGrabber::holdKeyboard(QWindow *window)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection || !window || !window->handle())
        return false;
    if (m_holder != window) {
        ungrabKeyboard();
        m_holder = window;
        m_holderId = quint32(window->winId());
    }
    // Asked for while the window is active: it has the focus until a focus event says otherwise.
    m_holderFocused = true;
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    // Key events go to the window whichever window has the focus, and passive grabs of other
    // clients (their hot keys) do not start while the keyboard is held.
    const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(
        connection, 0, xcb_window_t(m_holderId), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const XcbReply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(connection, cookie, nullptr));
    const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    if (!held)
        qCDebug(lcPlatform) << "keyboard not held, grab status" << (reply ? int(reply->status) : -1);
    m_holdingKeyboard = m_holdingKeyboard || held;
    return held;
}

void X11HotKeyGrabber::releaseKeyboard()
{
    ungrabKeyboard();
    m_holder.clear();
    m_holderId = 0;
    m_holderFocused = false;
}

void X11HotKeyGrabber::ungrabKeyboard()
{
    if (!m_holdingKeyboard)
        return;
    m_holdingKeyboard = false;
    if (xcb_connection_t *connection = qtConnection()) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_holderId == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
        return false;
    // Focus-in and focus-out events share their layout.
    const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
    if (focus->event != m_holderId)
        return false;
    // The start and end of a keyboard grab move no focus, nor does a move within the window;
    // the pointer's events only say where keys would go with the focus on the root.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB
        || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail == XCB_NOTIFY_DETAIL_POINTER
        || focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || focus->detail == XCB_NOTIFY_DETAIL_NONE)
        return false;
    const bool focused = type == XCB_FOCUS_IN;
    // Let go at once, ahead of the keys the user types into the window they turned to; Qt
    // itself would only say the window is inactive a little later.
    if (!focused)
        ungrabKeyboard();
    if (focused != m_holderFocused) {
        m_holderFocused = focused;
        Q_EMIT keyboardHolderFocusChanged(focused);
    }
    return false;
}

bool X11HotKeyGrabber::grab(const Grab &entry)
{
    Display *display = m_connection->display();
    const Window root = m_connection->root();
    // Each variant is checked: the server reports a chord held by another client as
    // BadAccess, and a partial grab would work only with some locks on.
    X11ErrorTrap trap(display);
    for (unsigned locks : std::as_const(m_lockCombinations))
        XGrabKey(display, int(entry.keycode), entry.modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
    if (trap.sync() == 0)
        return true;
    ungrab(entry);
    return false;
}

void X11HotKeyGrabber::ungrab(const Grab &entry)
{
    Display *display = m_connection->display();
    X11ErrorTrap trap(display);
    for (unsigned locks : std::as_const(m_lockCombinations))
        XUngrabKey(display, int(entry.keycode), entry.modifiers | locks, m_connection->root());
    trap.sync();
}

QSet<X11HotKeyGrabber::Variant> X11HotKeyGrabber::variantsOf(const Grab &entry, const QList<unsigned> &locks)
{
    QSet<Variant> variants;
    for (unsigned lock : locks)
        variants.insert({entry.keycode, entry.modifiers | lock});
    return variants;
}

void X11HotKeyGrabber::followMappingChange()
{
    // Grabs are made by keycode, and a new map mostly leaves every hot key's key where it
    // was: such a grab is left as it is. A key that moved (or a lock modifier that moved) is
    // grabbed where it is now before the grab where it was is let go of, so that no press
    // during the change goes to the program with the focus.
    QSet<Variant> before;
    for (const Grab &entry : std::as_const(m_grabs))
        before.unite(variantsOf(entry, m_lockCombinations));
    m_keyMap.reload(m_connection->display());
    m_lockCombinations = m_connection->lockCombinations();

    Display *display = m_connection->display();
    const Window root = m_connection->root();
    QSet<Variant> wanted;
    QSet<Variant> tried;
    QList<quint32> lost;
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        const auto keycode = m_keyMap.keycodeForMacKey(it->keyCode);
        if (!keycode) {
            lost.append(it.key());
            continue;
        }
        Grab moved = *it;
        moved.keycode = *keycode;
        const QSet<Variant> variants = variantsOf(moved, m_lockCombinations);
        const QSet<Variant> fresh = QSet<Variant>(variants).subtract(before);
        if (!fresh.isEmpty()) {
            X11ErrorTrap trap(display);
            for (const Variant &variant : fresh)
                XGrabKey(display, int(variant.first), variant.second, root, False, GrabModeAsync, GrabModeAsync);
            tried.unite(fresh);
            if (trap.sync() != 0) {
                lost.append(it.key());
                continue;
            }
        }
        if (moved.keycode != it->keycode)
            moved.held = false;
        *it = moved;
        wanted.unite(variants);
    }
    // Then what no hot key has any longer: the keys that moved away, and the grabs of a hot key
    // whose new key another client holds (a part of it alone would work with some locks only).
    const QSet<Variant> released = before.unite(tried).subtract(wanted);
    if (!released.isEmpty()) {
        X11ErrorTrap trap(display);
        for (const Variant &variant : released)
            XUngrabKey(display, int(variant.first), variant.second, root);
        trap.sync();
    }
    for (quint32 id : std::as_const(lost)) {
        qCWarning(lcPlatform) << "hot key" << id << "lost after a keyboard mapping change";
        m_grabs.remove(id);
    }
}

void X11HotKeyGrabber::handleXEvent(const XEvent &event)
{
    if (event.type == MappingNotify) {
        if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier) {
            followMappingChange();
            QMetaObject::invokeMethod(this, &HotKeyGrabber::keyboardMappingChanged, Qt::QueuedConnection);
        }
        return;
    }
    if (event.type != KeyPress && event.type != KeyRelease)
        return;
    const unsigned state = event.xkey.state & ~m_connection->lockMask();
    const unsigned relevant = state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        if (it->keycode != event.xkey.keycode)
            continue;
        if (event.type == KeyRelease) {
            it->held = false;
            continue;
        }
        if (it->modifiers != relevant)
            continue;
        if (it->held)
            return;  // auto-repeat of a held chord
        it->held = true;
        const quint32 id = it.key();
        // Delivered from the event loop, never from inside the X event dispatch.
        QMetaObject::invokeMethod(this, [this, id] { Q_EMIT pressed(id); }, Qt::QueuedConnection);
        return;
    }
}

} // namespace velarix
