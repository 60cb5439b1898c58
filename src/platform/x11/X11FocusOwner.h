#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include <xcb/xcb.h>

namespace velarix {

// Which program's window has the X keyboard focus now: the process of the X client that made
// the focus window's top-level (the window above the focus window that names a program, by
// _NET_WM_PID or the window manager's WM_STATE; the window the window manager calls active
// when the focus is on no window of a program). The X server tells the client's process
// itself (X Resource extension), so a program in a sandbox, whose windows name the process
// id it has inside, is known by its process on this host; only where the server lacks the
// extension does the window's _NET_WM_PID stand for it. Asked on an X connection of its own;
// the X server answers, never another application.
class X11FocusOwner final {
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display nothing is ever known.
    explicit X11FocusOwner(const QByteArray &displayName = {});
    ~X11FocusOwner();
    X11FocusOwner(const X11FocusOwner &) = delete;
    X11FocusOwner &operator=(const X11FocusOwner &) = delete;

    // The process that owns the focus window; none when no window has the focus or its
    // program is not known.
    std::optional<qint64> processId() const;
    // The top-level window of the program that has the focus (as processId() finds it); none
    // when no program's window has it.
    std::optional<quint32> window() const;

private:
    struct ProgramWindow {
        xcb_window_t window = XCB_NONE;
        std::optional<qint64> namedProcess;  // its _NET_WM_PID
    };
    std::optional<ProgramWindow> focusedProgram() const;
    std::optional<ProgramWindow> programWindowAbove(xcb_window_t window) const;
    // What the first level of the walk up from `window` asks: its pid and whether the window
    // manager manages it.
    struct LevelCookies {
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t state;
    };
    LevelCookies askLevel(xcb_window_t window) const;
    std::optional<ProgramWindow> programWindowFrom(xcb_window_t window, const LevelCookies &asked) const;
    std::optional<qint64> processOf(const ProgramWindow &program) const;
    xcb_window_t activeWindow() const;

    xcb_connection_t *m_connection = nullptr;
    // Whether the server tells the processes of its clients (X Resource 1.2).
    bool m_serverTellsProcesses = false;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_atom_t m_stateAtom = XCB_NONE;
    xcb_atom_t m_activeAtom = XCB_NONE;
    // The last focus window that was a program's top-level window itself: the focus mostly
    // stays there, and that window is asked about along with the focus.
    mutable xcb_window_t m_lastFocus = XCB_NONE;
};

} // namespace velarix
