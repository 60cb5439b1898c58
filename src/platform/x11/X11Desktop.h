#pragma once

#include "platform/qt/QtDesktop.h"

namespace velarix {

// The desktop of an X11 session. Activation at the user's request goes out as the user's own
// action, with the time of now: Velarix hears its hot keys on a connection of its own, so the
// last event time that Qt knows can be older than the focus change the user made since, and
// an activation stamped with it is ignored by the X server (or by a window manager that holds
// back late requests).
class X11Desktop final : public QtDesktop {
    Q_OBJECT
public:
    using QtDesktop::QtDesktop;

    void activateAtUsersRequest(QWindow *window) override;
};

} // namespace velarix
