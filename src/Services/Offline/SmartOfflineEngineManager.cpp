/*
 * Runs one variant's local llama.cpp server. It reads install state from files under the variant
 * folder and launches the server on a loopback port with a fresh key. It polls health until the
 * server is ready, falls back from GPU to CPU, and turns the server's log into a user message.
 * Callers get an endpoint through ensureServerReady or ensureRunningFor. Overlapping callers share
 * one LaunchAttempt, which runLaunch settles and announces through m_launchWakeUps. After each
 * await, coroutines check the shared m_alive flag so they leave a destroyed manager alone.
 * RequestGuard counts requests in flight so that the idle timer spares a busy server.
 */
#include "Services/Offline/SmartOfflineEngineManager.h"

#include "Models/AppSupportDirectory.h"
#include "Models/Localization.h"
#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/LocalPorts.h"
#include "Services/Offline/LocalServerProcess.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/OfflineLog.h"
#include "Services/Offline/SmartOfflineEngineManagerRuns.h"
#include "Services/Offline/ServerArchive.h"
#include "Services/Offline/ServerFailureCause.h"
#include "Services/Offline/ServerHealthProbe.h"
#include "Services/Offline/StrayServerReaper.h"
#include "Services/Translation/TranslationError.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

namespace velarix {

namespace {

// The server's command line (the key travels in the environment, see launch).
constexpr const char *kGpuLayers = "99";
// Value for -ngl: 0 keeps every layer on the CPU, and the GPU launch passes kGpuLayers instead.
constexpr const char *kCpuLayers = "0";
constexpr const char *kContextTokens = "12288";
constexpr const char *kParallelSlots = "4";
// Used both for --host and for the endpoint's base URL; isServerHealthy probes this same address.
constexpr const char *kListenHost = "127.0.0.1";
constexpr const char *kApiKeyVariable = "LLAMA_API_KEY";
// Set to the runtime folder so the executable finds the shared libraries unpacked beside it.
constexpr const char *kLibraryPathVariable = "LD_LIBRARY_PATH";
// Relaunches on a new port when the one drawn was taken by someone else meanwhile.
constexpr int kPortTakenRelaunches = 3;

QString newServerKey()
{
    // A fresh UUID without braces or hyphens, upper-cased: 32 hex characters. startServerProcess
    // draws one for each launch, so a key from an earlier server never fits the next one.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')).toUpper();
}

// The server could not open the model file: the user reads the system's reason, in the
// interface language where it is a common one. The file itself may be sound, so nothing
// suggests downloading it again.
QString modelNotOpenedText(const QString &engineTitle, const QString &reason)
{
    // The two common system reasons are compared case-insensitively and replaced by localized
    // wording. Any other reason is shown as the server gave it. An empty reason gives the sentence
    // without a colon.
    QString shown = reason;
    if (reason.compare(QLatin1String("Permission denied"), Qt::CaseInsensitive) == 0)
        shown = L("permission denied");
    else if (reason.compare(QLatin1String("No such file or directory"), Qt::CaseInsensitive) == 0)
        shown = L("the file is missing");
    if (shown.isEmpty())
        return localizedFormat(QStringLiteral("The %@ engine could not open its model file."), {engineTitle});
    return localizedFormat(QStringLiteral("The %@ engine could not open its model file: %@."), {engineTitle, shown});
}

} // namespace

// --- shared instances ----------------------------------------------------------------------

SmartOfflineEngineManager &SmartOfflineEngineManager::smart()
{
    // The group owns the shared instances; these accessors only forward to it.
    return OfflineEngineGroup::shared().smart();
}

SmartOfflineEngineManager &SmartOfflineEngineManager::balanced()
{
    return OfflineEngineGroup::shared().balanced();
}

SmartOfflineEngineManager &SmartOfflineEngineManager::fast()
{
    return OfflineEngineGroup::shared().fast();
}

SmartOfflineEngineManager *SmartOfflineEngineManager::forProvider(AIProvider provider)
{
    return OfflineEngineGroup::shared().engineForProvider(provider);
}

// m_alive is shared with every coroutine this manager starts. The idle timer is a child of this
// object. refreshStatus derives the first status from what is on disk.
SmartOfflineEngineManager::SmartOfflineEngineManager(Variant variant, OfflineEngineConfig config,
                                                     OfflineEngineGroup *group)
    : m_variant(variant)
    , m_config(std::move(config))
    , m_group(group)
    , m_alive(std::make_shared<bool>(true))
    , m_idleTimer(new QTimer(this))
{
    // Single-shot: each scheduleIdleUnload restarts it, so it fires once, after the last restart.
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &SmartOfflineEngineManager::onIdleTimeout);
    refreshStatus();
}

// Clearing the shared flag tells suspended coroutines, which hold their own copy, not to touch
// this object when they resume. A launch in progress is marked aborted, and an install is
// cancelled and its work aborted.
SmartOfflineEngineManager::~SmartOfflineEngineManager()
{
    *m_alive = false;
    if (m_launch)
        m_launch->aborted = true;
    if (m_install) {
        m_install->cancelled = true;
        abortInstallWork(m_install);
    }
}

// --- files and status ----------------------------------------------------------------------

QString SmartOfflineEngineManager::dataDirectory() const
{
    return offlineDataDirectory(m_config);
}

QString SmartOfflineEngineManager::variantFolder() const
{
    return pathUnder(dataDirectory(), folderName(m_variant));
}

QString SmartOfflineEngineManager::runtimeFolder() const
{
    return pathUnder(variantFolder(), QStringLiteral("runtime/") + QLatin1String(kServerRuntimeFolderName));
}

QString SmartOfflineEngineManager::serverExecutablePath() const
{
    return pathUnder(runtimeFolder(), QString::fromLatin1(kServerExecutableName));
}

QString SmartOfflineEngineManager::modelFolder() const
{
    return pathUnder(variantFolder(), QStringLiteral("model"));
}

QString SmartOfflineEngineManager::modelFilePath() const
{
    return pathUnder(modelFolder(), modelFileName(m_variant));
}

QString SmartOfflineEngineManager::readyRecordPath() const
{
    return pathUnder(variantFolder(), QStringLiteral("READY"));
}

QString SmartOfflineEngineManager::modelRejectedRecordPath() const
{
    return pathUnder(variantFolder(), QStringLiteral("MODEL-REJECTED"));
}

void SmartOfflineEngineManager::setModelRejected(bool rejected, const QString &cause)
{
    // An empty path means there is no data directory, and nothing is recorded. Clearing removes
    // the record only if it exists. Setting it overwrites any earlier cause with the new line. A
    // failed write is only logged.
    const QString path = modelRejectedRecordPath();
    if (path.isEmpty())
        return;
    if (!rejected) {
        if (QFileInfo::exists(path))
            removePath(path);
        return;
    }
    QFile record(path);
    if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate) || record.write(cause.toUtf8() + '\n') < 0)
        qCWarning(lcOffline) << "could not note the damaged model of" << rawValue(m_variant) << record.errorString();
}

std::chrono::milliseconds SmartOfflineEngineManager::now() const
{
    // The configured clock, when set, replaces the steady clock.
    if (m_config.clock)
        return m_config.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SmartOfflineEngineManager::checkLaunchable()
{
    // Without a data directory nothing can be found or launched.
    if (dataDirectory().isEmpty())
        throw AppSupportDirectoryError(QString());
    // A model cut short is not installed, whatever its ready record says: it would only fail
    // to load (twice, with the CPU fallback).
    if (fileSize(modelFilePath()) != expectedModelBytes(m_variant)) {
        qCWarning(lcOffline) << "model of" << rawValue(m_variant) << "is incomplete; not launching";
        refreshStatus();
        throw TranslationError::offlineEngineMissing();
    }
}

std::optional<int> SmartOfflineEngineManager::readyEngineRevision() const
{
    return readReadyEngineRevision(readyRecordPath());
}

void SmartOfflineEngineManager::refreshStatus()
{
    // Disk usage is measured on every refresh, whatever the status.
    setDiskUsageBytes(folderSize(variantFolder()));
    const qint64 size = fileSize(modelFilePath());
    const std::optional<int> revision = readyEngineRevision();
    // Complete needs all three: a ready record of revision 1, an executable server and a model of
    // exactly the expected size. A model one byte short counts as not installed.
    const bool complete = revision == 1 && isExecutableFile(serverExecutablePath()) &&
                          size == expectedModelBytes(m_variant);
    // While installing, the install owns the status. A failed status only moves to ready once the
    // files are complete. The other two follow completeness both ways.
    switch (m_status.kind()) {
    case Status::Kind::installing:
        break;
    case Status::Kind::failed:
        if (complete)
            setStatus(Status::ready());
        break;
    case Status::Kind::notInstalled:
    case Status::Kind::ready:
        setStatus(complete ? Status::ready() : Status::notInstalled());
        break;
    }
}

// Ready shows the measured folder size. Installing shows the download total once it is known.
// Anything else shows the expected model size.
qint64 SmartOfflineEngineManager::displaySizeBytes() const
{
    if (m_status.isReady())
        return m_diskUsageBytes;
    if (m_status.isInstalling() && m_downloadProgress && m_downloadProgress->totalBytes)
        return *m_downloadProgress->totalBytes;
    return expectedModelBytes(m_variant);
}

void SmartOfflineEngineManager::setStatus(const Status &status)
{
    // The setters emit their change signal only when the value really differs.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void SmartOfflineEngineManager::setDiskUsageBytes(qint64 bytes)
{
    if (m_diskUsageBytes == bytes)
        return;
    m_diskUsageBytes = bytes;
    Q_EMIT diskUsageBytesChanged();
}

void SmartOfflineEngineManager::setDownloadProgress(const std::optional<DownloadProgress> &progress)
{
    if (m_downloadProgress == progress)
        return;
    m_downloadProgress = progress;
    Q_EMIT downloadProgressChanged();
}

void SmartOfflineEngineManager::appendInstallLog(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank text adds nothing; each kept entry becomes one line of the install log.
    if (trimmed.isEmpty())
        return;
    m_installLog += trimmed + QLatin1Char('\n');
    Q_EMIT installLogChanged();
}

// --- server --------------------------------------------------------------------------------

std::optional<LocalServerEndpoint> SmartOfflineEngineManager::currentEndpoint() const
{
    // The port and the key are cleared together in stopServerProcess, so a stopped server gives no
    // endpoint. A process that exited on its own fails isServerRunning.
    if (!isServerRunning() || !m_port || !m_serverAPIKey)
        return std::nullopt;
    LocalServerEndpoint endpoint;
    endpoint.port = *m_port;
    endpoint.apiKey = *m_serverAPIKey;
    endpoint.baseUrl = QUrl(QStringLiteral("http://%1:%2").arg(QLatin1String(kListenHost)).arg(*m_port));
    return endpoint;
}

QString SmartOfflineEngineManager::serverLog() const
{
    // A live process gives its own log. Otherwise this is the log saved when the last process
    // exited or was stopped; startServerProcess clears it for a new launch.
    return m_serverProcess ? m_serverProcess->log() : m_lastServerLog;
}

bool SmartOfflineEngineManager::isServerRunning() const
{
    return m_serverProcess && m_serverProcess->isRunning();
}

qint64 SmartOfflineEngineManager::serverProcessId() const
{
    return m_serverProcess ? m_serverProcess->processId() : 0;
}

void SmartOfflineEngineManager::stopOtherEngines()
{
    if (m_group)
        m_group->stopOthers(this);
}

QCoro::Task<LocalServerEndpoint> SmartOfflineEngineManager::ensureServerReady()
{
    return ensureServerRunning(true);
}

QCoro::Task<LocalServerEndpoint> SmartOfflineEngineManager::ensureServerRunning(bool gpu)
{
    // A translation waits here. When the server it waits for is stopped (the provider
    // changes, the engine is reinstalled or deleted, another engine starts), the user is
    // told that the engine stopped and may try again, as for a request that finds no server.
    std::optional<LocalServerEndpoint> endpoint;
    // Only cancellation is turned into the busy error; any other failure of the launch propagates
    // unchanged.
    try {
        endpoint = co_await ensureRunningFor(gpu, nullptr);
    } catch (const OfflineOperationCancelled &) {
    }
    if (!endpoint)
        throw TranslationError::offlineEngineBusy();
    co_return *endpoint;
}

QCoro::Task<LocalServerEndpoint> SmartOfflineEngineManager::ensureRunningFor(bool gpu, std::shared_ptr<WarmUp> warmUp)
{
    // Copied so that checks after each await read the flag, not a member of a possibly destroyed
    // manager.
    const std::shared_ptr<bool> alive = m_alive;
    stopOtherEngines();
    if (m_group)
        m_group->stopLegacyEngines();

    // Fast path: a running server with no launch under way is reused if it answers. State is
    // checked again after the probe, because a launch or a stop may have happened during the
    // await.
    if (!m_launch && isServerRunning() && m_port) {
        const bool healthy = co_await probeOwnServer();
        if (!*alive || (warmUp && warmUp->cancelled))
            throw OfflineOperationCancelled();
        if (healthy && !m_launch && isServerRunning()) {
            scheduleIdleUnload();
            // isServerRunning, checked just above, implies the port and key are still set, so the
            // endpoint exists.
            co_return *currentEndpoint();
        }
    }
    // Overlapping callers share the launch in progress.
    std::shared_ptr<LaunchAttempt> attempt = m_launch;
    // checkLaunchable throws before any attempt is stored, so a missing model leaves no launch
    // behind. runLaunch's task is not awaited; its outcome reaches every waiter only through the
    // attempt's fields.
    if (!attempt) {
        checkLaunchable();
        attempt = std::make_shared<LaunchAttempt>();
        m_launch = attempt;
        runLaunch(attempt, gpu);
    }
    ++attempt->waiters;
    // Each wakeAll wakes every waiter, and each one checks again whether its own attempt has
    // settled. A warm-up caller also leaves when its warm-up is cancelled.
    while (!attempt->settled && !(warmUp && warmUp->cancelled)) {
        CoroutineWakeUps::Awaiter woken = m_launchWakeUps.wait(); // named: see CoroutineWakeUps.h
        co_await woken;
        if (!*alive)
            throw OfflineOperationCancelled();
    }
    --attempt->waiters;
    if (!attempt->settled) {
        // This caller gave up; a launch nobody waits for any more leaves no server behind.
        if (attempt->waiters == 0 && m_launch == attempt)
            stopServer();
        throw OfflineOperationCancelled();
    }
    // Every waiter of a failed attempt rethrows the same stored exception.
    if (attempt->error)
        std::rethrow_exception(attempt->error);
    const std::optional<LocalServerEndpoint> endpoint = currentEndpoint();
    // The server may have been stopped between the settling and this caller's resumption.
    if (!endpoint)
        throw OfflineOperationCancelled();
    co_return *endpoint;
}

QCoro::Task<void> SmartOfflineEngineManager::runLaunch(std::shared_ptr<LaunchAttempt> attempt, bool gpu)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Any failure is stored in the attempt rather than thrown, since no one awaits this task.
    try {
        co_await launchAndWait(attempt, gpu);
    } catch (...) {
        attempt->error = std::current_exception();
    }
    // A destroyed manager is left alone: no member is touched and no one is woken.
    if (!*alive)
        co_return;
    attempt->settled = true;
    // stopServer may already have dropped this attempt and a new one may have begun; only this
    // attempt's own slot is cleared.
    if (m_launch == attempt)
        m_launch.reset();
    m_launchWakeUps.wakeAll();
}

QCoro::Task<void> SmartOfflineEngineManager::launchAndWait(std::shared_ptr<LaunchAttempt> attempt, bool gpu)
{
    const std::shared_ptr<bool> alive = m_alive;
    auto checkAborted = [&] {
        if (!*alive || attempt->aborted)
            throw OfflineOperationCancelled();
    };
    // The loop carries three states. useGpu drops to false at most once, because no branch sets it
    // back. Up to kPortTakenRelaunches relaunches are made for a taken port. cleanUp skips the
    // stray search after a port relaunch. Example: a GPU launch whose port was taken three times,
    // then a GPU failure in the log, gives three GPU relaunches followed by one CPU launch with
    // cleanup.
    bool useGpu = gpu;
    int portRelaunches = 0;
    bool cleanUp = true;
    while (true) {
        // A server of ours that is running but not healthy goes first, then strays.
        m_idleTimer->stop();
        stopServerProcess();
        if (cleanUp) {
            co_await cleanUpOrphanedServers();
            checkAborted();
        }
        // Another engine may have started while this one probed its old server or searched
        // for strays: only one server of the group runs, so the others stop again right
        // before this launch. (One that starts later stops this one in turn.)
        stopOtherEngines();
        co_await startServerProcess(attempt, useGpu);
        checkAborted();
        // Kept before the wait so that the died branch tests the port this very launch was given.
        const int port = m_port.value_or(0);
        const Readiness readiness = co_await waitUntilReady(attempt);
        checkAborted();
        if (readiness == Readiness::healthy) {
            // A healthy start clears any earlier damaged-model record.
            setModelRejected(false);
            scheduleIdleUnload();
            co_return;
        }
        if (readiness == Readiness::died) {
            const QString log = serverLog().trimmed();
            // Someone else took the port between our check and the server's bind: that is
            // no failure of the GPU, so the same launch is tried on another port.
            if (!isLoopbackPortFree(port) && portRelaunches < kPortTakenRelaunches) {
                qCInfo(lcOffline) << "port" << port << "was taken; relaunching on another port";
                ++portRelaunches;
                cleanUp = false;
                continue;
            }
            // The whole log goes to the application's log; the user reads its cause line.
            if (!log.isEmpty())
                qCWarning(lcOffline).noquote() << "server of" << rawValue(m_variant) << "stopped at launch; its log:\n"
                                               << log;
            // The variant and data folders are passed as known paths, so words inside them never
            // decide the cause.
            const ServerFailureCause cause = ServerFailureCause::fromLog(log, {variantFolder(), dataDirectory()});
            // Only a GPU failure is worth a CPU launch: a model that cannot be read fails
            // there too, after reading the whole file once more.
            if (useGpu && cause.pointsAtGpu) {
                qCInfo(lcOffline) << "server stopped during a GPU launch; trying the CPU";
                stopServerProcess();
                useGpu = false;
                cleanUp = true;
                continue;
            }
            const QString title = engineTitle(m_variant);
            // On a CPU launch a GPU cause is not retried. It falls through to the generic message,
            // because fromLog already clears pointsAtModelFile whenever pointsAtGpu is set.
            if (cause.pointsAtModelFile) {
                // Only a new copy helps: the next install fetches one instead of reusing this.
                setModelRejected(true, cause.line);
                throw OfflineEngineError::qwen(
                    OfflineEngineError::serverStopped,
                    localizedFormat(QStringLiteral("The model file of the %@ engine is damaged. Open Settings → "
                                                   "Translation → AI Provider and click Reinstall to repair it."),
                                    {title}));
            }
            if (cause.modelNotOpened)
                throw OfflineEngineError::qwen(OfflineEngineError::serverStopped, modelNotOpenedText(title, cause.openFailure));
            throw OfflineEngineError::qwen(
                OfflineEngineError::serverStopped,
                cause.line.isEmpty() ? localizedFormat(QStringLiteral("%@ engine stopped."), {title})
                                     : localizedFormat(QStringLiteral("%@ engine stopped: %@"), {title, cause.line}));
        }
        // Too slow.
        stopServerProcess();
        if (useGpu) {
            qCInfo(lcOffline) << "server too slow during a GPU launch; trying the CPU";
            useGpu = false;
            cleanUp = true;
            continue;
        }
        throw OfflineEngineError::qwen(
            OfflineEngineError::serverTooSlow,
            localizedFormat(QStringLiteral("%@ engine took too long to load."), {engineTitle(m_variant)}));
    }
}

QCoro::Task<void> SmartOfflineEngineManager::startServerProcess(std::shared_ptr<LaunchAttempt> attempt, bool gpu)
{
    // The port is free only at this moment; launchAndWait's relaunch loop handles it being taken
    // before the server binds.
    const std::optional<int> port = pickFreeLocalServerPort();
    if (!port) {
        throw OfflineEngineError::qwen(OfflineEngineError::noFreePort,
                                       localizedFormat(QStringLiteral("No free port was found for the offline engine.")));
    }
    // Port and key are set before the process exists so that probeOwnServer and currentEndpoint
    // use this launch's values.
    m_port = *port;
    m_serverAPIKey = newServerKey();

    ServerLaunchSpec spec;
    spec.executable = serverExecutablePath();
    spec.arguments = {QStringLiteral("-m"),     modelFilePath(),
                      QStringLiteral("--host"), QString::fromLatin1(kListenHost),
                      QStringLiteral("--port"), QString::number(*port),
                      QStringLiteral("-ngl"),   QString::fromLatin1(gpu ? kGpuLayers : kCpuLayers),
                      QStringLiteral("-c"),     QString::fromLatin1(kContextTokens),
                      QStringLiteral("-np"),    QString::fromLatin1(kParallelSlots),
                      QStringLiteral("--jinja")};
    spec.workingDirectory = runtimeFolder();
    spec.environment = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited LD_LIBRARY_PATH with the runtime folder alone.
    spec.environment.insert(QString::fromLatin1(kLibraryPathVariable), runtimeFolder());
    // The key goes through the environment: a command line is visible to every user.
    spec.environment.insert(QString::fromLatin1(kApiKeyVariable), *m_serverAPIKey);

    // The process is a child of this manager. Its exit reaches onServerExited, which ignores any
    // process other than the current one.
    auto *process = new LocalServerProcess(m_config.processes, this);
    connect(process, &LocalServerProcess::exited, this, [this, process] { onServerExited(process); });
    m_lastServerLog.clear();
    // The QPointer detects the process being deleted while start is awaited.
    QPointer<LocalServerProcess> guard(process);
    try {
        co_await process->start(spec);
    } catch (...) {
        if (guard)
            guard->deleteLater();
        throw;
    }
    // A launch aborted during start gets its process stopped with the grace period; the process is
    // never adopted as m_serverProcess.
    if (!guard || attempt->aborted) {
        if (guard)
            guard->stop(m_config.timings.killGrace);
        throw OfflineOperationCancelled();
    }
    m_serverProcess = process;
    qCInfo(lcOffline) << "server of" << rawValue(m_variant) << "started, pid" << process->processId() << "port"
                      << *port << (gpu ? "GPU" : "CPU");
}

QCoro::Task<SmartOfflineEngineManager::Readiness> SmartOfflineEngineManager::waitUntilReady(
    std::shared_ptr<LaunchAttempt> attempt)
{
    // Each round checks for death, then probes, then pauses, then counts. With readinessAttempts
    // at 3, the server gets three probes and three pauses before tooSlow.
    const std::shared_ptr<bool> alive = m_alive;
    const QPointer<LocalServerProcess> launched = m_serverProcess;
    int attempts = 0;
    while (true) {
        if (!*alive || attempt->aborted)
            throw OfflineOperationCancelled();
        if (!launched || !launched->isRunning())
            co_return Readiness::died;
        const bool healthy = co_await probeOwnServer();
        if (!*alive || attempt->aborted)
            throw OfflineOperationCancelled();
        // Healthy counts only if the process this wait began with is still the current one, not a
        // replacement.
        if (healthy && launched && launched == m_serverProcess)
            co_return Readiness::healthy;
        co_await QCoro::sleepFor(m_config.timings.readinessPause);
        // The engine may have gone while this waited: nothing of it is touched then.
        if (!*alive || attempt->aborted)
            throw OfflineOperationCancelled();
        if (++attempts >= m_config.timings.readinessAttempts)
            co_return Readiness::tooSlow;
    }
}

QCoro::Task<bool> SmartOfflineEngineManager::probeOwnServer()
{
    // Snapshots are taken so that the check after the await refers to the process and port that
    // were probed.
    const QPointer<LocalServerProcess> process = m_serverProcess;
    const std::optional<int> port = m_port;
    if (!process || !port)
        co_return false;
    // isPortListenedByProcess ties the answering port to our child's process id.
    const bool healthy = co_await isServerHealthy(*port, m_serverAPIKey, m_config.timings.healthProbeTimeout);
    // Only an answer from our own child counts: a stranger on the same port is never used.
    co_return healthy && process && process->isRunning() && isPortListenedByProcess(process->processId(), *port);
}

void SmartOfflineEngineManager::onServerExited(LocalServerProcess *process)
{
    // Late exits of processes already stopped or replaced are ignored.
    if (m_serverProcess != process)
        return;
    // The log is saved so serverLog still shows it. The port and key stay set, but currentEndpoint
    // gives nothing because no process runs.
    m_lastServerLog = process->log();
    m_serverProcess = nullptr;
    process->deleteLater();
    qCInfo(lcOffline) << "server of" << rawValue(m_variant) << "exited";
}

void SmartOfflineEngineManager::stopServerProcess()
{
    if (m_serverProcess) {
        m_lastServerLog = m_serverProcess->log();
        LocalServerProcess *process = m_serverProcess;
        m_serverProcess = nullptr;
        // Disconnecting first keeps its later exit from reaching onServerExited.
        process->disconnect(this);
        process->stop(m_config.timings.killGrace);
    }
    // Port and key are cleared even when no process was running.
    m_port.reset();
    m_serverAPIKey.reset();
}

void SmartOfflineEngineManager::stopServer()
{
    m_idleTimer->stop();
    // Aborting makes a running launchAndWait throw cancellation at its next check. Dropping
    // m_launch lets the next caller start a fresh attempt.
    if (m_launch) {
        m_launch->aborted = true;
        m_launch.reset();
    }
    const bool hadServer = m_serverProcess != nullptr;
    stopServerProcess();
    // serverStopped is emitted only when a process was actually stopped, not for a launch that had
    // not yet started one.
    if (hadServer)
        Q_EMIT serverStopped();
}

void SmartOfflineEngineManager::waitForStoppedServers(QDeadlineTimer deadline)
{
    // A stopped server's process stays this engine's child until it has ended.
    for (LocalServerProcess *process : findChildren<LocalServerProcess *>(Qt::FindDirectChildrenOnly))
        process->waitForExit(deadline);
}

void SmartOfflineEngineManager::scheduleIdleUnload()
{
    // Restarting the timer moves the deadline, so the server stops idleUnload after the last use.
    m_idleTimer->start(m_config.timings.idleUnload);
}

void SmartOfflineEngineManager::onIdleTimeout()
{
    if (m_requestsInFlight > 0) {
        // Busy: the last request to end re-arms the timer.
        return;
    }
    qCInfo(lcOffline) << "server of" << rawValue(m_variant) << "idle; stopping it";
    stopServer();
}

void SmartOfflineEngineManager::endRequest()
{
    // The count never drops below zero, so an extra call cannot go negative.
    if (m_requestsInFlight > 0)
        --m_requestsInFlight;
    if (m_requestsInFlight == 0 && isServerRunning())
        scheduleIdleUnload();
}

// Each live guard holds one count on its engine; a null engine counts nothing.
SmartOfflineEngineManager::RequestGuard::RequestGuard(SmartOfflineEngineManager *engine)
    : m_engine(engine)
{
    if (m_engine)
        ++m_engine->m_requestsInFlight;
}

// A move hands over the count, and the moved-from guard releases nothing.
SmartOfflineEngineManager::RequestGuard::RequestGuard(RequestGuard &&other) noexcept
    : m_engine(std::exchange(other.m_engine, nullptr))
{
}

SmartOfflineEngineManager::RequestGuard &SmartOfflineEngineManager::RequestGuard::operator=(RequestGuard &&other) noexcept
{
    if (this != &other) {
        // The count this guard already held is given back before it takes the other's.
        release();
        m_engine = std::exchange(other.m_engine, nullptr);
    }
    return *this;
}

SmartOfflineEngineManager::RequestGuard::~RequestGuard()
{
    release();
}

void SmartOfflineEngineManager::RequestGuard::release()
{
    if (auto *engine = m_engine.data())
        engine->endRequest();
    // Cleared, so a second release or the destructor does not end the request twice.
    m_engine = nullptr;
}

QCoro::Task<int> SmartOfflineEngineManager::cleanUpOrphanedServers()
{
    const QString path = serverExecutablePath();
    if (path.isEmpty())
        co_return 0;
    // The own running server's process id is passed along, so the reaper can tell it apart from
    // strays.
    const std::optional<qint64> own =
        isServerRunning() ? std::optional<qint64>(serverProcessId()) : std::nullopt;
    const std::chrono::milliseconds grace = m_config.timings.killGrace;
    // Everything the pool thread needs is copied into the lambda, so that thread never touches
    // this object.
    const ProcessSeams seams = m_config.processes;
    // The search blocks on /proc, so it runs on a pool thread; the main thread only awaits it.
    auto promise = std::make_shared<QPromise<int>>();
    QFuture<int> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, own, grace, seams] {
        // The reaper's result is delivered through the future that the coroutine awaits.
        promise->addResult(StrayServerReaper::killOrphanedServers(path, own, grace, seams));
        promise->finish();
    });
    co_return co_await future;
}

// --- warm-up -------------------------------------------------------------------------------

void SmartOfflineEngineManager::warmUp()
{
    // Only one warm-up runs at a time; a new call cancels the previous one first.
    cancelWarmUp();
    auto warmUp = std::make_shared<WarmUp>();
    m_warmUp = warmUp;
    runWarmUp(warmUp);
}

void SmartOfflineEngineManager::cancelWarmUp()
{
    if (!m_warmUp)
        return;
    m_warmUp->cancelled = true;
    // Dropping m_warmUp before the wake-up means runWarmUp's final check finds another or no
    // warm-up and leaves m_warmUp alone.
    m_warmUp.reset();
    // Wakes the warm-up if it waits for a launch.
    m_launchWakeUps.wakeAll();
}

QCoro::Task<void> SmartOfflineEngineManager::runWarmUp(std::shared_ptr<WarmUp> warmUp)
{
    const std::shared_ptr<bool> alive = m_alive;
    refreshStatus();
    // Only a ready engine is warmed up; a GPU launch is requested, with the usual CPU fallback.
    if (m_status.isReady() && !warmUp->cancelled) {
        std::exception_ptr failure;
        try {
            co_await ensureRunningFor(true, warmUp);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive)
            co_return;
        // Cancellations are silent; any other failure is noted in the install log instead of being
        // thrown.
        if (failure && !warmUp->cancelled && !isCancellationError(failure))
            appendInstallLog(QStringLiteral("Warm-up skipped: ") + offlineErrorDescription(failure));
    }
    // A newer warm-up may have replaced this one meanwhile; only this warm-up's own slot is
    // cleared.
    if (m_warmUp == warmUp)
        m_warmUp.reset();
}

} // namespace velarix
