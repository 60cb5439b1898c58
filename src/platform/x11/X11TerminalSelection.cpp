#include "platform/x11/X11TerminalSelection.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11ClientProcess.h"
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11WindowClass.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

#include <optional>

namespace velarix {

X11TerminalSelection::X11TerminalSelection(const QByteArray &displayName, QObject *parent)
    : TerminalSelection(parent), m_displayName(displayName)
{
    m_connection = XcbDisplay::open(displayName, "the terminal selection", &m_root);
    if (!m_connection)
        return;
    static const char *const names[] = {"_NET_ACTIVE_WINDOW"};
    XcbDisplay::intern(m_connection, names, 1, &m_activeAtom);
    x11PrefetchClientProcess(m_connection);
}

X11TerminalSelection::~X11TerminalSelection()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_window_t X11TerminalSelection::focusWindow()
{
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return focusWindowFrom(focus.get());
}

xcb_window_t X11TerminalSelection::focusWindowFrom(const xcb_get_input_focus_reply_t *focus)
{
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    if (window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != m_root)
        return window;
    const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (active && active->format == 32 && xcb_get_property_value_length(active.get()) == 4)
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(active.get()));
    return XCB_NONE;
}

QStringList X11TerminalSelection::focusedWindowClass()
{
    xcb_window_t window = XCB_NONE;
    return focusedWindowClass(&window);
}

QStringList X11TerminalSelection::focusedWindowClass(xcb_window_t *window)
{
    *window = XCB_NONE;
    if (!m_connection)
        return {};
    const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(m_connection);
    // The class of where the focus was last time, in the same round trip: the answer when the
    // focus is still there.
    const xcb_window_t guess = m_lastFocus;
    std::optional<xcb_get_property_cookie_t> guessed;
    if (guess != XCB_NONE)
        guessed = xcb_get_property(m_connection, 0, guess, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(m_connection, focusCookie, nullptr));
    if (guessed) {
        const XcbReply<xcb_get_property_reply_t> names(xcb_get_property_reply(m_connection, *guessed, nullptr));
        if (focus && focus->focus == guess) {
            if (QStringList found = x11ClassNames(names.get()); !found.isEmpty()) {
                *window = guess;
                return found;
            }
        }
    }
    const xcb_window_t focused = focusWindowFrom(focus.get());
    xcb_window_t holder = XCB_NONE;
    QStringList names = x11ClassAbove(m_connection, focused, m_root, &holder);
    // Only a focus window of its own that names its class is asked about next time.
    m_lastFocus = focus && focus->focus == focused && holder == focused ? focused : XCB_NONE;
    *window = holder != XCB_NONE ? holder : focused;
    return names;
}

TerminalKind X11TerminalSelection::focusedTerminal()
{
    xcb_window_t window = XCB_NONE;
    if (const TerminalKind kind = terminalKindOf(focusedWindowClass(&window)); kind != TerminalKind::none)
        return kind;
    // A terminal started under a class of the user's choosing (a drop-down or scratchpad
    // terminal) is known by its program.
    return x11TerminalProgramOf(m_connection, window);
}

std::unique_ptr<ClipboardRead> X11TerminalSelection::readFocusedSelection()
{
    if (!m_connection)
        return ClipboardRead::finishedWith({});
    // The selection counts only while the program with the focus holds it: an X client's
    // windows share the high bits of their ids (those outside the server's resource mask).
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(m_connection, XCB_ATOM_PRIMARY);
    const xcb_window_t focus = focusWindow();
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, ownerCookie, nullptr));
    const uint32_t clientBits = ~xcb_get_setup(m_connection)->resource_id_mask;
    if (!owner || owner->owner == XCB_NONE || focus == XCB_NONE
        || (owner->owner & clientBits) != (focus & clientBits)) {
        qCInfo(lcPlatform) << "the primary selection is not the focused terminal's";
        return ClipboardRead::finishedWith({});
    }
    if (!m_primary)
        m_primary = new X11ClipboardReader(m_displayName, X11ClipboardReader::Limits{},
                                           X11ClipboardReader::Selection::primary, this);
    return m_primary->readText();
}

} // namespace velarix
