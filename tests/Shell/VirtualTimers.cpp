#include "VirtualTimers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace velarix::test {

ShellTimers::Id VirtualTimers::schedule(std::chrono::milliseconds delay, std::function<void()> work)
{
    const Id id = ++m_lastId;
    m_items.append({m_now + delay.count(), id, std::move(work)});
    return id;
}

void VirtualTimers::cancel(Id id)
{
    m_items.removeIf([id](const Item &item) { return item.id == id; });
}

bool VirtualTimers::runNext(qint64 limit)
{
    qsizetype next = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Equal due times run in the order they were scheduled.
        if (m_items.at(i).due <= limit && (next < 0 || m_items.at(i).due < m_items.at(next).due))
            next = i;
    }
    if (next < 0)
        return false;
    Item item = m_items.takeAt(next);
    m_now = std::max(m_now, item.due);
    item.work();
    return true;
}

void VirtualTimers::settle()
{
    // Whatever is ready now runs before the clock moves on: a change the clipboard announces on
    // a later turn of the event loop, and the coroutine that turn resumes, belong to this moment.
    QCoreApplication::processEvents();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; dispatcher && round < 64 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
}

void VirtualTimers::advanceBy(std::chrono::milliseconds step)
{
    const qint64 target = m_now + step.count();
    settle();
    while (runNext(target))
        settle();
    m_now = target;
    settle();
}

bool VirtualTimers::runUntil(const std::function<bool()> &done, int realTimeoutMs)
{
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < realTimeoutMs) {
        settle();
        if (done())
            return true;
        if (!runNext(std::numeric_limits<qint64>::max()))
            QTest::qWait(2);
    }
    return done();
}

} // namespace velarix::test
