#pragma once

#include <QObject>
#include <optional>

namespace velarix {

// A time of the display server, in milliseconds; it wraps around as the server's clock does.
using ServerTime = quint32;

// True when `a` is at or before `b` on the display server's clock (across its wrap-around).
inline bool serverTimeAtOrBefore(ServerTime a, ServerTime b)
{
    return qint32(a - b) <= 0;
}

// The user's own presses of keys and pointer buttons anywhere on the desktop, told apart from
// the keystrokes this process sends (KeySynth): what the user did meanwhile, watched without
// grabbing anything. A key held down and repeating is one press; the wheel is no press.
class UserInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a count of the user's presses from here: every press the display server had
    // handled before this call is left out (one round trip to the server, no other program).
    virtual quint64 mark() = 0;
    // The display server's time of the user's first press after `mark`, among the presses it
    // has handled by now (one round trip); none when there was none, or presses cannot be
    // watched.
    virtual std::optional<ServerTime> firstPressSince(quint64 mark) = 0;
};

} // namespace velarix
