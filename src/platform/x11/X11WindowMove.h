#pragma once

class QWindow;

namespace velarix {

// Tells the window manager to end a move it was asked for (QWindow::startSystemMove) and may
// be running with no button held: the release came before the manager took the pointer, so
// it will never see one. A window manager that is not moving the window ignores the request
// (_NET_WM_MOVERESIZE_CANCEL). Does nothing off X11.
void cancelWindowManagerMove(QWindow *window);

} // namespace velarix
