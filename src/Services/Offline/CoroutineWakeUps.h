#pragma once

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <vector>

namespace velarix {

// Coroutines waiting for "something changed". wakeAll() resumes every coroutine waiting at
// that moment, from the event loop (never inside the caller's stack), each exactly once,
// however often wakeAll() is called before the event loop gets to it.
class CoroutineWakeUps final {
public:
    explicit CoroutineWakeUps(QObject *context)
        : m_context(context) {}

    struct Awaiter {
        CoroutineWakeUps &list;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { list.m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    // Name the awaiter before awaiting it: GCC 12 destroys an awaiter temporary of a
    // co_await expression twice.
    Awaiter wait() { return Awaiter{*this}; }

    void wakeAll()
    {
        if (m_waiting.empty() || !m_context)
            return;
        std::vector<std::coroutine_handle<>> waking;
        waking.swap(m_waiting);
        QMetaObject::invokeMethod(
            m_context.data(),
            [waking] {
                for (auto handle : waking)
                    handle.resume();
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<QObject> m_context;
    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace velarix
