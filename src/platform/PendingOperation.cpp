/*
 * Only the first call of either method counts, through m_scheduled; finishLater defers both the
 * state change and the signal to a zero-delay timer owned by this object.
 */
#include "platform/PendingOperation.h"

#include <QTimer>

namespace velarix {

void PendingOperation::finish(bool ok)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    m_finished = true;
    m_succeeded = ok;
    Q_EMIT finished(ok);
}

void PendingOperation::finishLater(bool ok)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this, ok] {
        m_finished = true;
        m_succeeded = ok;
        Q_EMIT finished(ok);
    });
}

} // namespace velarix
