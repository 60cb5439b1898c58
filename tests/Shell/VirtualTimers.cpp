#include "VirtualTimers.h"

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

void VirtualTimers::advanceBy(std::chrono::milliseconds step)
{
    const qint64 target = m_now + step.count();
    QCoreApplication::processEvents();
    while (runNext(target))
        QCoreApplication::processEvents();
    m_now = target;
    QCoreApplication::processEvents();
}

bool VirtualTimers::runUntil(const std::function<bool()> &done, int realTimeoutMs)
{
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < realTimeoutMs) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (!runNext(std::numeric_limits<qint64>::max()))
            QTest::qWait(2);
    }
    return done();
}

} // namespace velarix::test
