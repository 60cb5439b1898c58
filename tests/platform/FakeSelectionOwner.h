#pragma once

#include "SelectionClient.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <chrono>
#include <memory>

namespace velarix::test {

// Another application holding the CLIPBOARD selection, on an X connection and a thread of
// its own: it answers conversions of its formats (large ones in INCR chunks), or stays
// silent like a hung application.
class FakeSelectionOwner final : public SelectionClient {
public:
    struct Format {
        QByteArray target; // the atom asked for ("UTF8_STRING", "image/png")
        QByteArray type; // the atom the data is given as
        QByteArray data;
    };
    enum class Behaviour { answers, silent };

    // `chunkBytes`: data longer than this goes in INCR chunks of this size (0: never).
    // `chunkDelay`: how long the owner takes to put each chunk up once the last was taken (a
    // slow owner that still keeps answering).
    FakeSelectionOwner(QList<Format> formats, Behaviour behaviour = Behaviour::answers, int chunkBytes = 0,
        std::chrono::milliseconds chunkDelay = {});
    ~FakeSelectionOwner() override;

    // Takes the selection; true once the server has given it.
    bool takeOwnership();
    // From its `request`th conversion request on (counted from 1), the owner answers nothing
    // until release(), as a program busy elsewhere does; then it answers every held request in
    // order, and later ones at once. Call before taking the selection.
    void holdFrom(int request) { m_holdFrom = request; }
    void release();
    // Requests held unanswered so far (answered ones included once released).
    int requestsHeld() const { return m_held; }
    // Conversion requests seen so far.
    int requestsSeen() const { return m_requests; }
    // INCR transfers finished so far.
    int chunkedTransfers() const { return m_chunked; }
    // INCR chunks with data put up so far.
    int chunksSent() const { return m_chunksSent; }

private:
    struct Transfer;

    void handle(const xcb_generic_event_t *event) override;
    void answer(const xcb_selection_request_event_t &request);
    void continueTransfer(const xcb_property_notify_event_t &change);
    void answerHeld();

    QList<Format> m_formats;
    Behaviour m_behaviour;
    int m_chunkBytes;
    std::chrono::milliseconds m_chunkDelay;
    std::atomic<int> m_requests { 0 };
    std::atomic<int> m_chunksSent { 0 };
    std::atomic<int> m_chunked { 0 };
    QList<std::shared_ptr<Transfer>> m_transfers;
    std::atomic<int> m_holdFrom { 0 };
    std::atomic<bool> m_released { false };
    std::atomic<int> m_held { 0 };
    // Only the owner's thread touches these.
    QList<xcb_selection_request_event_t> m_heldRequests;
};

} // namespace velarix::test
