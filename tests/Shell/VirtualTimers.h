#pragma once

#include "Shell/ShellTimers.h"

#include <QList>
#include <functional>

namespace velarix::test {

// Delays on a virtual clock: nothing runs until the test moves the clock.
class VirtualTimers final : public ShellTimers {
public:
    qint64 nowMs() const override { return m_now; }
    Id schedule(std::chrono::milliseconds delay, std::function<void()> work) override;
    void cancel(Id id) override;

    // Moves the clock forward, running everything that comes due on the way in time order
    // (with the Qt events posted meanwhile handled before each).
    void advanceBy(std::chrono::milliseconds step);
    // Handles Qt events and runs due work in time order until `done` holds; between the two,
    // waits a little real time for real timers of the platform fakes. False after `realTimeoutMs`.
    bool runUntil(const std::function<bool()> &done, int realTimeoutMs = 5000);
    int pendingCount() const { return int(m_items.size()); }

private:
    struct Item {
        qint64 due;
        Id id;
        std::function<void()> work;
    };
    bool runNext(qint64 limit);
    // Runs what the event loop has ready now, turn after turn (a bounded number).
    static void settle();

    qint64 m_now = 1'000'000;
    Id m_lastId = 0;
    QList<Item> m_items;
};

} // namespace velarix::test
