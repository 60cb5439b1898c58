#pragma once

#include "SelectionClient.h"

namespace velarix::test {

// The least of a window manager, for sessions that need activation to go the way a desktop
// takes it: it says it supports _NET_ACTIVE_WINDOW, so applications ask it to activate
// their windows instead of taking the keyboard themselves, and it gives the keyboard focus
// to the managed window asked for. Like a desktop's window manager, it leaves windows that
// bypass it (pop-ups, menus) alone: a pop-up never gets the keyboard focus from it. It
// neither reparents nor places windows.
//
// With `Layers::kept` it also stacks as a desktop's window manager does: a window whose
// _NET_WM_STATE says ABOVE (or STAYS_ON_TOP) is kept over every other managed window, however
// the others are raised; a window it activates is raised first; and it lists the managed
// windows from bottom to top in _NET_CLIENT_LIST_STACKING on the root window.
class FakeWindowManager final : public SelectionClient {
public:
    enum class Layers { ignored, kept };

    FakeWindowManager() = default;
    ~FakeWindowManager() override;

    // Announces itself on the root window and starts handling requests; true once it holds
    // the screen's window manager selection.
    bool start(Layers layers = Layers::ignored);

private:
    void handle(const xcb_generic_event_t *event) override;
    void activate(xcb_window_t window);
    void changeState(const xcb_client_message_event_t &message);
    bool isAbove(xcb_window_t window) const;
    // Puts the windows of the upper layer back over the others and lists the stacking order.
    void keepLayers();

    xcb_window_t m_root = XCB_NONE;
    Layers m_layers = Layers::ignored;
};

} // namespace velarix::test
