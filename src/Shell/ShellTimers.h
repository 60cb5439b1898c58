#pragma once

#include <QCoroTask>
#include <QtGlobal>
#include <chrono>
#include <coroutine>
#include <functional>

namespace velarix {

// The clock and the delayed work of the application shell. The shell never reads the time or
// starts a timer of its own: everything goes through this seam so that tests can run the
// delays on a virtual clock. Callbacks run on the GUI thread.
class ShellTimers {
public:
    using Id = quint64;

    virtual ~ShellTimers() = default;

    // Milliseconds of a monotonic clock.
    virtual qint64 nowMs() const = 0;
    // Runs `work` once, `delay` from now; the id cancels it. Ids are never 0.
    virtual Id schedule(std::chrono::milliseconds delay, std::function<void()> work) = 0;
    // Does nothing for an id that ran or was cancelled already.
    virtual void cancel(Id id) = 0;

    // Suspends the calling coroutine for `delay` (a suspension, never a blocking wait).
    QCoro::Task<void> sleep(std::chrono::milliseconds delay);

    // The real clock and Qt timers.
    static ShellTimers &system();
};

} // namespace velarix
