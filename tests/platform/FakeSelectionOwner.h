#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <memory>
#include <thread>

typedef struct xcb_connection_t xcb_connection_t;

namespace velarix::test {

// Another application holding the CLIPBOARD selection, on an X connection and a thread of
// its own: it answers conversions of its formats (large ones in INCR chunks), or stays
// silent like a hung application.
class FakeSelectionOwner final {
public:
    struct Format {
        QByteArray target; // the atom asked for ("UTF8_STRING", "image/png")
        QByteArray type; // the atom the data is given as
        QByteArray data;
    };
    enum class Behaviour { answers, silent };

    // `chunkBytes`: data longer than this goes in INCR chunks of this size (0: never).
    FakeSelectionOwner(QList<Format> formats, Behaviour behaviour = Behaviour::answers, int chunkBytes = 0);
    ~FakeSelectionOwner();

    // Takes the selection; true once the server has given it.
    bool takeOwnership();
    // Conversion requests seen so far.
    int requestsSeen() const { return m_requests; }
    // INCR transfers finished so far.
    int chunkedTransfers() const { return m_chunked; }

private:
    struct Transfer;

    void run();
    void answer(const void *request);
    void continueTransfer(const void *change);

    QList<Format> m_formats;
    Behaviour m_behaviour;
    int m_chunkBytes;
    xcb_connection_t *m_connection = nullptr;
    unsigned m_window = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_requests { 0 };
    std::atomic<int> m_chunked { 0 };
    QList<std::shared_ptr<Transfer>> m_transfers;
    std::thread m_thread;
};

} // namespace velarix::test
