#pragma once

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <vector>

namespace velarix {

// Coroutines waiting for "something changed". wakeAll() resumes every coroutine waiting at
// that moment, from the event loop (never inside the caller's stack), each exactly once,
// however often wakeAll() is called before the event loop gets to it.
//
// When the list goes (with its owner), coroutines still waiting or not yet resumed are resumed
// there and then, so that none is left suspended for good: the owner marks itself gone before
// its members are destroyed, and a resumed waiter checks that first and touches nothing of it.
class CoroutineWakeUps final {
public:
    explicit CoroutineWakeUps(QObject *context)
        : m_context(context) {}
    ~CoroutineWakeUps()
    {
        m_waking.insert(m_waking.end(), m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        resumeWaking();
    }
    CoroutineWakeUps(const CoroutineWakeUps &) = delete;
    CoroutineWakeUps &operator=(const CoroutineWakeUps &) = delete;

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
        const bool posted = !m_waking.empty();
        m_waking.insert(m_waking.end(), m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
        if (!posted)
            QMetaObject::invokeMethod(m_context.data(), [this] { resumeWaking(); }, Qt::QueuedConnection);
    }

private:
    void resumeWaking()
    {
        std::vector<std::coroutine_handle<>> waking;
        waking.swap(m_waking);
        for (auto handle : waking)
            handle.resume();
    }

    QPointer<QObject> m_context;
    std::vector<std::coroutine_handle<>> m_waiting;
    std::vector<std::coroutine_handle<>> m_waking;
};

} // namespace velarix
