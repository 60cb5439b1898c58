#include "platform/x11/X11KeySynth.h"

#include "platform/PlatformLog.h"

#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace velarix {

namespace {

constexpr int kMaxWindowDepth = 32;

QStringList classOf(Display *display, Window window)
{
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(display, window, &hint))
        return {};
    QStringList names;
    if (hint.res_class)
        names.append(QString::fromLocal8Bit(hint.res_class));
    if (hint.res_name)
        names.append(QString::fromLocal8Bit(hint.res_name));
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

Window activeWindow(Display *display, Window root)
{
    const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    Window window = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32 && count == 1)
        window = *reinterpret_cast<Window *>(data);
    if (data)
        XFree(data);
    return window;
}

} // namespace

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
    }
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
}

X11KeySynth::~X11KeySynth()
{
    // Never leave a synthetic key down.
    if (m_running)
        releaseStroke();
}

std::unique_ptr<PendingOperation> X11KeySynth::post(Command command)
{
    auto operation = std::make_unique<PendingOperation>();
    if (!m_connection || !m_hasXTest) {
        operation->finishLater(false);
        return operation;
    }
    m_jobs.append({command, operation.get()});
    // Started at once: the wait for the user's release and the keystroke need no extra turn
    // of the event loop. The operation still finishes later, never inside this call.
    if (!m_running)
        startNext();
    return operation;
}

QStringList X11KeySynth::focusedWindowClass() const
{
    if (!m_connection)
        return {};
    Display *display = m_connection->display();
    X11ErrorTrap trap(display);  // windows may vanish while we look
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        focus = activeWindow(display, m_connection->root());
    Window window = focus;
    for (int depth = 0; window != None && window != m_connection->root() && depth < kMaxWindowDepth; ++depth) {
        const QStringList names = classOf(display, window);
        if (!names.isEmpty())
            return names;
        Window root = None, parent = None;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        window = parent;
    }
    return {};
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
    waitForRelease();
}

QList<unsigned> X11KeySynth::keysDown() const
{
    char keys[32] = {};
    XQueryKeymap(m_connection->display(), keys);
    QList<unsigned> down;
    for (unsigned keycode = 8; keycode < 256; ++keycode) {
        if (keys[keycode / 8] & (1 << (keycode % 8)))
            down.append(keycode);
    }
    return down;
}

void X11KeySynth::fakeKey(unsigned keycode, bool press)
{
    XTestFakeKeyEvent(m_connection->display(), keycode, press ? True : False, CurrentTime);
    XFlush(m_connection->display());
}

void X11KeySynth::waitForRelease()
{
    // Keys still down from the hot key would change the chord (and while the hot key itself
    // is down, its grab would take our keystroke). Wait for the user, then let go for them.
    const QList<unsigned> down = keysDown();
    if (!down.isEmpty() && m_waitClock.elapsed() < m_timing.releaseWaitMs) {
        m_timer->disconnect();
        connect(m_timer, &QTimer::timeout, this, &X11KeySynth::waitForRelease);
        m_timer->start(m_timing.pollIntervalMs);
        return;
    }
    for (unsigned keycode : down)
        fakeKey(keycode, false);
    Q_EMIT keysReleased(m_jobs.first().command);
    sendStroke();
}

void X11KeySynth::sendStroke()
{
    const Job job = m_jobs.first();
    const QStringList names = focusedWindowClass();
    QString windowClass = names.value(0);
    for (const QString &name : names) {
        if (isTerminalWindowClass(name))
            windowClass = name;
    }
    const KeyStroke stroke = keyStrokeFor(job.command, windowClass);
    Display *display = m_connection->display();

    m_strokeKeys.clear();
    if (stroke.modifiers & Qt::ControlModifier)
        m_strokeKeys.append(XKeysymToKeycode(display, XK_Control_L));
    if (stroke.modifiers & Qt::ShiftModifier)
        m_strokeKeys.append(XKeysymToKeycode(display, XK_Shift_L));
    m_strokeKeys.append(XKeysymToKeycode(display, stroke.key == Qt::Key_C ? XK_c : XK_v));
    if (m_strokeKeys.contains(0u)) {
        qCWarning(lcPlatform) << "no key for the keystroke" << job.command;
        m_strokeKeys.clear();
        finishJob(false);
        return;
    }
    qCDebug(lcPlatform) << "posting" << job.command << "to" << names;
    for (unsigned keycode : std::as_const(m_strokeKeys))
        fakeKey(keycode, true);
    m_timer->disconnect();
    connect(m_timer, &QTimer::timeout, this, [this] {
        releaseStroke();
        finishJob(true, Finish::now);
    });
    m_timer->start(m_timing.holdMs);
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
