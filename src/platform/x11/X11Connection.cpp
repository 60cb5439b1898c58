#include "platform/x11/X11Connection.h"

#include "platform/PlatformLog.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace velarix {

namespace {

using ErrorHandler = int (*)(Display *, XErrorEvent *);

// The innermost trap (traps nest on the GUI thread only).
X11ErrorTrap *g_currentTrap = nullptr;

// The server has handled every request sent so far, and their errors have been seen: a sync
// would only cost a round trip.
bool allHandled(Display *display)
{
    return LastKnownRequestProcessed(display) == NextRequest(display) - 1;
}

} // namespace

struct X11ErrorTrapAccess {
    static int handle(Display *display, XErrorEvent *event)
    {
        for (X11ErrorTrap *trap = g_currentTrap; trap; trap = trap->m_outer) {
            if (trap->m_display == display) {
                if (trap->m_error == 0)
                    trap->m_error = event->error_code;
                return 0;
            }
        }
        // Not ours: hand it to whoever handled errors before the outermost trap.
        X11ErrorTrap *outermost = g_currentTrap;
        while (outermost && outermost->m_outer)
            outermost = outermost->m_outer;
        if (outermost && outermost->m_previousHandler)
            return reinterpret_cast<ErrorHandler>(outermost->m_previousHandler)(display, event);
        return 0;
    }
};

X11ErrorTrap::X11ErrorTrap(Display *display) : m_display(display), m_outer(g_currentTrap)
{
    // Flush what was queued before, so that its errors are not charged to this trap.
    if (!allHandled(m_display))
        XSync(m_display, False);
    m_previousHandler = reinterpret_cast<void (*)()>(XSetErrorHandler(&X11ErrorTrapAccess::handle));
    g_currentTrap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    if (!allHandled(m_display))
        XSync(m_display, False);
    g_currentTrap = m_outer;
    XSetErrorHandler(reinterpret_cast<ErrorHandler>(m_previousHandler));
}

int X11ErrorTrap::sync()
{
    if (!allHandled(m_display))
        XSync(m_display, False);
    return m_error;
}

std::shared_ptr<X11Connection> X11Connection::open()
{
    QByteArray name;
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *qtDisplay = x11->display())
            name = DisplayString(qtDisplay);
    }
    return open(name);
}

std::shared_ptr<X11Connection> X11Connection::open(const QByteArray &displayName)
{
    Display *display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) {
        qCWarning(lcPlatform) << "cannot open X display" << displayName;
        return nullptr;
    }
    return std::shared_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display *display) : m_display(display), m_root(DefaultRootWindow(display))
{
    // Held keys then repeat as presses only, without releases in between.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(m_display, True, &supported);
    reloadModifierMap();
    m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Connection::dispatchPending);
    // A round trip (XSync, a reply) reads the events that came before its answer into Xlib's
    // queue, and the socket then has nothing to wake the notifier: they are handled on the
    // event loop's next turn.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        const auto dispatchQueued = [this] {
            if (XQLength(m_display) > 0)
                dispatchPending();
        };
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, dispatchQueued);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, dispatchQueued);
    }
}

X11Connection::~X11Connection()
{
    delete m_notifier;
    XCloseDisplay(m_display);
}

QByteArray X11Connection::displayName() const
{
    return QByteArray(DisplayString(m_display));
}

void X11Connection::addListener(Listener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void X11Connection::removeListener(Listener *listener)
{
    m_listeners.removeAll(listener);
}

unsigned X11Connection::lockMask() const
{
    return LockMask | m_numLockMask | m_scrollLockMask;
}

QList<unsigned> X11Connection::lockCombinations() const
{
    QList<unsigned> bits{unsigned(LockMask)};
    if (m_numLockMask)
        bits.append(m_numLockMask);
    if (m_scrollLockMask && m_scrollLockMask != m_numLockMask)
        bits.append(m_scrollLockMask);
    QList<unsigned> combinations;
    for (unsigned subset = 0; subset < (1u << bits.size()); ++subset) {
        unsigned mask = 0;
        for (int i = 0; i < bits.size(); ++i) {
            if (subset & (1u << i))
                mask |= bits[i];
        }
        combinations.append(mask);
    }
    return combinations;
}

void X11Connection::reloadModifierMap()
{
    m_numLockMask = 0;
    m_scrollLockMask = 0;
    XModifierKeymap *map = XGetModifierMapping(m_display);
    if (!map)
        return;
    const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    const KeyCode scrollLock = XKeysymToKeycode(m_display, XK_Scroll_Lock);
    // Mod1 .. Mod5 (indices 3 .. 7); Shift, Lock and Control never hold these keys.
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (code == 0)
                continue;
            if (code == numLock)
                m_numLockMask |= 1u << modifier;
            if (code == scrollLock)
                m_scrollLockMask |= 1u << modifier;
        }
    }
    XFreeModifiermap(map);
}

void X11Connection::scheduleDispatch()
{
    QMetaObject::invokeMethod(this, &X11Connection::dispatchPending, Qt::QueuedConnection);
}

void X11Connection::dispatchPending()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingModifier || event.xmapping.request == MappingKeyboard)
                reloadModifierMap();
        }
        // A listener may remove itself while handling.
        const QList<Listener *> listeners = m_listeners;
        for (Listener *listener : listeners) {
            if (m_listeners.contains(listener))
                listener->handleXEvent(event);
        }
    }
}

} // namespace velarix
