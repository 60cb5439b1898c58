#pragma once

#include "platform/PendingOperation.h"

#include <QCoroTask>

namespace velarix {

// Waits until the operation has finished; its outcome. The operation must outlive the wait
// (each platform operation finishes by itself within a bounded time).
QCoro::Task<bool> awaitPending(PendingOperation &operation);

} // namespace velarix
