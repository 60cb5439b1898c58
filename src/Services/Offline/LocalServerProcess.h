#pragma once

#include "Services/Offline/ProcessSignals.h"
#include "Services/Offline/ServerLogBuffer.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>

class QProcess;

namespace velarix {

// How one server is started.
struct ServerLaunchSpec final {
    QString executable;
    QStringList arguments;
    QString workingDirectory;
    QProcessEnvironment environment;
};

// One child process of a local server: its output (stdout and stderr together) kept as a log,
// its end reported, and its stop. The child gets the parent-death signal SIGKILL, so the
// kernel ends it when Velarix dies.
class LocalServerProcess final : public QObject {
    Q_OBJECT
public:
    // Signals go out through `seams`.
    explicit LocalServerProcess(ProcessSeams seams = {}, QObject *parent = nullptr);
    ~LocalServerProcess() override;

    // Starts the process; throws OfflineEngineError (domain "Process") when it cannot start.
    QCoro::Task<void> start(ServerLaunchSpec spec);

    bool isRunning() const;
    qint64 processId() const;
    QString log() const { return m_log.text(); }

    // SIGTERM now; SIGKILL after `grace` only while this very child still runs (it has not
    // been reaped, so its process id cannot belong to anyone else). The object deletes itself
    // once the child has ended.
    void stop(std::chrono::milliseconds grace);
    // Blocks until the child has ended or `deadline` has passed; true when it has ended.
    bool waitForExit(QDeadlineTimer deadline);

Q_SIGNALS:
    void exited();

private:
    void readOutput();

    ProcessSeams m_seams;
    QProcess *m_process;
    ServerLogBuffer m_log;
    bool m_stopping = false;
};

} // namespace velarix
