#pragma once

#include "platform/PointerHook.h"
#include "platform/x11/X11Connection.h"

#include <memory>
#include <optional>

namespace velarix {

// Alt + right button as a passive button grab on the root window (for every combination of
// the lock modifiers and of Shift, Control and Super held besides Alt). The grab takes the
// press and, because a grab lasts until the buttons are up, the release as well.
class X11PointerHook final : public PointerHook, private X11Connection::Listener {
    Q_OBJECT
public:
    explicit X11PointerHook(std::shared_ptr<X11Connection> connection, QObject *parent = nullptr);
    ~X11PointerHook() override;

    Result start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    void handleXEvent(const XEvent &event) override;
    QList<unsigned> grabModifiers() const;
    void ungrabAll();

    std::shared_ptr<X11Connection> m_connection;
    bool m_active = false;
    QList<unsigned> m_grabbedModifiers;  // the combinations grabbed by start()
    std::optional<QPoint> m_pressedAt;  // native position of a swallowed press
    bool m_reportedTaken = false;       // the last start() found the button held by another client
};

} // namespace velarix
