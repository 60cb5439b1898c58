/*
 * Grabs Alt + right button on the root window of the shared X connection and turns each grabbed
 * press and release into one queued altRightClicked signal, carrying the press position in logical
 * coordinates. start() grabs every modifier combination and undoes them all if any grab fails;
 * stop() and the destructor release them. handleXEvent, called by the connection as a listener,
 * grabs again after a modifier mapping change and pairs a press with its release through
 * m_pressedAt.
 */
#include "platform/x11/X11PointerHook.h"

#include "platform/PlatformLog.h"
#include "platform/ScreenCoordinates.h"

#include <X11/Xlib.h>

namespace velarix {

namespace {

// Button3 is the right button in the X core protocol.
constexpr unsigned kMenuButton = Button3;

} // namespace

X11PointerHook::X11PointerHook(std::shared_ptr<X11Connection> connection, QObject *parent)
    : PointerHook(parent), m_connection(std::move(connection))
{
    if (m_connection)
        m_connection->addListener(this);
}

X11PointerHook::~X11PointerHook()
{
    if (!m_connection)
        return;
    stop();
    m_connection->removeListener(this);
}

QList<unsigned> X11PointerHook::grabModifiers() const
{
    // Other modifiers held with Alt do not matter: each combination needs its own grab.
    const unsigned extras[] = {ShiftMask, ControlMask, Mod4Mask};
    QList<unsigned> masks;
    // The eight subsets of Shift, Control and Super, each joined to Mod1: subset 5 (binary 101)
    // gives Mod1 | Shift | Super. With n lock combinations, 8n masks result.
    for (unsigned subset = 0; subset < 8; ++subset) {
        unsigned mask = Mod1Mask;
        for (unsigned i = 0; i < 3; ++i) {
            if (subset & (1u << i))
                mask |= extras[i];
        }
        for (unsigned locks : m_connection->lockCombinations())
            masks.append(mask | locks);
    }
    return masks;
}

PointerHook::Result X11PointerHook::start()
{
    if (!m_connection)
        return Result::Unavailable;
    if (m_active)
        return Result::Ok;
    Display *display = m_connection->display();
    m_grabbedModifiers = grabModifiers();
    X11ErrorTrap trap(display);
    // The trap gathers the errors of every grab, and sync() waits for the server to answer all of
    // them.
    for (unsigned modifiers : std::as_const(m_grabbedModifiers)) {
        XGrabButton(display, kMenuButton, modifiers, m_connection->root(), False, ButtonPressMask | ButtonReleaseMask,
                    GrabModeAsync, GrabModeAsync, None, None);
    }
    if (const int error = trap.sync()) {
        // Said once: the caller tries again every second for as long as the other client holds it.
        if (!m_reportedTaken)
            qCInfo(lcPlatform) << "Alt + right button is held by another client, X error" << error;
        m_reportedTaken = true;
        // The list holds every combination, so the grabs that did succeed are released too.
        ungrabAll();
        return Result::TakenByOther;
    }
    if (m_reportedTaken)
        qCInfo(lcPlatform) << "Alt + right button is free again";
    m_reportedTaken = false;
    m_active = true;
    // A press recorded before this start is not paired with a later release.
    m_pressedAt.reset();
    return Result::Ok;
}

void X11PointerHook::stop()
{
    if (!m_connection || !m_active)
        return;
    ungrabAll();
    m_active = false;
    // A release still to come reaches the application again.
    m_pressedAt.reset();
}

void X11PointerHook::ungrabAll()
{
    Display *display = m_connection->display();
    X11ErrorTrap trap(display);
    for (unsigned modifiers : std::as_const(m_grabbedModifiers))
        XUngrabButton(display, kMenuButton, modifiers, m_connection->root());
    // Errors are collected and dropped, so ungrabbing ends quietly even when a grab was never
    // held.
    trap.sync();
}

void X11PointerHook::handleXEvent(const XEvent &event)
{
    // The lock modifiers may have moved: grab again with the new combinations.
    if (event.type == MappingNotify && event.xmapping.request == MappingModifier && m_active) {
        ungrabAll();
        // Cleared first so that start() does not return early on the still-active flag.
        m_active = false;
        if (start() != Result::Ok)
            qCWarning(lcPlatform) << "Alt + right button lost after a modifier mapping change";
        return;
    }
    if (!m_active || (event.type != ButtonPress && event.type != ButtonRelease) || event.xbutton.button != kMenuButton)
        return;
    if (event.type == ButtonPress) {
        if (event.xbutton.state & Mod1Mask)
            m_pressedAt = QPoint(event.xbutton.x_root, event.xbutton.y_root);
        return;
    }
    // A release without a recorded press, such as one arriving after stop(), emits nothing.
    if (!m_pressedAt)
        return;
    const QPoint position = logicalFromNative(*m_pressedAt, currentScreenLayout());
    m_pressedAt.reset();
    // Queued, so receivers run after this X event has been handled, not within the connection's
    // dispatch.
    QMetaObject::invokeMethod(this, [this, position] { Q_EMIT altRightClicked(position); }, Qt::QueuedConnection);
}

} // namespace velarix
