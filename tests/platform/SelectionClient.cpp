/*
 * Base for the fakes. The constructor opens a connection to the default display and creates a 1x1
 * input-only window under the first screen's root; this window owns the selections and receives
 * the messages. hold or listen starts one thread that runs run. run waits on nextEvent in 20 ms
 * slices until stop sets the flag, hands each event to handle, frees it, and flushes whatever
 * handle queued. Because the thread calls the virtual handle, each subclass destructor calls stop
 * before its own members go away.
 */
#include "SelectionClient.h"

#include <cstdlib>
#include <poll.h>

namespace velarix::test {

SelectionClient::SelectionClient()
{
    m_connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
}

SelectionClient::~SelectionClient()
{
    stop();
    xcb_disconnect(m_connection);
}

void SelectionClient::stop()
{
    // run reads the flag between events, so join waits for at most one slice plus the handle in
    // progress.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool SelectionClient::hold(const QByteArray &selection)
{
    const xcb_atom_t atom = intern(selection);
    // Setting the owner has no reply, so ownership is confirmed by asking the server back.
    xcb_set_selection_owner(m_connection, m_window, atom, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom), nullptr);
    const bool ours = owner && owner->owner == m_window;
    std::free(owner);
    if (ours)
        listen();
    return ours;
}

void SelectionClient::listen()
{
    // A second call keeps the running thread.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void SelectionClient::run()
{
    while (!m_stop) {
        // The short deadline lets the loop see m_stop soon after it is set.
        xcb_generic_event_t *event = nextEvent(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        if (!event)
            continue;
        handle(event);
        std::free(event);
        xcb_flush(m_connection);
    }
}

xcb_atom_t SelectionClient::intern(const QByteArray &name) const
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    // A failed intern yields XCB_NONE.
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

xcb_generic_event_t *SelectionClient::nextEvent(std::chrono::steady_clock::time_point deadline) const
{
    for (;;) {
        // Events already queued are returned without waiting.
        if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(m_connection))
            return nullptr;
        pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        // The result of poll is not checked: the loop looks at the queue and the deadline again.
        poll(&descriptor, 1, int(left.count()));
    }
}

void SelectionClient::notify(const xcb_selection_request_event_t &request, xcb_atom_t property) const
{
    xcb_selection_notify_event_t event {};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    // Sent with an empty event mask, so the server delivers it to the client that created the
    // requestor window.
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
}

} // namespace velarix::test
