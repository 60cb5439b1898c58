#include "FakeSelectionOwner.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/xcb.h>

namespace velarix::test {

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void notify(xcb_connection_t *connection, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event {};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
}

} // namespace

struct FakeSelectionOwner::Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    QByteArray data;
    qsizetype offset = 0;
    bool ended = false;
};

FakeSelectionOwner::FakeSelectionOwner(QList<Format> formats, Behaviour behaviour, int chunkBytes)
    : m_formats(std::move(formats))
    , m_behaviour(behaviour)
    , m_chunkBytes(chunkBytes)
{
    m_connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
}

FakeSelectionOwner::~FakeSelectionOwner()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_connection);
}

bool FakeSelectionOwner::takeOwnership()
{
    const xcb_atom_t clipboard = intern(m_connection, "CLIPBOARD");
    xcb_set_selection_owner(m_connection, m_window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, clipboard), nullptr);
    const bool ours = owner && owner->owner == m_window;
    std::free(owner);
    if (ours && !m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    return ours;
}

void FakeSelectionOwner::run()
{
    while (!m_stop) {
        xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
        if (!event) {
            pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            poll(&descriptor, 1, 20);
            continue;
        }
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            ++m_requests;
            if (m_behaviour == Behaviour::answers)
                answer(event);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            continueTransfer(event);
        }
        std::free(event);
        xcb_flush(m_connection);
    }
}

void FakeSelectionOwner::answer(const void *event)
{
    const auto &request = *static_cast<const xcb_selection_request_event_t *>(event);
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    if (request.target == intern(m_connection, "TARGETS")) {
        QList<xcb_atom_t> targets { intern(m_connection, "TARGETS"), intern(m_connection, "TIMESTAMP") };
        for (const Format &format : std::as_const(m_formats))
            targets.append(intern(m_connection, format.target));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
            uint32_t(targets.size()), targets.constData());
        notify(m_connection, request, property);
        return;
    }
    for (const Format &format : std::as_const(m_formats)) {
        if (intern(m_connection, format.target) != request.target)
            continue;
        const xcb_atom_t type = intern(m_connection, format.type);
        if (m_chunkBytes > 0 && format.data.size() > m_chunkBytes) {
            // Large: announce the size, then a chunk each time the requestor took the last.
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
            const uint32_t size = uint32_t(format.data.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                intern(m_connection, "INCR"), 32, 1, &size);
            m_transfers.append(std::make_shared<Transfer>(Transfer { request.requestor, property, type, format.data }));
        } else {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                uint32_t(format.data.size()), format.data.constData());
        }
        notify(m_connection, request, property);
        return;
    }
    notify(m_connection, request, XCB_NONE);
}

void FakeSelectionOwner::continueTransfer(const void *event)
{
    const auto &change = *static_cast<const xcb_property_notify_event_t *>(event);
    if (change.state != XCB_PROPERTY_DELETE)
        return;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        Transfer &transfer = *m_transfers[i];
        if (transfer.requestor != change.window || transfer.property != change.atom)
            continue;
        if (transfer.ended) {
            m_transfers.removeAt(i);
            ++m_chunked;
            return;
        }
        const QByteArray chunk = transfer.data.mid(transfer.offset, m_chunkBytes);
        transfer.offset += chunk.size();
        transfer.ended = chunk.isEmpty(); // the empty chunk ends the transfer
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type,
            8, uint32_t(chunk.size()), chunk.constData());
        return;
    }
}

} // namespace velarix::test
