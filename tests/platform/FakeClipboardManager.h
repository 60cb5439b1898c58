#pragma once

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

typedef struct xcb_connection_t xcb_connection_t;

namespace velarix::test {

// The desktop's clipboard manager, on an X connection and a thread of its own. Asked to keep
// the clipboard (a SAVE_TARGETS conversion of CLIPBOARD_MANAGER), it reads the clipboard's
// text and then tells the asker it is done; or it stays silent like a hung manager.
class FakeClipboardManager final {
public:
    enum class Behaviour { saves, silent };

    explicit FakeClipboardManager(Behaviour behaviour = Behaviour::saves);
    ~FakeClipboardManager();

    // Takes CLIPBOARD_MANAGER; true once the server has given it.
    bool start();
    // The text it kept, once it did.
    std::optional<QByteArray> savedText() const;

private:
    void run();
    void save(const void *request);

    Behaviour m_behaviour;
    xcb_connection_t *m_connection = nullptr;
    unsigned m_window = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    std::optional<QByteArray> m_saved;
    std::thread m_thread;
};

} // namespace velarix::test
