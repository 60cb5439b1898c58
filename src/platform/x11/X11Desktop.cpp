/*
 * Activates a window at the user's request over Qt's own xcb connection: after Qt's raise and
 * activate, it sends the window manager a _NET_ACTIVE_WINDOW request stamped as a user action at
 * the current time, or, where the root's _NET_SUPPORTED does not list that atom, gives the window
 * the input focus itself if it is viewable.
 */
#include "platform/x11/X11Desktop.h"

#include "platform/x11/XcbReply.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

#include <xcb/xcb.h>

namespace velarix {

namespace {

// _NET_ACTIVE_WINDOW's source indication for a request that a direct user action made.
constexpr uint32_t kSourceUserAction = 2;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // A blocking round trip; with only_if_exists 0 the atom is created when missing, and a failed
    // request gives XCB_NONE.
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Whether a window manager runs that activates windows on request.
bool windowManagerActivates(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t activeWindow)
{
    // The length is in 32-bit units, so up to 1024 atoms are read and a longer list is cut there.
    const XcbReply<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, internAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (!supported || supported->type != XCB_ATOM_ATOM || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    // The value length is in bytes, so it is divided into a count of atoms.
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, activeWindow) != atoms + count;
}

} // namespace

void X11Desktop::activateAtUsersRequest(QWindow *window)
{
    raiseAndActivate(window);
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    // Asked only for the root of the window's screen, which the activation request is sent to.
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree)
        return;
    const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    if (windowManagerActivates(connection, tree->root, activeWindow)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = activeWindow;
        message.data.data32[0] = kSourceUserAction;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with the substructure masks, which is where a window manager listens
        // for such requests.
        xcb_send_event(connection, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    } else {
        // Only a shown window can take the keyboard.
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    // Nothing waits for a reply here, so the requests are flushed out of xcb's buffer now.
    xcb_flush(connection);
}

} // namespace velarix
