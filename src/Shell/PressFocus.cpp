#include "Shell/PressFocus.h"

namespace velarix {

PressFocus::PressFocus(FocusWindow focusWindow) : m_focusWindow(std::move(focusWindow)) {}

void PressFocus::notePress()
{
    m_pressed = true;
    m_pressWindow = m_focusWindow ? m_focusWindow() : std::nullopt;
}

bool PressFocus::outcomeTakesFocus() const
{
    if (!m_focusWindow || !m_pressed)
        return true;
    // Two answers name the same window when they are equal; a focus on no program's window
    // both times is no move either.
    return m_focusWindow() == m_pressWindow;
}

} // namespace velarix
