#pragma once

#include <QStringList>

#include <xcb/xcb.h>

namespace velarix {

// How far up the window tree a class is looked for; windows nest a few levels at most.
constexpr int kMaxWindowClassDepth = 32;

// The names of a WM_CLASS property ("instance\0class\0"): class, then instance; empty without one.
QStringList x11ClassNames(const xcb_get_property_reply_t *reply);

// The WM_CLASS names of `window`, else of the nearest window above it below `root` that has
// them (a toolkit's focus window sits inside the program's top-level window); `holder`, when
// given, says which window had them. Windows may vanish while we look: a failed request ends
// the walk with nothing.
QStringList x11ClassAbove(xcb_connection_t *connection, xcb_window_t window, xcb_window_t root,
                          xcb_window_t *holder = nullptr);

} // namespace velarix
