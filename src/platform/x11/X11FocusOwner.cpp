#include "platform/x11/X11FocusOwner.h"

#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

namespace velarix {

namespace {

// Deeper than any real window tree; a bound for the walk up from the focus window.
constexpr int kMaxWindowDepth = 32;

// A single 32-bit value of a property; none when the property is missing or of another form.
std::optional<quint32> cardinal(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 4)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply));
}

} // namespace

X11FocusOwner::X11FocusOwner(const QByteArray &displayName)
{
    m_connection = XcbDisplay::open(displayName, "the focus owner", &m_root);
    if (!m_connection)
        return;
    static const char *const names[] = {"_NET_WM_PID", "_NET_ACTIVE_WINDOW"};
    xcb_atom_t atoms[2] = {};
    XcbDisplay::intern(m_connection, names, 2, atoms);
    m_pidAtom = atoms[0];
    m_activeAtom = atoms[1];
}

X11FocusOwner::~X11FocusOwner()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<qint64> X11FocusOwner::processId() const
{
    if (!m_connection || xcb_connection_has_error(m_connection) || m_pidAtom == XCB_NONE)
        return std::nullopt;
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    const xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
    const bool ownWindow = window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != m_root;
    if (ownWindow) {
        if (const auto process = processAbove(window))
            return process;
    }
    // No window has the focus itself, or it sits on a window that names no process (a
    // window manager's frame): the window the window manager calls active.
    return processAbove(activeWindow());
}

std::optional<qint64> X11FocusOwner::processAbove(xcb_window_t window) const
{
    // Windows may vanish while we look: a failed request ends the walk.
    for (int depth = 0; window != XCB_NONE && window != m_root && depth < kMaxWindowDepth; ++depth) {
        const xcb_get_property_cookie_t pid =
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        const xcb_query_tree_cookie_t tree = xcb_query_tree(m_connection, window);
        const XcbReply<xcb_get_property_reply_t> pidReply(xcb_get_property_reply(m_connection, pid, nullptr));
        const XcbReply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(m_connection, tree, nullptr));
        if (const auto process = cardinal(pidReply.get()); process && *process > 0)
            return qint64(*process);
        if (!treeReply)
            break;
        window = treeReply->parent;
    }
    return std::nullopt;
}

xcb_window_t X11FocusOwner::activeWindow() const
{
    if (m_activeAtom == XCB_NONE)
        return XCB_NONE;
    const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return cardinal(active.get()).value_or(XCB_NONE);
}

} // namespace velarix
