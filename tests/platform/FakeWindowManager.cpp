/*
 * Plays a minimal window manager. start selects structure events on the root, points
 * _NET_SUPPORTING_WM_CHECK at its own window, lists what it supports in _NET_SUPPORTED and claims
 * WM_S0; after that, handle gets the events on the base class thread. _NET_ACTIVE_WINDOW messages
 * go to activate. With Layers::kept, _NET_WM_STATE messages go to changeState, and map, unmap,
 * configure and destroy events go to keepLayers. keepLayers raises the ABOVE windows and rewrites
 * _NET_CLIENT_LIST_STACKING.
 */
#include "FakeWindowManager.h"

#include <QList>

#include <cstdlib>

namespace velarix::test {

FakeWindowManager::~FakeWindowManager()
{
    // The thread is stopped first, so it no longer uses the connection while the properties are
    // deleted.
    stop();
    // m_root is set only by start, so a manager that was never started has put nothing on the
    // root.
    if (m_root == XCB_NONE)
        return;
    // Gone: applications no longer ask it for anything.
    for (const char *name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST_STACKING"})
        xcb_delete_property(m_connection, m_root, intern(name));
    // Waiting for this reply makes sure the server has handled the deletions before the base
    // destructor disconnects.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool FakeWindowManager::start(Layers layers)
{
    m_layers = layers;
    // The first screen's root, the same one the base constructor used as the parent of m_window.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Activation requests are sent to the root window, for whoever follows its structure or
    // its substructure (without redirecting it: windows map without asking).
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The events are only selected, not redirected, and the mask is the one held by this client
    // alone.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t check = intern("_NET_SUPPORTING_WM_CHECK");
    // Both the root and the manager's own window name m_window, which is how an application checks
    // that the manager is present.
    for (const xcb_window_t window : {m_root, m_window})
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &m_window);
    QList<xcb_atom_t> supported{intern("_NET_ACTIVE_WINDOW"), intern("_NET_SUPPORTING_WM_CHECK")};
    if (m_layers == Layers::kept) {
        supported << intern("_NET_WM_STATE") << intern("_NET_WM_STATE_ABOVE") << intern("_NET_WM_STATE_STAYS_ON_TOP")
                  << intern("_NET_CLIENT_LIST_STACKING");
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
        uint32_t(supported.size()), supported.constData());
    // Claimed after the properties are in place; false when the server did not make m_window the
    // owner.
    return hold("WM_S0");
}

void FakeWindowManager::handle(const xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    // Restacks done by keepLayers also come back here as configure events, and the check then runs
    // again.
    if (m_layers == Layers::kept
        && (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY
            || type == XCB_DESTROY_NOTIFY)) {
        keepLayers();
        return;
    }
    if (type != XCB_CLIENT_MESSAGE)
        return;
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (message->type == intern("_NET_ACTIVE_WINDOW"))
        activate(message->window);
    else if (m_layers == Layers::kept && message->type == intern("_NET_WM_STATE"))
        changeState(*message);
}

void FakeWindowManager::changeState(const xcb_client_message_event_t &message)
{
    // data: the action (0 remove, 1 add, 2 toggle) and up to two states.
    const uint32_t action = message.data.data32[0];
    const xcb_atom_t property = intern("_NET_WM_STATE");
    QList<xcb_atom_t> states;
    // Reads up to 64 atoms of the current state; a missing property leaves the list empty.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, message.window, property, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)); ++i)
            states.append(atoms[i]);
        std::free(reply);
    }
    // Example: the states hold ABOVE, and action 2 names ABOVE and None. ABOVE is removed and the
    // None slot is skipped. An action above 2 changes nothing, but the list is still written back.
    for (const uint32_t state : {message.data.data32[1], message.data.data32[2]}) {
        if (state == XCB_NONE)
            continue;
        const bool has = states.contains(state);
        if (has && (action == 0 || action == 2))
            states.removeAll(state);
        else if (!has && (action == 1 || action == 2))
            states.append(state);
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, message.window, property, XCB_ATOM_ATOM, 32,
        uint32_t(states.size()), states.constData());
    // A changed state raises no structure event, so the layers are checked here at once.
    keepLayers();
}

bool FakeWindowManager::isAbove(xcb_window_t window) const
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, intern("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    bool above = false;
    for (int i = 0; i < count; ++i)
        above = above || atoms[i] == intern("_NET_WM_STATE_ABOVE") || atoms[i] == intern("_NET_WM_STATE_STAYS_ON_TOP");
    std::free(reply);
    return above;
}

void FakeWindowManager::keepLayers()
{
    // The managed windows (mapped, not bypassing the manager) from bottom to top.
    const auto managedWindows = [this] {
        QList<xcb_window_t> managed;
        xcb_query_tree_reply_t *tree
            = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return managed;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            if (attributes && !attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                managed.append(children[i]);
            std::free(attributes);
        }
        std::free(tree);
        return managed;
    };
    QList<xcb_window_t> managed = managedWindows();
    QList<xcb_window_t> upper;
    bool misplaced = false;
    bool normalSeen = false;
    // Walks from the top down: an upper window met after any normal one is out of place. Example,
    // bottom to top [A above, B normal]: B sets normalSeen, then A sets misplaced.
    for (auto it = managed.crbegin(); it != managed.crend(); ++it) {
        if (isAbove(*it)) {
            // prepend keeps upper in bottom-to-top order, as the loop runs from the top.
            upper.prepend(*it);
            misplaced = misplaced || normalSeen;
        } else {
            normalSeen = true;
        }
    }
    if (misplaced) {
        // Each raised in turn, lowest first: the layer keeps its own order.
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        // Each window raised goes to the very top, so raising the lowest first leaves the layer in
        // its old order.
        for (const xcb_window_t window : std::as_const(upper))
            xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // Read again so the list shows the order after the raise.
        managed = managedWindows();
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_CLIENT_LIST_STACKING"),
        XCB_ATOM_WINDOW, 32, uint32_t(managed.size()), managed.constData());
}

void FakeWindowManager::activate(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // The same test as in keepLayers: windows that bypass the manager, or are not viewable, get
    // neither raise nor focus.
    const bool managed = attributes && !attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!managed)
        return;
    if (m_layers == Layers::kept) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        keepLayers();
    }
    // Focus is set in either layers mode. If the window goes away, the focus reverts to
    // PointerRoot.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
        1, &window);
}

} // namespace velarix::test
