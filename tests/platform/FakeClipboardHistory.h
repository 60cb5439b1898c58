#pragma once

#include "SelectionClient.h"

#include <QByteArray>
#include <QList>
#include <mutex>

namespace velarix::test {

// A clipboard history as the simplest ones are built (a watcher of the clipboard's owner and
// a reader): it reads the text of every new content of the clipboard as soon as the server
// tells of it, whatever the content is marked as; or only when told to, as one that looks
// now and then.
class FakeClipboardHistory final : public SelectionClient {
public:
    enum class Reads { everyNewContent, whenTold };

    explicit FakeClipboardHistory(Reads reads = Reads::everyNewContent);
    ~FakeClipboardHistory() override;

    // Follows the clipboard's owner; true once the server will tell of every change.
    bool start();
    // Asks for the clipboard's text now (from any thread).
    void readNow();
    // Every text it read, in order.
    QList<QByteArray> seen() const;

private:
    void handle(const xcb_generic_event_t *event) override;

    Reads m_reads;
    uint8_t m_ownerNotifyEvent = 0;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_seen;
};

} // namespace velarix::test
