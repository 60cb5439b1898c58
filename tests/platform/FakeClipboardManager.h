#pragma once

#include "SelectionClient.h"

#include <QByteArray>
#include <mutex>
#include <optional>

namespace velarix::test {

// The desktop's clipboard manager. Asked to keep the clipboard (a SAVE_TARGETS conversion of
// CLIPBOARD_MANAGER), it reads the clipboard's text and then tells the asker it is done; or
// it stays silent like a hung manager.
class FakeClipboardManager final : public SelectionClient {
public:
    enum class Behaviour { saves, silent };

    explicit FakeClipboardManager(Behaviour behaviour = Behaviour::saves);
    ~FakeClipboardManager() override;

    // Takes CLIPBOARD_MANAGER; true once the server has given it.
    bool start();
    // The text it kept, once it did.
    std::optional<QByteArray> savedText() const;

private:
    void handle(const xcb_generic_event_t *event) override;
    void save(const xcb_selection_request_event_t &request);

    Behaviour m_behaviour;
    mutable std::mutex m_mutex;
    std::optional<QByteArray> m_saved;
};

} // namespace velarix::test
