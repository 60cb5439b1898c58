#include "platform/memory/MemoryKeySynth.h"

namespace velarix {

std::unique_ptr<PendingOperation> MemoryKeySynth::post(Command command, std::optional<quint64> into)
{
    auto operation = std::make_unique<PendingOperation>();
    if (m_failing) {
        operation->finishLater(false);
        return operation;
    }
    // As on a display: the keys are chosen before the last look at the focus.
    if (m_keysMissing) {
        Q_EMIT noKeys(command);
        operation->finishLater(false);
        return operation;
    }
    if (into && m_focusWindow && m_focusWindow() != into) {
        Q_EMIT focusElsewhere(command);
        operation->finishLater(false);
        return operation;
    }
    Q_EMIT keysReleased(command, std::chrono::nanoseconds(0));
    const std::optional<KeyStroke> stroke = keyStrokeFor(command, m_windowClass);
    if (!stroke) {
        // As on a display: a terminal gets no keystroke it would hand to its program.
        operation->finishLater(false);
        return operation;
    }
    const Posted posted{command, *stroke, m_windowClass};
    m_posted.append(posted);
    if (m_reaction)
        m_reaction(posted);
    operation->finishLater(true);
    return operation;
}

} // namespace velarix
