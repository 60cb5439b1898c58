#include "FakeWindowManager.h"

#include <QList>

#include <cstdlib>

namespace velarix::test {

FakeWindowManager::~FakeWindowManager()
{
    stop();
}

bool FakeWindowManager::start()
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Activation requests are sent to the root window, for whoever follows its structure or
    // its substructure (without redirecting it: windows map without asking).
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t check = intern("_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t window : {m_root, m_window})
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &m_window);
    const QList<xcb_atom_t> supported{intern("_NET_ACTIVE_WINDOW"), intern("_NET_SUPPORTING_WM_CHECK")};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
        uint32_t(supported.size()), supported.constData());
    return hold("WM_S0");
}

void FakeWindowManager::handle(const xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return;
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (message->type == intern("_NET_ACTIVE_WINDOW"))
        activate(message->window);
}

void FakeWindowManager::activate(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool managed = attributes && !attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!managed)
        return;
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
        1, &window);
}

} // namespace velarix::test
