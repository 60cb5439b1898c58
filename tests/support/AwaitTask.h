#pragma once

#include "support/StateWait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace velarix::test {

// What a coroutine ended with: its value or the exception it threw.
template<typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;

    // The thrown exception as E; none when it threw something else or nothing.
    template<typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

// Runs the task to its end in the test's event loop (at most `timeoutMs`), catching what it
// throws. Test code only: product code awaits.
namespace detail {
template<typename T>
QCoro::Task<void> settle(std::shared_ptr<TaskOutcome<T>> outcome, QCoro::Task<T> task)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}
} // namespace detail

// Runs the task to its end in the test's event loop (at most `timeoutMs`: by default as long
// as the test may wait, see stateWaitMs()), catching what it throws. Test code only: product
// code awaits.
template<typename T>
TaskOutcome<T> awaitTask(QCoro::Task<T> task, int timeoutMs = stateWaitMs())
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto running = detail::settle<T>(outcome, std::move(task));
    if (!QTest::qWaitFor([&] { return outcome->finished; }, timeoutMs))
        qWarning("awaitTask: the task did not finish within %d ms", timeoutMs);
    return *outcome;
}

// Starts the task and hands back where its outcome will be, for a test that drives the run
// itself (a virtual clock, the desktop) while it is under way.
template<typename T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    detail::settle<T>(outcome, std::move(task));
    return outcome;
}

// Runs the task to its end, however long that takes: for a task whose own time-out bounds
// it, on a machine whose load no fixed wait can foresee.
template<typename T>
TaskOutcome<T> awaitTaskToItsEnd(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto running = detail::settle<T>(outcome, std::move(task));
    while (!outcome->finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *outcome;
}

} // namespace velarix::test
