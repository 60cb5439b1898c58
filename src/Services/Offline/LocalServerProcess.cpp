/*
 * Runs one local server as a child QProcess. start configures program, arguments, folder and
 * environment, then awaits the launch with a ten second timeout. Output of both channels
 * accumulates in the log buffer, and the finished signal reports the exit. stop sends SIGTERM
 * through the seams and schedules a SIGKILL after the grace period; the object deletes itself once
 * the child has finished, or at once if it was not running.
 */
#include "Services/Offline/LocalServerProcess.h"

#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineLog.h"

#include <QCoroProcess>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace velarix {

namespace {

constexpr std::chrono::milliseconds kStartTimeout{10'000};

} // namespace

LocalServerProcess::LocalServerProcess(ProcessSeams seams, QObject *parent)
    : QObject(parent)
    , m_seams(std::move(seams))
    , m_process(new QProcess(this))
{
    // Merged so that stderr also arrives through readyReadStandardOutput and ends up in the log.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setInputChannelMode(QProcess::ManagedInputChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &LocalServerProcess::readOutput);
    // Reads the last output first, so the log is complete when listeners of exited look at it.
    // Self-deletion happens only after stop; otherwise the owner keeps the object.
    connect(m_process, &QProcess::finished, this, [this] {
        readOutput();
        Q_EMIT exited();
        if (m_stopping)
            deleteLater();
    });
}

LocalServerProcess::~LocalServerProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        // Only reached when the owner goes away with a server still running (tests, or the
        // end of the process): never leave it behind.
        m_process->disconnect(this);
        m_process->kill();
        // Waits at most one second for the killed child to be reaped.
        m_process->waitForFinished(1000);
    }
}

QCoro::Task<void> LocalServerProcess::start(ServerLaunchSpec spec)
{
    // Clears earlier output, so the log holds only this launch's output.
    m_log.clear();
    m_process->setProgram(spec.executable);
    m_process->setArguments(spec.arguments);
    m_process->setWorkingDirectory(spec.workingDirectory);
    m_process->setProcessEnvironment(spec.environment);
    const pid_t parent = ::getpid();
    // The modifier runs in the child after fork and before exec.
    m_process->setChildProcessModifier([parent] {
        // The kernel sends SIGKILL to the server when Velarix dies, however it dies.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come. A parent
        // pid other than the recorded one reveals this, and the child exits with 127 instead of
        // running.
        if (::getppid() != parent)
            ::_exit(127);
    });
    // The QPointer notices whether this object was destroyed during the await, so the coroutine
    // throws a cancellation instead of touching freed members.
    QPointer<LocalServerProcess> self(this);
    const bool started = co_await qCoro(m_process).start(QIODevice::ReadOnly, kStartTimeout);
    if (!self)
        throw OfflineOperationCancelled();
    if (!started) {
        const QString reason = m_process->errorString();
        qCWarning(lcOffline) << "server could not start:" << reason;
        // The code is the QProcess::ProcessError value as an int.
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kProcessDomain), int(m_process->error()),
                                 reason);
    }
}

bool LocalServerProcess::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

qint64 LocalServerProcess::processId() const
{
    // Gives 0 when no child runs, rather than a stale id.
    return isRunning() ? m_process->processId() : 0;
}

void LocalServerProcess::stop(std::chrono::milliseconds grace)
{
    // Later calls are ignored, so only one SIGTERM is sent and only one timer is scheduled.
    if (m_stopping)
        return;
    m_stopping = true;
    if (m_process->state() == QProcess::NotRunning) {
        // No finished signal will come for a child that is not running, so deletion cannot wait
        // for one.
        deleteLater();
        return;
    }
    // From here on, output is read only once more, by the finished handler.
    disconnect(m_process, &QProcess::readyReadStandardOutput, this, nullptr);
    m_seams.send(m_process->processId(), -1, SIGTERM);
    QPointer<QProcess> process(m_process);
    // The timer uses this object as its context, so it is dropped if the object is deleted first;
    // the QPointer additionally guards against the QProcess going away.
    QTimer::singleShot(grace, this, [this, process] {
        // QProcess reaps its child only when it has ended, so while it reports Running the
        // process id is still this child's.
        if (process && process->state() != QProcess::NotRunning) {
            qCInfo(lcOffline) << "server ignored SIGTERM; sending SIGKILL to" << process->processId();
            m_seams.send(process->processId(), -1, SIGKILL);
        }
    });
}

bool LocalServerProcess::waitForExit(QDeadlineTimer deadline)
{
    if (m_process->state() == QProcess::NotRunning)
        return true;
    // An expired deadline gives a negative remaining time, clamped to 0, so the call only checks
    // without waiting.
    return m_process->waitForFinished(int(qMax<qint64>(0, deadline.remainingTime())));
}

void LocalServerProcess::readOutput()
{
    const QByteArray chunk = m_process->readAllStandardOutput();
    // Empty reads are skipped instead of being appended.
    if (!chunk.isEmpty())
        m_log.append(chunk);
}

} // namespace velarix
