/*
 * Wraps a nonblocking monotonic timerfd, watched by a QSocketNotifier, in a single-shot timer;
 * when timerfd_create fails, the constructor builds a precise QTimer instead, and every method
 * branches on which one exists. m_active is the only state callers see: start and stop set it, and
 * fire clears it before emitting, so an expiry that arrives after stop, or a second expiry, emits
 * nothing.
 */
#include "platform/PreciseTimer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace velarix {

PreciseTimer::PreciseTimer(QObject *parent)
    : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Reading the 8-byte count clears the readiness; a failed or short read, such as
            // EAGAIN when the count is already drained, emits nothing.
            if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations && expirations > 0)
                fire();
        });
    } else {
        m_fallback = new QTimer(this);
        m_fallback->setSingleShot(true);
        m_fallback->setTimerType(Qt::PreciseTimer);
        connect(m_fallback, &QTimer::timeout, this, &PreciseTimer::fire);
    }
}

PreciseTimer::~PreciseTimer()
{
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
    }
}

void PreciseTimer::start(std::chrono::nanoseconds delay)
{
    m_active = true;
    if (m_fallback) {
        // The delay is rounded up, so a 1.2 ms delay waits 2 ms and never fires early.
        m_fallback->start(std::chrono::ceil<std::chrono::milliseconds>(delay));
        return;
    }
    // A zero it_value would disarm the timer: the shortest delay is one nanosecond.
    const std::int64_t ns = std::max<std::int64_t>(1, delay.count());
    itimerspec spec {};
    spec.it_value.tv_sec = time_t(ns / 1'000'000'000);
    spec.it_value.tv_nsec = long(ns % 1'000'000'000);
    timerfd_settime(m_fd, 0, &spec, nullptr);
}

void PreciseTimer::stop()
{
    m_active = false;
    if (m_fallback) {
        m_fallback->stop();
        return;
    }
    const itimerspec disarmed {};
    timerfd_settime(m_fd, 0, &disarmed, nullptr);
    // An expiry already counted is dropped with the next read; `fire` ignores it meanwhile.
}

void PreciseTimer::fire()
{
    if (!std::exchange(m_active, false))
        return;
    Q_EMIT timeout();
}

} // namespace velarix
