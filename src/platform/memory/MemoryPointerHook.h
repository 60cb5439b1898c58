#pragma once

#include "platform/PointerHook.h"

namespace velarix {

// Alt + right-click without a display. Tests click with altRightClick() and make the grab
// fail with setTakenByOther().
class MemoryPointerHook final : public PointerHook {
    Q_OBJECT
public:
    using PointerHook::PointerHook;

    Result start() override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void setTakenByOther(bool taken) { m_takenByOther = taken; }
    // Reports the click on the next turn of the event loop when the hook is active; returns
    // whether the click was swallowed.
    bool altRightClick(QPoint position);

private:
    bool m_active = false;
    bool m_takenByOther = false;
};

} // namespace velarix
