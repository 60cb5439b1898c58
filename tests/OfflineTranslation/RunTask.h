#pragma once

#include "support/AwaitTask.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace velarix::test {

// Runs the task in a local event loop until it ends or `timeoutMs` pass (test code only).
// Unlike a polling wait it reacts to every event at once, so chains of requests run at full
// speed.
template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    QEventLoop loop;
    auto settle = [](std::shared_ptr<TaskOutcome<T>> out, QCoro::Task<T> inner, QEventLoop *l) -> QCoro::Task<void> {
        try {
            out->value = co_await std::move(inner);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->finished = true;
        l->quit();
    };
    auto running = settle(outcome, std::move(task), &loop);
    if (!outcome->finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *outcome;
}

// The same for a task without a value: `value` holds true once it has ended normally.
inline TaskOutcome<bool> runTask(QCoro::Task<void> task, int timeoutMs)
{
    auto asBool = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    return runTask<bool>(asBool(std::move(task)), timeoutMs);
}

} // namespace velarix::test
