#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include <xcb/xcb.h>

namespace velarix {

// Which program's window has the X keyboard focus now, told by the process id the window
// names (_NET_WM_PID on the focus window or the top-level window above it; the window the
// window manager calls active when the focus is on no window of its own). Asked on an X
// connection of its own; the X server answers, never another application.
class X11FocusOwner final {
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display nothing is ever known.
    explicit X11FocusOwner(const QByteArray &displayName = {});
    ~X11FocusOwner();
    X11FocusOwner(const X11FocusOwner &) = delete;
    X11FocusOwner &operator=(const X11FocusOwner &) = delete;

    // The process that owns the focus window; none when no window has the focus or the
    // window names no process.
    std::optional<qint64> processId() const;

private:
    std::optional<qint64> processAbove(xcb_window_t window) const;
    xcb_window_t activeWindow() const;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_atom_t m_activeAtom = XCB_NONE;
};

} // namespace velarix
