#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace velarix {

// What every xcb connection of the platform layer's own starts with.
class XcbDisplay final {
public:
    // Connects to `displayName` (empty: $DISPLAY) and gives the screen's root window; null
    // (with a warning naming `user`) when the display cannot be opened.
    static xcb_connection_t *open(const QByteArray &displayName, const char *user, xcb_window_t *root);
    // Interns `count` names in one round trip; XCB_NONE where the server gave no answer.
    static void intern(xcb_connection_t *connection, const char *const names[], int count, xcb_atom_t atoms[]);
};

} // namespace velarix
