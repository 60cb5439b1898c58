/*
 * Plays another application that owns CLIPBOARD. Once takeOwnership holds the selection, the base
 * class thread passes requests to answer, the wake message from release to answerHeld, and
 * property deletions to continueTransfer, which advances the INCR transfers in m_transfers. Held
 * requests queue on the owner's thread until release sets m_released and sends a client message to
 * the owner's own window. The counters are atomics so that the test's thread can read them while
 * the owner runs.
 */
#include "FakeSelectionOwner.h"

#include <thread>
#include <utility>

namespace velarix::test {

// One INCR transfer in progress: where the next chunk starts in data, and whether the closing
// empty chunk is already up.
struct FakeSelectionOwner::Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    QByteArray data;
    qsizetype offset = 0;
    bool ended = false;
};

FakeSelectionOwner::FakeSelectionOwner(
    QList<Format> formats, Behaviour behaviour, int chunkBytes, std::chrono::milliseconds chunkDelay)
    : m_formats(std::move(formats))
    , m_behaviour(behaviour)
    , m_chunkBytes(chunkBytes)
    , m_chunkDelay(chunkDelay)
{
}

FakeSelectionOwner::~FakeSelectionOwner()
{
    stop();
}

bool FakeSelectionOwner::takeOwnership()
{
    return hold("CLIPBOARD");
}

void FakeSelectionOwner::release()
{
    // The flag is set before the wake is sent, so the owner's thread sees it when the message
    // arrives; a request arriving first also empties the queue.
    m_released = true;
    // Wakes the owner's thread, which answers what it held.
    xcb_client_message_event_t wake {};
    wake.response_type = XCB_CLIENT_MESSAGE;
    wake.format = 32;
    wake.window = m_window;
    wake.type = intern("VELARIX_TEST_RELEASE");
    xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&wake));
    xcb_flush(m_connection);
}

void FakeSelectionOwner::answerHeld()
{
    // exchange empties the queue before anything is answered, so each held request is answered
    // once, in arrival order.
    for (const xcb_selection_request_event_t &request : std::exchange(m_heldRequests, {}))
        answer(request);
}

void FakeSelectionOwner::handle(const xcb_generic_event_t *event)
{
    const int type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) {
        // Counted in every behaviour, so a silent owner still reports what it ignored. Example
        // with holdFrom(2): request 1 is answered, and requests 2 and 3 are queued until release.
        const int number = ++m_requests;
        if (m_behaviour != Behaviour::answers)
            return;
        const auto &request = *reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (m_holdFrom > 0 && number >= m_holdFrom && !m_released) {
            m_heldRequests.append(request);
            ++m_held;
            return;
        }
        answerHeld();
        answer(request);
    } else if (type == XCB_CLIENT_MESSAGE) {
        if (m_released)
            answerHeld();
    } else if (type == XCB_PROPERTY_NOTIFY) {
        continueTransfer(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
    }
}

void FakeSelectionOwner::answer(const xcb_selection_request_event_t &request)
{
    // A requestor that named no property gets the data on the property named after the target.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    if (request.target == intern("TARGETS")) {
        // The reply is a list of 32-bit atoms: TARGETS, TIMESTAMP, then each format's target in
        // order.
        QList<xcb_atom_t> targets { intern("TARGETS"), intern("TIMESTAMP") };
        for (const Format &format : std::as_const(m_formats))
            targets.append(intern(format.target));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
            uint32_t(targets.size()), targets.constData());
        notify(request, property);
        return;
    }
    for (const Format &format : std::as_const(m_formats)) {
        if (intern(format.target) != request.target)
            continue;
        const xcb_atom_t type = intern(format.type);
        // Example with chunkBytes 4 and 10 bytes of data: the property holds INCR with the size
        // 10, then chunks of 4, 4 and 2 bytes, then the empty chunk.
        if (m_chunkBytes > 0 && format.data.size() > m_chunkBytes) {
            // Large: announce the size, then a chunk each time the requestor took the last.
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            // Property change events on the requestor's window are what tell continueTransfer that
            // a chunk was taken. The event mask is set per client, so the requestor's own mask
            // stays as it was.
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
            const uint32_t size = uint32_t(format.data.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                intern("INCR"), 32, 1, &size);
            m_transfers.append(std::make_shared<Transfer>(Transfer { request.requestor, property, type, format.data }));
        } else {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                uint32_t(format.data.size()), format.data.constData());
        }
        notify(request, property);
        return;
    }
    // No format matches the target, so the property None tells the requestor that the conversion
    // failed.
    notify(request, XCB_NONE);
}

void FakeSelectionOwner::continueTransfer(const xcb_property_notify_event_t &change)
{
    // Only a deletion, which is how the requestor takes a chunk, moves a transfer on.
    if (change.state != XCB_PROPERTY_DELETE)
        return;
    for (qsizetype i = 0; i < m_transfers.size(); ++i) {
        Transfer &transfer = *m_transfers[i];
        if (transfer.requestor != change.window || transfer.property != change.atom)
            continue;
        // A deletion after the empty chunk means the requestor has everything, so the transfer is
        // dropped and counted.
        if (transfer.ended) {
            m_transfers.removeAt(i);
            ++m_chunked;
            return;
        }
        // The sleep runs on the owner's thread, so every other request waits behind it.
        if (m_chunkDelay.count() > 0)
            std::this_thread::sleep_for(m_chunkDelay);
        // Past the end, mid gives an empty array, which becomes the closing chunk.
        const QByteArray chunk = transfer.data.mid(transfer.offset, m_chunkBytes);
        transfer.offset += chunk.size();
        if (!chunk.isEmpty())
            ++m_chunksSent;
        transfer.ended = chunk.isEmpty(); // the empty chunk ends the transfer
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type,
            8, uint32_t(chunk.size()), chunk.constData());
        return;
    }
}

} // namespace velarix::test
