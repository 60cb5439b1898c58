#pragma once

#include "platform/PendingOperation.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace velarix {

// Synthetic copy and paste keystrokes into the focused application. Before the keystroke the
// modifiers the user still holds from the hot key are let go (waiting a bounded time for the
// user, then releasing them synthetically), so that the application sees exactly the chord.
class KeySynth : public QObject {
    Q_OBJECT
public:
    enum class Command { Copy, Paste };
    Q_ENUM(Command)

    using QObject::QObject;

    // The operation succeeds once the display server has taken the keystroke (a request another
    // connection makes afterwards reaches the focused application after it); it fails when the
    // keystroke could not be sent at all. With `into` (a
    // top-level window as FocusProbe::focusWindow() names it), the keystroke goes out only
    // while the keyboard focus is in that window: the look at the focus and the key press
    // reach the display server with no other client's request between them. When the focus
    // is elsewhere nothing is sent, `focusElsewhere` is emitted and the operation fails.
    virtual std::unique_ptr<PendingOperation> post(Command command, std::optional<quint64> into = std::nullopt) = 0;
    // Whether the keyboard, as it is laid out now, has keys for the keystroke of `command`
    // (Control and the letter C or V, from any of its layouts). One whose layouts have no Latin
    // letters has none. Asked before the copy empties the clipboard, so that a keystroke that
    // cannot be made leaves it alone; one posted all the same fails, and `noKeys` says why.
    virtual bool hasKeysFor(Command command) = 0;

Q_SIGNALS:
    // No key of the hot key is down any more (the user let go, or the wait ran out and they
    // were let go synthetically), and the keystroke has just gone out (or was found not to
    // go anywhere). `waited` is how long keys were seen held (0 when none was down at the
    // first look).
    void keysReleased(KeySynth::Command command, std::chrono::nanoseconds waited);
    // The keystroke was not sent: the keyboard focus was not in the window it was meant for.
    void focusElsewhere(KeySynth::Command command);
    // The keystroke was not sent: the keyboard's layout has no key for it (no layout with
    // Latin letters, or the user switched to such a layout since the last look).
    void noKeys(KeySynth::Command command);
};

} // namespace velarix
