/*
 * Lets coroutines await a platform operation or a clipboard read, returning at once when either
 * has already finished.
 */
#include "Shell/AwaitPending.h"

#include <QCoroSignal>

namespace velarix {

QCoro::Task<bool> awaitPending(PendingOperation &operation)
{
    // A wait begun now would miss a finished signal that was already sent.
    if (operation.isFinished())
        co_return operation.succeeded();
    co_return co_await qCoro(&operation, &PendingOperation::finished);
}

QCoro::Task<ClipboardReadResult> awaitRead(ClipboardRead &read)
{
    if (!read.isFinished())
        co_await qCoro(&read, &ClipboardRead::finished);
    co_return read.result();
}

} // namespace velarix
