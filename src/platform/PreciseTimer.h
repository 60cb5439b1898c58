#pragma once

#include <QObject>
#include <chrono>

class QSocketNotifier;
class QTimer;

namespace velarix {

// A single-shot timer that wakes the event loop at its due time to within the scheduler's
// latency: a timerfd watched by the event loop. (The event loop wakes for Qt's own timers in
// whole milliseconds, late by a fraction of one each time.) Without timerfd it is a precise
// QTimer.
class PreciseTimer final : public QObject {
    Q_OBJECT
public:
    explicit PreciseTimer(QObject *parent = nullptr);
    ~PreciseTimer() override;

    // (Re)starts the timer; `timeout` is emitted once, `delay` from now.
    void start(std::chrono::nanoseconds delay);
    void stop();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void timeout();

private:
    void fire();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_fallback = nullptr;
    bool m_active = false;
};

} // namespace velarix
