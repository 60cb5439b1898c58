#pragma once

#include "Services/Offline/CoroutineWakeUps.h"
#include "Services/Offline/LocalEngineDownloadProgress.h"
#include "Services/Offline/LocalEngineStatus.h"
#include "Services/Offline/LocalServerEndpoint.h"
#include "Services/Offline/OfflineEngineConfig.h"
#include "Services/Offline/OfflineEngineVariant.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QTimer;

namespace velarix {

class LocalServerProcess;
class OfflineEngineGroup;
class QwenModelDownload;
class InstallProcess;

// One offline engine: its files on disk (llama.cpp server runtime, one GGUF model, the ready
// record), its install, and the local llama.cpp server it runs while it translates. Lives on
// the main thread. At most one server of all engines of a group runs at a time.
class SmartOfflineEngineManager final : public QObject {
    Q_OBJECT
public:
    using Variant = OfflineEngineVariant;
    using Status = LocalEngineStatus;
    using DownloadProgress = LocalEngineDownloadProgress;

    // The shared engines (OfflineEngineGroup::shared()), created on first use.
    static SmartOfflineEngineManager &smart();
    static SmartOfflineEngineManager &balanced();
    static SmartOfflineEngineManager &fast();
    // The shared engine of an offline provider; nullptr for every other provider.
    static SmartOfflineEngineManager *forProvider(AIProvider provider);

    // Engines are made by an OfflineEngineGroup (the shared one, or a test's own).
    SmartOfflineEngineManager(Variant variant, OfflineEngineConfig config, OfflineEngineGroup *group);
    ~SmartOfflineEngineManager() override;

    Variant variant() const { return m_variant; }

    // --- published state -----------------------------------------------------------------
    const Status &status() const { return m_status; }
    qint64 diskUsageBytes() const { return m_diskUsageBytes; }
    const std::optional<DownloadProgress> &downloadProgress() const { return m_downloadProgress; }
    const QString &installLog() const { return m_installLog; }
    // Size to show beside the engine (see the settings window).
    qint64 displaySizeBytes() const;

    // --- files -------------------------------------------------------------------------
    // Every path is empty without a data folder (see OfflineEngineConfig).
    QString dataDirectory() const;
    QString variantFolder() const;           // <data>/<folder>
    QString runtimeFolder() const;           // <data>/<folder>/runtime/llama-b10437
    QString serverExecutablePath() const;    // <runtime folder>/llama-server
    QString modelFolder() const;             // <data>/<folder>/model
    QString modelFilePath() const;           // <data>/<folder>/model/<model file>
    QString readyRecordPath() const;         // <data>/<folder>/READY
    // Present while the server has refused the model file as damaged: the next install
    // downloads the model again instead of reusing a file of the right size.
    QString modelRejectedRecordPath() const; // <data>/<folder>/MODEL-REJECTED

    // Recomputes diskUsageBytes and status from the files on disk.
    void refreshStatus();
    // "engine_revision" of the ready record; none on any failure.
    std::optional<int> readyEngineRevision() const;

    // --- local server --------------------------------------------------------------------
    // Makes sure a healthy server of this engine runs (stopping every other engine's server
    // first) and returns where it answers. Throws OfflineEngineError (codes 20, 21, 22, or the
    // process-launch error), TranslationError::offlineEngineMissing when the model file is
    // incomplete, AppSupportDirectoryError without a data folder, or
    // TranslationError::offlineEngineBusy when a stop ends the server it waits for.
    // Callers that overlap share one launch.
    QCoro::Task<LocalServerEndpoint> ensureServerReady();
    QCoro::Task<LocalServerEndpoint> ensureServerRunning(bool gpu);

    // The running server's port and key; none while no server of this engine runs.
    std::optional<int> port() const { return m_port; }
    std::optional<QString> serverAPIKey() const { return m_serverAPIKey; }
    std::optional<LocalServerEndpoint> currentEndpoint() const;
    // The tail of the current launch's output (at most 20000 characters after a cut).
    QString serverLog() const;
    bool isServerRunning() const;
    // The server's process id; 0 without a running server.
    qint64 serverProcessId() const;

    // Stops this engine's server (SIGTERM, SIGKILL after the grace time when it still runs)
    // and forgets it; interrupts a launch in progress. Safe at any time.
    void stopServer();
    // Blocks until the servers this engine has stopped have ended, or until `deadline`.
    void waitForStoppedServers(QDeadlineTimer deadline);
    // Starts the server ahead of use when the engine is installed. A newer warm-up or
    // cancelWarmUp() ends the previous one silently.
    void warmUp();
    void cancelWarmUp();
    bool isWarmingUp() const { return m_warmUp != nullptr; }

    // (Re)arms the idle unload: the server stops after the idle time without use. It never
    // stops while requests are in flight.
    void scheduleIdleUnload();

    // Marks one request to the server as in flight for as long as the guard lives; the
    // guard's end counts as use (re-arms the idle unload).
    class RequestGuard final {
    public:
        RequestGuard() = default;
        explicit RequestGuard(SmartOfflineEngineManager *engine);
        RequestGuard(RequestGuard &&other) noexcept;
        RequestGuard &operator=(RequestGuard &&other) noexcept;
        RequestGuard(const RequestGuard &) = delete;
        RequestGuard &operator=(const RequestGuard &) = delete;
        ~RequestGuard();
        void release();

    private:
        QPointer<SmartOfflineEngineManager> m_engine;
    };
    [[nodiscard]] RequestGuard beginRequest() { return RequestGuard(this); }
    int requestsInFlight() const { return m_requestsInFlight; }

    // Ends stray servers of this engine (its exact executable, our own user) left by an
    // earlier run; the running server of this engine is spared. Returns the number signalled.
    QCoro::Task<int> cleanUpOrphanedServers();

    // --- install -------------------------------------------------------------------------
    // The install button: starts install() unless an install runs.
    void startOfflineInstall();
    // Unpacks the runtime, downloads the model, writes the ready record. Never throws: the
    // outcome is in status, installLog, downloadProgress and diskUsageBytes.
    QCoro::Task<void> install();
    // Stops a running install and deletes the engine's folder (only while installing).
    void cancelInstall();
    // Stops whatever runs for this engine and deletes its folder, in any state.
    void uninstall();
    // Appends the trimmed text and "\n" to the install log; blank text adds nothing.
    void appendInstallLog(const QString &text);
    bool isInstallRunning() const { return m_installRunning; }
    // The error that ended the last failed install (for diagnostics); empty otherwise.
    std::exception_ptr lastInstallError() const { return m_lastInstallError; }
    // Publishes one progress report of the model download (downloadProgress and the status
    // fraction, at most 0.95) against the total `expected` (the model's exact size when it is
    // not positive). The install publishes the figures of a DownloadFigures, with the model's
    // exact size as the total.
    void publishDownloadProgress(qint64 written, qint64 expected, qint64 bytesPerSecond, int elapsed);
    void publishDownloadProgress(const DownloadProgress &progress);

Q_SIGNALS:
    void statusChanged();
    void diskUsageBytesChanged();
    void downloadProgressChanged();
    void installLogChanged();
    // An install() call has unwound (success, failure or cancellation).
    void installFinished();
    void serverStopped();

private:
    struct LaunchAttempt;
    struct WarmUp;
    struct InstallRun;

    void setStatus(const Status &status);
    void setDiskUsageBytes(qint64 bytes);
    void setDownloadProgress(const std::optional<DownloadProgress> &progress);
    void stopOtherEngines();
    // Throws the data-folder error without a data folder, and offlineEngineMissing (after
    // refreshing the status) when the model file does not have its exact size.
    void checkLaunchable();
    // The configured monotonic clock.
    std::chrono::milliseconds now() const;
    // Notes (with the server's cause line) or clears that the server refused the model file.
    void setModelRejected(bool rejected, const QString &cause = {});

    QCoro::Task<LocalServerEndpoint> ensureRunningFor(bool gpu, std::shared_ptr<WarmUp> warmUp);
    QCoro::Task<void> runLaunch(std::shared_ptr<LaunchAttempt> attempt, bool gpu);
    QCoro::Task<void> launchAndWait(std::shared_ptr<LaunchAttempt> attempt, bool gpu);
    QCoro::Task<void> startServerProcess(std::shared_ptr<LaunchAttempt> attempt, bool gpu);
    enum class Readiness { healthy, died, tooSlow };
    QCoro::Task<Readiness> waitUntilReady(std::shared_ptr<LaunchAttempt> attempt);
    QCoro::Task<bool> probeOwnServer();
    void stopServerProcess();
    void onServerExited(LocalServerProcess *process);
    void onIdleTimeout();
    void endRequest();

    QCoro::Task<void> runWarmUp(std::shared_ptr<WarmUp> warmUp);

    QCoro::Task<void> installRuntime(std::shared_ptr<InstallRun> run);
    QCoro::Task<void> downloadModel(std::shared_ptr<InstallRun> run);
    QCoro::Task<QString> runProcess(std::shared_ptr<InstallRun> run, const QString &program,
                                    const QStringList &arguments);
    // When the run was cancelled (cancel, delete, a newer install), ends it as a cancellation
    // and returns true; any failure of a run nobody cancelled is reported as a failure.
    bool handleInstallCancellation(const std::shared_ptr<InstallRun> &run);
    void writeReadyRecord() const;
    static void abortInstallWork(std::shared_ptr<InstallRun> run);

    const Variant m_variant;
    const OfflineEngineConfig m_config;
    OfflineEngineGroup *const m_group;
    std::shared_ptr<bool> m_alive;

    Status m_status = Status::notInstalled();
    qint64 m_diskUsageBytes = 0;
    std::optional<DownloadProgress> m_downloadProgress;
    QString m_installLog;

    // The server of the current launch.
    QPointer<LocalServerProcess> m_serverProcess;
    std::optional<int> m_port;
    std::optional<QString> m_serverAPIKey;
    QString m_lastServerLog;
    std::shared_ptr<LaunchAttempt> m_launch;
    // Callers waiting for a launch (woken when it settles or a warm-up is cancelled).
    CoroutineWakeUps m_launchWakeUps{this};
    QTimer *m_idleTimer = nullptr;
    int m_requestsInFlight = 0;
    std::shared_ptr<WarmUp> m_warmUp;

    // The install.
    std::shared_ptr<InstallRun> m_install;
    bool m_installRunning = false;
    std::exception_ptr m_lastInstallError;
};

} // namespace velarix
