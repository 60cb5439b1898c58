#include "FakeClipboardHistory.h"

#include <cstdlib>
#include <xcb/xfixes.h>

namespace velarix::test {

FakeClipboardHistory::FakeClipboardHistory(Reads reads)
    : m_reads(reads)
{
    m_clipboard = intern("CLIPBOARD");
    m_utf8 = intern("UTF8_STRING");
    m_property = intern("_FAKE_HISTORY_TEXT");
}

FakeClipboardHistory::~FakeClipboardHistory()
{
    stop();
}

bool FakeClipboardHistory::start()
{
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    xcb_xfixes_query_version_reply_t *version = xcb_xfixes_query_version_reply(
        m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr);
    if (!version)
        return false;
    std::free(version);
    m_ownerNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    xcb_xfixes_select_selection_input(m_connection, m_window, m_clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // In force once the server has answered a request sent after it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    listen();
    return true;
}

void FakeClipboardHistory::readNow()
{
    xcb_convert_selection(m_connection, m_window, m_clipboard, m_utf8, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

QList<QByteArray> FakeClipboardHistory::seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

void FakeClipboardHistory::handle(const xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (m_ownerNotifyEvent && type == m_ownerNotifyEvent) {
        const auto *change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (m_reads == Reads::everyNewContent && change->selection == m_clipboard && change->owner != XCB_NONE)
            readNow();
        return;
    }
    if (type != XCB_SELECTION_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
    if (notify->requestor != m_window || notify->property == XCB_NONE)
        return;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
        nullptr);
    if (reply && reply->type == m_utf8) {
        std::lock_guard lock(m_mutex);
        m_seen.append(QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply)));
    }
    std::free(reply);
}

} // namespace velarix::test
