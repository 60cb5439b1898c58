#pragma once

#include "SelectionClient.h"

namespace velarix::test {

// The least of a window manager, for sessions that need activation to go the way a desktop
// takes it: it says it supports _NET_ACTIVE_WINDOW, so applications ask it to activate
// their windows instead of taking the keyboard themselves, and it gives the keyboard focus
// to the managed window asked for. Like a desktop's window manager, it leaves windows that
// bypass it (pop-ups, menus) alone: a pop-up never gets the keyboard focus from it. It
// neither reparents nor places windows.
class FakeWindowManager final : public SelectionClient {
public:
    FakeWindowManager() = default;
    ~FakeWindowManager() override;

    // Announces itself on the root window and starts handling requests; true once it holds
    // the screen's window manager selection.
    bool start();

private:
    void handle(const xcb_generic_event_t *event) override;
    void activate(xcb_window_t window);

    xcb_window_t m_root = XCB_NONE;
};

} // namespace velarix::test
