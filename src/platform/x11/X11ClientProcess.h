#pragma once

#include "platform/KeyStroke.h"

#include <QtGlobal>
#include <optional>

#include <xcb/xcb.h>

namespace velarix {

// Asks the X server, in the background, whether it tells its clients' processes; the first
// question then needs no round trip more.
void x11PrefetchClientProcess(xcb_connection_t *connection);

// Whether the X server tells its clients' processes at all (X Resource extension 1.2 or later):
// one round trip, for a caller that falls back on what windows say of themselves otherwise.
bool x11ServerTellsClientProcesses(xcb_connection_t *connection);

// The process of the X client that made `window`, as the X server knows it from the client's
// connection (X Resource extension 1.2), asked on `connection`, so that it may be asked while
// that connection holds the server. None when the server does not tell it (a client on
// another host, no extension) or the window is gone.
std::optional<qint64> x11ClientProcess(xcb_connection_t *connection, xcb_window_t window);

// The kind of terminal the program that made `window` is, by its process's names (none when
// it is not one of the known terminals' programs, or cannot be told).
TerminalKind x11TerminalProgramOf(xcb_connection_t *connection, xcb_window_t window);

} // namespace velarix
