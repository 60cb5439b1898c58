/*
 * Starting succeeds at once while already active; a scripted grab by another program fails only an
 * inactive hook.
 */
#include "platform/memory/MemoryPointerHook.h"

#include <QTimer>

namespace velarix {

PointerHook::Result MemoryPointerHook::start()
{
    if (m_active)
        return Result::Ok;
    if (m_takenByOther)
        return Result::TakenByOther;
    m_active = true;
    return Result::Ok;
}

bool MemoryPointerHook::altRightClick(QPoint position)
{
    if (!m_active)
        return false;
    // The recheck drops the click when stop() runs before the loop turns, though true was already
    // returned.
    QTimer::singleShot(0, this, [this, position] {
        if (m_active)
            Q_EMIT altRightClicked(position);
    });
    return true;
}

} // namespace velarix
