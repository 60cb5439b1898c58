#pragma once

#include "platform/Desktop.h"

namespace velarix {

// Raising windows through Qt (on X11 Qt asks the window manager with _NET_ACTIVE_WINDOW)
// relaunching through a detached process, and the tray as Qt finds it.
class QtDesktop : public Desktop {
    Q_OBJECT
public:
    using Desktop::Desktop;

    void raiseAndActivate(QWindow *window) override;
    bool relaunch(const QStringList &arguments) override;
    bool isSystemTrayAvailable() const override;
};

} // namespace velarix
