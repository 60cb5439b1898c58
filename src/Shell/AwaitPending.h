#pragma once

#include "platform/Clipboard.h"
#include "platform/PendingOperation.h"

#include <QCoroTask>

namespace velarix {

// Waits until the operation has finished; its outcome. The operation must outlive the wait
// (each platform operation finishes by itself within a bounded time).
QCoro::Task<bool> awaitPending(PendingOperation &operation);

// Waits until the clipboard read has finished; what it gave. The read must outlive the wait
// (every read finishes by itself within a bounded time).
QCoro::Task<ClipboardReadResult> awaitRead(ClipboardRead &read);

} // namespace velarix
