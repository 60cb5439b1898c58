#pragma once

#include "Services/Offline/OfflineEngineConfig.h"
#include "Services/Offline/OfflineEngineVariant.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QCoroTask>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <exception>
#include <optional>

namespace velarix {
class SmartOfflineEngineManager;
}

namespace velarix::test {

// The fake llama-server and its archives, built beside the tests.
QString fakeServerExecutable();
// "good", "noserver", "corrupt" or "dotdot".
QString fakeArchive(const QString &kind);

// Short timings, so failure paths end in milliseconds.
OfflineEngineTimings fastTimings();

// A temporary data folder with the stores of a test; config() points engines at it.
struct OfflineFixture {
    OfflineFixture();

    OfflineEngineConfig config() const;
    QString data() const { return folder.path(); }

    TestStores stores;
    QTemporaryDir folder;
};

// Puts an engine's files in place without an install: the fake server as its runtime, a
// sparse model file of `modelBytes` (the exact size when negative) that starts with the GGUF
// magic, and a ready record with the given revision text (none when empty).
void placeEngineFiles(const SmartOfflineEngineManager &engine, qint64 modelBytes = -1,
                      const QByteArray &revisionJson = "1", bool executable = true);

// Runs a task to its end (or the time-out) in a local event loop; its value or its error.
template<typename T>
struct TaskResult {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

template<typename T>
TaskResult<T> runToEnd(QCoro::Task<T> task, int timeoutMs = velarix::test::kStateWaitMs)
{
    auto result = std::make_shared<TaskResult<T>>();
    auto runner = [](QCoro::Task<T> inner, std::shared_ptr<TaskResult<T>> out) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await inner;
            else
                out->value = co_await inner;
        } catch (...) {
            out->error = std::current_exception();
        }
        out->finished = true;
    };
    auto running = runner(std::move(task), result);
    [[maybe_unused]] const bool finished = QTest::qWaitFor([&] { return result->finished; }, timeoutMs);
    return *result;
}

// True while the process exists and is not a zombie.
bool processAlive(qint64 pid);

// Sets (or with an empty value removes) an environment variable for the life of the guard.
class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    ~EnvironmentGuard();
    void set(const char *name, const QByteArray &value);

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_saved;
};

} // namespace velarix::test
