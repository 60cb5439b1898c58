#include "Services/Offline/OfflineTaskGroup.h"

#include "Services/Offline/OfflineCancellation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace velarix {

namespace {

struct GroupState {
    int count = 0;
    int maxInFlight = 1;
    int next = 0;
    int inFlight = 0;
    const OfflineGroupWork *work = nullptr;
    // True while startUnits() runs: a unit that ends before its first suspension leaves
    // the next start to the running loop instead of nesting another one.
    bool starting = false;
    std::exception_ptr firstError;
    OfflineCancellation cancellation;
    std::coroutine_handle<> waiter;

    // Resumes the waiting group from the event loop, never from inside a finishing unit.
    void wake()
    {
        if (!waiter)
            return;
        const std::coroutine_handle<> handle = std::exchange(waiter, {});
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

// Suspends the group until the last unit has ended.
struct AllUnitsEnded {
    GroupState *state;
    bool await_ready() const noexcept { return state->inFlight == 0; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

void startUnits(const std::shared_ptr<GroupState> &state);

QCoro::Task<void> runUnit(std::shared_ptr<GroupState> state, int index)
{
    try {
        co_await (*state->work)(index, QPointer<OfflineCancellation>(&state->cancellation));
    } catch (...) {
        if (!state->firstError) {
            state->firstError = std::current_exception();
            state->cancellation.cancel();
        }
    }
    --state->inFlight;
    // The freed slot goes to the next unit at once, without a round through the event loop.
    startUnits(state);
    if (state->inFlight == 0)
        state->wake();
}

void startUnits(const std::shared_ptr<GroupState> &state)
{
    if (state->starting)
        return;
    state->starting = true;
    while (state->next < state->count && state->inFlight < state->maxInFlight && !state->firstError) {
        ++state->inFlight;
        // Units run on their own; the group keeps count and waits for the last one.
        QCoro::Task<void> unit = runUnit(state, state->next++);
        Q_UNUSED(unit);
    }
    state->starting = false;
}

} // namespace

QCoro::Task<void> runBoundedTaskGroup(int count, int maxInFlight, OfflineGroupWork work)
{
    const auto state = std::make_shared<GroupState>();
    state->count = count;
    state->maxInFlight = std::max(1, maxInFlight);
    state->work = &work;
    startUnits(state);
    while (state->inFlight > 0) {
        AllUnitsEnded allEnded{state.get()}; // named: GCC 12 destroys awaiter temporaries twice
        co_await allEnded;
    }
    if (state->firstError)
        std::rethrow_exception(state->firstError);
}

} // namespace velarix
