/*
 * cancel sets the flag and emits cancelled only on the first call; later calls do nothing.
 */
#include "Services/Offline/OfflineCancellation.h"

namespace velarix {

void OfflineCancellation::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

} // namespace velarix
