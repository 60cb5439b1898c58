/*
 * Plays the desktop's clipboard manager on its own connection. After start holds
 * CLIPBOARD_MANAGER, the base class thread passes each event to handle, and only a SAVE_TARGETS
 * request in the saves behaviour leads to save. save reads CLIPBOARD as UTF8_STRING onto its own
 * window, stores the text under the mutex so savedText can read it from the test's thread, and
 * then answers the asker.
 */
#include "FakeClipboardManager.h"

#include <cstdlib>

namespace velarix::test {

FakeClipboardManager::FakeClipboardManager(Behaviour behaviour)
    : m_behaviour(behaviour)
{
}

FakeClipboardManager::~FakeClipboardManager()
{
    stop();
}

bool FakeClipboardManager::start()
{
    return hold("CLIPBOARD_MANAGER");
}

std::optional<QByteArray> FakeClipboardManager::savedText() const
{
    std::lock_guard lock(m_mutex);
    return m_saved;
}

void FakeClipboardManager::handle(const xcb_generic_event_t *event)
{
    const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
    // The mask drops the bit the server sets on events that another client sent. In silent
    // behaviour nothing is answered, so the asker waits until its own timeout.
    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && m_behaviour == Behaviour::saves
        && request->target == intern("SAVE_TARGETS"))
        save(*request);
}

void FakeClipboardManager::save(const xcb_selection_request_event_t &request)
{
    // Keep the text: ask the clipboard's owner for it, as any application would.
    const xcb_atom_t kept = intern("_FAKE_MANAGER_KEPT");
    xcb_convert_selection(m_connection, m_window, intern("CLIPBOARD"), intern("UTF8_STRING"), kept, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits at most five seconds. Events other than this window's notify are freed unhandled, and
    // a null event ends the wait with nothing kept.
    while (xcb_generic_event_t *answer = nextEvent(deadline)) {
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(answer);
        const bool ours = (answer->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == m_window;
        const bool converted = ours && notify->property != XCB_NONE;
        std::free(answer);
        if (!ours)
            continue;
        if (converted) {
            // The delete flag 1 removes the property once it is read, and the length allows up to
            // 1 << 20 four-byte units.
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 1, m_window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr);
            if (reply) {
                std::lock_guard lock(m_mutex);
                m_saved = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
            }
            std::free(reply);
        }
        break;
    }
    // Done: the asker may go.
    notify(request, request.property);
}

} // namespace velarix::test
