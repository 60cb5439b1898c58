/*
 * Provides the real-clock timer service behind the shell's timer seam and the coroutine sleep
 * built on it. sleep schedules the suspended coroutine's resumption as timed work; the single
 * system instance keeps one precise timer per id and drops it when it fires or is cancelled.
 */
#include "Shell/ShellTimers.h"

#include "platform/PreciseTimer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace velarix {

namespace {

struct SleepAwaiter {
    ShellTimers &timers;
    std::chrono::milliseconds delay;

    // Always suspends, even for a zero delay, so the coroutine always resumes from the timer's
    // callback.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        timers.schedule(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

class SystemShellTimers final : public ShellTimers {
public:
    SystemShellTimers() { m_clock.start(); }

    qint64 nowMs() const override { return m_clock.elapsed(); }

    Id schedule(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        // The pre-increment makes the first id 1, so no id is 0.
        const Id id = ++m_lastId;
        // The road's waits are short and counted: woken on time, not a fraction of a
        // millisecond late.
        auto *timer = new PreciseTimer(&m_owner);
        m_timers.insert(id, timer);
        // The entry is removed before work runs, so cancelling this id from inside work finds
        // nothing and does nothing.
        QObject::connect(timer, &PreciseTimer::timeout, &m_owner, [this, id, timer, work = std::move(work)] {
            m_timers.remove(id);
            timer->deleteLater();
            work();
        });
        timer->start(delay);
        return id;
    }

    void cancel(Id id) override
    {
        if (PreciseTimer *timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer m_clock;
    QObject m_owner;
    QHash<Id, PreciseTimer *> m_timers;
    Id m_lastId = 0;
};

} // namespace

QCoro::Task<void> ShellTimers::sleep(std::chrono::milliseconds delay)
{
    SleepAwaiter awaiter{*this, delay}; // named: GCC 12 destroys awaiter temporaries twice
    co_await awaiter;
}

ShellTimers &ShellTimers::system()
{
    static auto *timers = new SystemShellTimers;
    return *timers;
}

} // namespace velarix
