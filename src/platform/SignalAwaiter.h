#pragma once

#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <type_traits>
#include <utility>

namespace velarix {

// Waits in a coroutine for one emission of a signal of an object that may be destroyed before
// the waiting coroutine runs again: a dialog with Qt::WA_DeleteOnClose deletes itself (through
// deleteLater()) before it emits `finished`, a child process goes with its parent. The
// coroutine resumes from the event loop, never inside the sender's stack, exactly once: true
// when the signal came, false when the sender was destroyed without emitting it (or was null).
//
// The resumption is posted to an object of the awaiter's own, so the sender's deletion cannot
// drop it. Make the awaiter, named, before anything that may emit the signal:
//
//     SignalAwaiter closed(box, &QDialog::finished);
//     box->open();
//     co_await closed;
class SignalAwaiter final {
public:
    template <typename Sender, typename Signal>
    SignalAwaiter(Sender *sender, Signal signal)
    {
        static_assert(std::is_base_of_v<QObject, Sender>);
        if (!sender) {
            m_done = true;
            return;
        }
        m_emission = QObject::connect(sender, signal, &m_context, [this] { finish(true); }, Qt::DirectConnection);
        m_destruction = QObject::connect(sender, &QObject::destroyed, &m_context, [this] { finish(false); },
                                         Qt::DirectConnection);
    }
    SignalAwaiter(const SignalAwaiter &) = delete;
    SignalAwaiter &operator=(const SignalAwaiter &) = delete;

    struct Awaiter {
        SignalAwaiter &wait;
        bool await_ready() const noexcept { return wait.m_done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait.m_handle = handle; }
        bool await_resume() const noexcept { return wait.m_emitted; }
    };
    Awaiter operator co_await() noexcept { return Awaiter{*this}; }

private:
    void finish(bool emitted)
    {
        if (m_done)
            return;
        m_done = true;
        m_emitted = emitted;
        QObject::disconnect(m_emission);
        QObject::disconnect(m_destruction);
        if (m_handle)
            QMetaObject::invokeMethod(
                &m_context, [this] { std::exchange(m_handle, {}).resume(); }, Qt::QueuedConnection);
    }

    // Receives the sender's signals and the posted resumption; goes with the awaiter, so a
    // coroutine destroyed while it waits is never resumed.
    QObject m_context;
    QMetaObject::Connection m_emission;
    QMetaObject::Connection m_destruction;
    std::coroutine_handle<> m_handle;
    bool m_done = false;
    bool m_emitted = false;
};

} // namespace velarix
