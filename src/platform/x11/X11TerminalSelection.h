#pragma once

#include "platform/TerminalSelection.h"

#include <QByteArray>
#include <QStringList>

#include <xcb/xcb.h>

namespace velarix {

class X11ClipboardReader;

// The terminal with the X keyboard focus, known by the WM_CLASS of the focus window (or of
// the window above it that names one), else by the program that made that window, and the
// primary selection, read only while the focus
// window's X client owns it. Asked on an X connection of its own; the selection is read on the
// reader's connection and thread, so the GUI thread never waits for the terminal.
class X11TerminalSelection final : public TerminalSelection {
    Q_OBJECT
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display no terminal is ever seen.
    explicit X11TerminalSelection(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~X11TerminalSelection() override;

    TerminalKind focusedTerminal() override;
    std::unique_ptr<ClipboardRead> readFocusedSelection() override;

    // The WM_CLASS names (class, then instance) of the window with the focus; empty when none.
    QStringList focusedWindowClass();

private:
    // The focus window, or the window the window manager calls active when the focus is on
    // no window of its own.
    xcb_window_t focusWindow();
    xcb_window_t focusWindowFrom(const xcb_get_input_focus_reply_t *focus);
    // The same, and the window whose program to ask about: the one that named the class, else
    // the focus window.
    QStringList focusedWindowClass(xcb_window_t *window);

    QByteArray m_displayName;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_activeAtom = XCB_NONE;
    X11ClipboardReader *m_primary = nullptr;  // made on the first read
    // The last focus window that named a class itself: the focus mostly stays there, and its
    // class is asked for along with the focus.
    xcb_window_t m_lastFocus = XCB_NONE;
};

} // namespace velarix
