#include "FakeClipboardManager.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace velarix::test {

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The next event, waiting at most until `deadline`; null when none came.
xcb_generic_event_t *nextEvent(xcb_connection_t *connection, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return nullptr;
        pollfd descriptor { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&descriptor, 1, int(std::min<qint64>(left.count(), 20)));
    }
}

} // namespace

FakeClipboardManager::FakeClipboardManager(Behaviour behaviour)
    : m_behaviour(behaviour)
{
    m_connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
}

FakeClipboardManager::~FakeClipboardManager()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_connection);
}

bool FakeClipboardManager::start()
{
    const xcb_atom_t manager = intern(m_connection, "CLIPBOARD_MANAGER");
    xcb_set_selection_owner(m_connection, m_window, manager, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, manager), nullptr);
    const bool ours = owner && owner->owner == m_window;
    std::free(owner);
    if (ours && !m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    return ours;
}

std::optional<QByteArray> FakeClipboardManager::savedText() const
{
    std::lock_guard lock(m_mutex);
    return m_saved;
}

void FakeClipboardManager::run()
{
    while (!m_stop) {
        xcb_generic_event_t *event = nextEvent(m_connection, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        if (!event)
            continue;
        if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && m_behaviour == Behaviour::saves)
            save(event);
        std::free(event);
    }
}

void FakeClipboardManager::save(const void *event)
{
    const auto &request = *static_cast<const xcb_selection_request_event_t *>(event);
    if (request.target != intern(m_connection, "SAVE_TARGETS"))
        return;
    // Keep the text: ask the clipboard's owner for it, as any application would.
    const xcb_atom_t clipboard = intern(m_connection, "CLIPBOARD");
    const xcb_atom_t kept = intern(m_connection, "_FAKE_MANAGER_KEPT");
    xcb_convert_selection(m_connection, m_window, clipboard, intern(m_connection, "UTF8_STRING"), kept, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (xcb_generic_event_t *answer = nextEvent(m_connection, deadline)) {
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(answer);
        const bool ours = (answer->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == m_window;
        const bool converted = ours && notify->property != XCB_NONE;
        std::free(answer);
        if (!ours)
            continue;
        if (converted) {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 1, m_window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
            if (reply) {
                std::lock_guard lock(m_mutex);
                m_saved = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
            }
            std::free(reply);
        }
        break;
    }
    xcb_selection_notify_event_t done {};
    done.response_type = XCB_SELECTION_NOTIFY;
    done.time = request.time;
    done.requestor = request.requestor;
    done.selection = request.selection;
    done.target = request.target;
    done.property = request.property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&done));
    xcb_flush(m_connection);
}

} // namespace velarix::test
