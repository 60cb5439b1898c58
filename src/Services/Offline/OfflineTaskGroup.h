#pragma once

#include <QCoroTask>
#include <QPointer>
#include <functional>

namespace velarix {

class OfflineCancellation;

// One unit of work of a group: its position, and the group's cancellation, which fires once
// another unit has failed.
using OfflineGroupWork = std::function<QCoro::Task<void>(int index, QPointer<OfflineCancellation> cancellation)>;

// Runs work(0), work(1), ... work(count - 1), started in this order with at most
// `maxInFlight` running at once. The first failure stops new starts, cancels the units still
// running, waits for all of them to end and is then rethrown; later failures are dropped.
// Lives on the thread of the event loop that resumes it.
QCoro::Task<void> runBoundedTaskGroup(int count, int maxInFlight, OfflineGroupWork work);

} // namespace velarix
