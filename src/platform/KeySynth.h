#pragma once

#include "platform/PendingOperation.h"

#include <QObject>
#include <chrono>
#include <memory>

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

    // The operation fails when the keystroke could not be sent at all.
    virtual std::unique_ptr<PendingOperation> post(Command command) = 0;

Q_SIGNALS:
    // No key of the hot key is down any more (the user let go, or the wait ran out and they
    // were let go synthetically): the keystroke goes out now. `waited` is how long keys were
    // seen held (0 when none was down at the first look).
    void keysReleased(KeySynth::Command command, std::chrono::nanoseconds waited);
};

} // namespace velarix
