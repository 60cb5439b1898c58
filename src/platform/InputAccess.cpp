/*
 * Combines the subclass's trust check and probe into one state, and signals only when a
 * computation differs from the previous one.
 */
#include "platform/InputAccess.h"

namespace velarix {

InputAccessState InputAccess::state()
{
    InputAccessState now = InputAccessState::Denied;
    if (isTrusted())
        now = probe() ? InputAccessState::Granted : InputAccessState::Stale;
    // On the first call m_hasLast is false, so the state is only recorded.
    const bool changed = m_hasLast && now != m_last;
    m_hasLast = true;
    m_last = now;
    if (changed)
        Q_EMIT stateChanged(now);
    return now;
}

const char *inputAccessStateName(InputAccessState state)
{
    switch (state) {
    case InputAccessState::Granted:
        return "granted";
    case InputAccessState::Denied:
        return "denied";
    case InputAccessState::Stale:
        return "stale";
    }
    return "denied";
}

} // namespace velarix
