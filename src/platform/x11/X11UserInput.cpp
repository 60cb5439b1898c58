#include "platform/x11/X11UserInput.h"

#include "platform/PlatformLog.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace velarix {

namespace {

// The wheel's "buttons": up, down, left, right.
bool isWheel(int button)
{
    return button >= 4 && button <= 7;
}

quint32 keyOf(int sourceDevice, int keycode)
{
    return (quint32(sourceDevice) << 8) | quint32(keycode & 0xff);
}

} // namespace

X11UserInput::X11UserInput(std::shared_ptr<X11Connection> connection, QObject *parent)
    : UserInput(parent), m_connection(std::move(connection))
{
    if (!m_connection) {
        qCInfo(lcPlatform) << "the user's presses cannot be watched without a display";
        return;
    }
    Display *display = m_connection->display();
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        qCInfo(lcPlatform) << "the user's presses cannot be watched: the display has no XInput extension";
        return;
    }
    // 2.2 asked for: from 2.1 on raw events come whoever holds a grab (our own hot keys' too).
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        qCInfo(lcPlatform) << "the user's presses cannot be watched: the display has no XInput 2";
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    // The master devices: each press once, whichever of their devices (XTEST's included) it
    // came from.
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    X11ErrorTrap trap(display);
    XISelectEvents(display, Window(m_connection->root()), &mask, 1);
    if (const int error = trap.sync()) {
        qCInfo(lcPlatform) << "the user's presses cannot be watched: selecting raw events failed with X error" << error;
        return;
    }
    m_xiOpcode = opcode;
    m_connection->addListener(this);
}

X11UserInput::~X11UserInput()
{
    if (!isWatching())
        return;
    m_connection->removeListener(this);
    // The connection lives on for others: the raw events stop with us.
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, int(sizeof none), none};
    XISelectEvents(m_connection->display(), Window(m_connection->root()), &mask, 1);
    XFlush(m_connection->display());
}

void X11UserInput::catchUp()
{
    // The server reports a faked press as it handles the request (XTEST hands it to the input
    // devices at once), so our key synths' presses settled before the round trip are read in
    // by it: a note of theirs left afterwards is of a press the server never reported.
    X11FakedKeys &faked = m_connection->fakedKeys();
    const quint64 settled = faked.settledUpTo();
    XSync(m_connection->display(), False);
    m_connection->dispatchPending();
    faked.dropForgotten(settled);
}

quint64 X11UserInput::mark()
{
    if (!isWatching())
        return 0;
    catchUp();
    return m_presses;
}

std::optional<ServerTime> X11UserInput::firstPressSince(quint64 mark)
{
    if (!isWatching())
        return std::nullopt;
    catchUp();
    if (mark >= m_presses)
        return std::nullopt;
    // A press too long ago to be kept is only known to be before the oldest kept one.
    const quint64 oldestKept = m_presses - quint64(m_times.size());
    return m_times.at(qsizetype(std::max(mark, oldestKept) - oldestKept));
}

void X11UserInput::count(ServerTime time)
{
    ++m_presses;
    if (m_times.size() >= kMaxTimes)
        m_times.removeFirst();
    m_times.append(time);
}

void X11UserInput::handleXEvent(const XEvent &event)
{
    if (event.type != GenericEvent || event.xcookie.extension != m_xiOpcode)
        return;
    const int type = event.xcookie.evtype;
    if (type != XI_RawKeyPress && type != XI_RawKeyRelease && type != XI_RawButtonPress)
        return;
    Display *display = m_connection->display();
    XGenericEventCookie cookie = event.xcookie;
    if (!XGetEventData(display, &cookie))
        return;
    const auto *raw = static_cast<const XIRawEvent *>(cookie.data);
    const int detail = raw->detail;
    const ServerTime time = ServerTime(raw->time);
    const quint32 key = keyOf(raw->sourceid, detail);
    const bool flaggedRepeat = (raw->flags & XIKeyRepeat) != 0;
    XFreeEventData(display, &cookie);

    switch (type) {
    case XI_RawKeyRelease:
        m_keysDown.remove(key);
        return;
    case XI_RawButtonPress:
        if (!isWheel(detail))
            count(time);
        return;
    case XI_RawKeyPress: {
        // A press of a key that is down already repeats it, whether the server flags it so
        // or not (a second press through XTEST is not flagged).
        const bool repeat = flaggedRepeat || m_keysDown.contains(key);
        m_keysDown.insert(key);
        // Ours, whatever it looks like; a repeat of ours too, so that its note goes.
        if (m_connection->fakedKeys().take(unsigned(detail)))
            return;
        if (!repeat)
            count(time);
        return;
    }
    default:
        return;
    }
}

} // namespace velarix
