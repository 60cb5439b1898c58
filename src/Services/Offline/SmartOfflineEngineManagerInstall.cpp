// The install, cancel and delete of an offline engine.
#include "Services/Offline/SmartOfflineEngineManager.h"

#include "Models/AppSettings.h"
#include "Models/AppSupportDirectory.h"
#include "Models/Localization.h"
#include "Services/Offline/DownloadFigures.h"
#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineLog.h"
#include "Services/Offline/QwenModelDownload.h"
#include "Services/Offline/ServerArchive.h"
#include "Services/Offline/SmartOfflineEngineManagerRuns.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace velarix {

namespace {

// Absolute path, so the unpack never depends on the search path of the environment.
constexpr const char *kTarExecutable = "/usr/bin/tar";
// Status fraction shown while the runtime is unpacked, before the model download starts.
constexpr double kUnpackFraction = 0.04;
// The download maps its bytes onto this range: fraction = 0.1 + 0.85 × written / total, capped at
// kDownloadMaxFraction.
constexpr double kDownloadStartFraction = 0.1;
constexpr double kDownloadSpanFraction = 0.85;
// Upper bound for the download's share, leaving the last part of the bar for the step after the
// download.
constexpr double kDownloadMaxFraction = 0.95;

// Format shared by every failure to create a folder; %1 is the path and %2 the system's reason.
constexpr const char *kFolderNotCreated = "The folder %1$@ could not be created: %2$@";

// A file-system failure in the interface language: `englishFormat` takes the path ("%1$@")
// and the system's reason ("%2$@"), so the user can tell a full disk from a lack of rights.
OfflineEngineError fileSystemError(const char *englishFormat, const QString &path, const QString &reason,
                                   int code = 0)
{
    return OfflineEngineError(QString::fromLatin1(OfflineEngineError::kFileSystemDomain), code,
                              localizedFormat(QString::fromUtf8(englishFormat), {path, reason.trimmed()}));
}

// Carries the std::error_code's value into the error's code and its message into the reason.
OfflineEngineError fileSystemError(const char *englishFormat, const QString &path, const std::error_code &error)
{
    return fileSystemError(englishFormat, path, QString::fromLocal8Bit(error.message()), error.value());
}

// Encodes with Qt's file-name encoding, so std::filesystem sees the same bytes as QFile for
// non-ASCII paths.
std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Creates every missing parent too; an existing folder is no error.
void makeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(nativePath(path), error);
    if (error)
        throw fileSystemError(kFolderNotCreated, path, error);
}

// Megabytes or gigabytes, 1000-based, as a file size is shown.
QString formatByteCount(qint64 bytes)
{
    // English locale with fixed decimals: 1,500,000,000 bytes gives "1.50 GB", and 420,000,000
    // gives "420.0 MB".
    const QLocale locale(QLocale::English);
    if (bytes >= 1'000'000'000LL)
        return locale.toString(double(bytes) / 1e9, 'f', 2) + QStringLiteral(" GB");
    return locale.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

// Output that is not valid UTF-8 is dropped entirely rather than shown garbled, so the log then
// gets nothing from it.
QString decodeUtf8OrEmpty(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

// The returned task is not awaited; install() runs until its first suspension and then continues
// on its own.
void SmartOfflineEngineManager::startOfflineInstall()
{
    if (m_status.isInstalling())
        return;
    install();
}

// Starts a fresh install unless one already shows as installing. An older run still unwinding is
// marked cancelled and silent, so only the new run reports. Every step's failure is collected as
// one exception_ptr and turned into a failed or cancelled status after the try block, so the
// coroutine itself never throws.
QCoro::Task<void> SmartOfflineEngineManager::install()
{
    if (m_status.isInstalling())
        co_return;
    // Copied before any co_await: when the flag turns false, nothing of the engine is touched
    // after resuming.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_install) {
        // An earlier install still unwinding: it no longer owns the folder or the status.
        m_install->cancelled = true;
        m_install->cancelLogged = true;
        abortInstallWork(m_install);
    }
    // The run object is the identity of this install. Later checks against m_install tell whether
    // it still owns the folder and status.
    auto run = std::make_shared<InstallRun>();
    m_install = run;
    m_installRunning = true;

    // An install replaces files the server may be using, so any running server is stopped first.
    stopServer();
    m_installLog.clear();
    m_lastInstallError = nullptr;
    Q_EMIT installLogChanged();
    setDownloadProgress(std::nullopt);
    setStatus(Status::installing(localizedFormat(QStringLiteral("Unpacking llama.cpp…")), kUnpackFraction));

    std::exception_ptr failure;
    try {
        // Without a data folder every path is empty, so the install fails before touching the
        // disk.
        if (dataDirectory().isEmpty())
            throw AppSupportDirectoryError(QString());
        makeFolder(variantFolder());
        co_await installRuntime(run);
        makeFolder(modelFolder());
        // A model the server refused is fetched again, whatever its size.
        const bool rejected = QFileInfo::exists(modelRejectedRecordPath());
        // Only a file of exactly the expected size that the server never refused is reused.
        // Anything else is deleted together with the ready record, so no stale READY can outlive a
        // replaced model.
        if (!rejected && fileSize(modelFilePath()) == expectedModelBytes(m_variant)) {
            appendInstallLog(QStringLiteral("Reusing ") + modelFileName(m_variant));
        } else {
            if (rejected)
                appendInstallLog(QStringLiteral("The server could not load ") + modelFileName(m_variant) +
                                 QStringLiteral("; downloading it again"));
            removePath(readyRecordPath());
            removePath(modelFilePath());
            removePath(modelRejectedRecordPath());
            co_await downloadModel(run);
        }
        // A cancel that landed after the last awaited step still prevents the ready record from
        // being written.
        if (run->cancelled)
            throw OfflineOperationCancelled();
        writeReadyRecord();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;

    if (failure) {
        run->download = nullptr;
        // A cancelled run is handled as a cancellation and logs no failure. Only an uncancelled
        // run records its error, logs "FAILED:" and shows the summarized text.
        if (!handleInstallCancellation(run)) {
            const QString description = offlineErrorDescription(failure);
            m_lastInstallError = failure;
            setDownloadProgress(std::nullopt);
            appendInstallLog(QStringLiteral("FAILED: ") + description);
            setStatus(Status::failed(summarizeErrorText(description)));
        }
    } else {
        setDownloadProgress(std::nullopt);
        // Re-reads disk usage from the files, then forces the ready status whatever refreshStatus
        // derived.
        refreshStatus();
        setStatus(Status::ready());
        // The configured selector, when set, replaces the app settings. The server is warmed up
        // only if this engine's provider is the selected one.
        std::optional<AIProvider> selected;
        if (m_config.selectedProvider)
            selected = m_config.selectedProvider();
        else
            selected = AppSettings::shared().provider();
        if (selected == provider(m_variant))
            warmUp();
    }
    // A run superseded by a newer install leaves m_install and the running flag to that newer run.
    if (m_install == run) {
        m_install.reset();
        m_installRunning = false;
    }
    // Emitted on every path that reaches the end, including superseded and failed runs, but not
    // after the engine's alive flag went false.
    Q_EMIT installFinished();
}

void SmartOfflineEngineManager::writeReadyRecord() const
{
    velarix::writeReadyRecord(readyRecordPath(), m_variant);
}

// Unpacks the bundled llama.cpp archive with tar into a temporary folder, checks and marks the
// server executable, then renames the folder into place as "runtime".
QCoro::Task<void> SmartOfflineEngineManager::installRuntime(std::shared_ptr<InstallRun> run)
{
    // An executable already in place is kept; the archive is not unpacked again.
    if (isExecutableFile(serverExecutablePath())) {
        appendInstallLog(QStringLiteral("Reusing llama.cpp b10437"));
        co_return;
    }
    const QString archive = serverArchivePath(m_config.archivePath);
    appendInstallLog(QStringLiteral("Unpacking ") + QFileInfo(archive).fileName() + QStringLiteral("…"));

    // Unpacked beside its destination and moved into place only when complete, so a
    // half-unpacked runtime is never found as "runtime".
    QTemporaryDir unpackFolder(QDir(variantFolder()).filePath(QStringLiteral(".runtime-unpack-XXXXXX")));
    if (!unpackFolder.isValid())
        throw fileSystemError(kFolderNotCreated, variantFolder(), unpackFolder.errorString());
    const QStringList tarArguments = {QStringLiteral("-xzf"), archive, QStringLiteral("-C"), unpackFolder.path()};
    co_await runProcess(run, QString::fromLatin1(kTarExecutable), tarArguments);

    const QString unpackedServer = QDir(unpackFolder.path())
                                       .filePath(QLatin1String(kServerRuntimeFolderName) + QLatin1Char('/') +
                                                 QLatin1String(kServerExecutableName));
    const QFileInfo server(unpackedServer);
    // A symlink is refused as the server even if it points to a file; only a regular file counts
    // as unpacked.
    if (!server.isFile() || server.isSymLink()) {
        throw OfflineEngineError::qwen(OfflineEngineError::runtimeNotUnpacked,
                                       localizedFormat(QStringLiteral("Bundled llama.cpp could not be unpacked.")));
    }
    // rwxr-xr-x: the owner may write, and everyone may read and run the server.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
    QFile serverFile(unpackedServer);
    if (!serverFile.setPermissions(mode)) {
        throw fileSystemError("The permissions of %1$@ could not be set: %2$@", unpackedServer,
                              serverFile.errorString(), int(serverFile.error()));
    }

    const QString runtime = QDir(variantFolder()).filePath(QStringLiteral("runtime"));
    // Removed first, because renaming onto an existing non-empty folder would fail.
    removePath(runtime);
    std::error_code moved;
    std::filesystem::rename(nativePath(unpackFolder.path()), nativePath(runtime), moved);
    if (moved)
        throw fileSystemError("The llama.cpp runtime could not be moved to %1$@: %2$@", runtime, moved);
    // The folder now lives on as "runtime", so the temporary directory must not delete it when it
    // goes out of scope.
    unpackFolder.setAutoRemove(false);
    appendInstallLog(QStringLiteral("llama.cpp ready at ") + serverExecutablePath());
}

// Runs one child process with merged output and returns that output. Cancellation, a failed start,
// a non-zero exit and a crash each throw. The process is parked in run->process so
// abortInstallWork can terminate it.
QCoro::Task<QString> SmartOfflineEngineManager::runProcess(std::shared_ptr<InstallRun> run, const QString &program,
                                                           const QStringList &arguments)
{
    if (run->cancelled)
        throw OfflineOperationCancelled();
    const std::shared_ptr<bool> alive = m_alive;
    // Parented to the engine, so the process goes away with it even if this coroutine never
    // resumes.
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setWorkingDirectory(variantFolder());
    // Read as it comes, so a chatty child never stalls on a full pipe.
    auto output = std::make_shared<QByteArray>();
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process, output] { output->append(process->readAllStandardOutput()); });
    run->process = process;
    // Detects the process being deleted while the coroutine is suspended.
    QPointer<QProcess> guard(process);

    const bool started = co_await qCoro(process).start(program, arguments, QIODevice::ReadOnly);
    if (!*alive || !guard)
        throw OfflineOperationCancelled();
    if (!started) {
        const QString reason = process->errorString();
        run->process = nullptr;
        process->deleteLater();
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kProcessDomain), int(process->error()),
                                 reason);
    }
    // A child that already ended by the time start returned is not awaited again.
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process, &QProcess::finished);
    if (!*alive || !guard)
        throw OfflineOperationCancelled();
    // Collects output that arrived after the last readyRead.
    output->append(process->readAllStandardOutput());
    const bool normalExit = process->exitStatus() == QProcess::NormalExit;
    // A crash has no meaningful exit code and is counted as code 1, so it fails like an error
    // exit.
    const int code = normalExit ? process->exitCode() : 1;
    run->process = nullptr;
    process->deleteLater();

    const QString text = decodeUtf8OrEmpty(*output);
    appendInstallLog(text);
    // A termination by abortInstallWork ends as a cancellation, not as an error built from the
    // exit code.
    if (run->cancelled)
        throw OfflineOperationCancelled();
    if (code != 0)
        throw OfflineEngineError::qwen(code, text.isEmpty() ? localizedFormat(QStringLiteral("Install failed.")) : text);
    co_return text;
}

// Streams the model into "<model file>.partial". It accepts the file only at the exact expected
// size and then renames it to the model path, so a partial file is never taken for the model.
QCoro::Task<void> SmartOfflineEngineManager::downloadModel(std::shared_ptr<InstallRun> run)
{
    const std::shared_ptr<bool> alive = m_alive;
    setStatus(Status::installing(downloadStatusText(m_variant), kDownloadStartFraction));
    const QUrl url =
        downloadURL(m_variant, m_config.modelHubBase.isValid() ? m_config.modelHubBase : modelHubBaseUrl());
    appendInstallLog(QStringLiteral("Downloading ") + url.toString());
    const QString partial = modelFilePath() + QStringLiteral(".partial");
    removePath(partial);

    // Given the exact size plus the stall and resource timeouts from the configured timings;
    // parented to the engine.
    auto *download = new QwenModelDownload(partial, expectedModelBytes(m_variant), m_config.timings.downloadStallTimeout,
                                           m_config.timings.downloadResourceTimeout, this);
    // Progress counts against the model's exact size, not the length the server announces:
    // an answer of another length is no model and fails the size check below. The figures
    // are published for every report of the download and, while it reports nothing (no data
    // arrives), again after each refresh interval.
    auto figures = std::make_shared<DownloadFigures>(expectedModelBytes(m_variant), now());
    // Child of the download, so it is deleted along with the download object.
    auto *refresh = new QTimer(download);
    refresh->setSingleShot(true);
    refresh->setInterval(m_config.timings.downloadFiguresRefresh);
    auto publish = [this, run, figures, refresh] {
        // Reports from a superseded, cancelled or finished run are dropped, which also stops the
        // refresh loop from re-arming.
        if (m_install != run || run->cancelled || !run->download)
            return;
        publishDownloadProgress(figures->at(now()));
        // Each publication re-arms the single-shot timer, so figures refresh after every interval
        // without data.
        refresh->start();
    };
    connect(download, &QwenModelDownload::progress, this, [this, figures, publish](qint64 written) {
        figures->received(written, now());
        publish();
    });
    connect(refresh, &QTimer::timeout, this, publish);
    run->download = download;
    refresh->start();
    QPointer<QwenModelDownload> guard(download);
    // On any failure the timer is stopped, the download object is released and the partial file
    // deleted, then the error propagates unchanged.
    try {
        co_await download->start(url);
    } catch (...) {
        if (guard) {
            refresh->stop();
            guard->deleteLater();
        }
        if (*alive)
            removePath(partial);
        throw;
    }
    if (!*alive)
        throw OfflineOperationCancelled();
    run->download = nullptr;
    if (guard) {
        refresh->stop();
        guard->deleteLater();
    }
    if (run->cancelled)
        throw OfflineOperationCancelled();

    // A missing partial file reads as a size that cannot match, so it also ends in the mismatch
    // error.
    const qint64 size = fileSize(partial);
    const qint64 expected = expectedModelBytes(m_variant);
    if (size != expected) {
        removePath(partial);
        appendInstallLog(QStringLiteral("%1 download size mismatch: expected %2, got %3.")
                             .arg(engineName(m_variant))
                             .arg(expected)
                             .arg(size));
        throw OfflineEngineError::qwen(OfflineEngineError::modelSizeMismatch,
                                       modelSizeMismatchText(m_variant, size));
    }
    // The old model is removed first because QFile::rename does not overwrite an existing file.
    removePath(modelFilePath());
    QFile downloaded(partial);
    if (!downloaded.rename(modelFilePath())) {
        throw fileSystemError("The model could not be moved to %1$@: %2$@", modelFilePath(), downloaded.errorString(),
                              int(downloaded.error()));
    }
    appendInstallLog(QStringLiteral("Downloaded ") + formatByteCount(size));
}

void SmartOfflineEngineManager::publishDownloadProgress(qint64 written, qint64 expected, qint64 bytesPerSecond,
                                                        int elapsed)
{
    // A non-positive announced total falls back to the exact model size. remaining is clamped at
    // zero when more than the total arrived.
    const qint64 total = expected > 0 ? expected : expectedModelBytes(m_variant);
    const qint64 remaining = std::max<qint64>(total - written, 0);
    DownloadProgress progress;
    progress.downloadedBytes = written;
    progress.totalBytes = total;
    progress.bytesPerSecond = bytesPerSecond;
    progress.remainingBytes = remaining;
    // No ETA below one byte per second. For example, 600,000,000 bytes left at 20,000,000 bytes/s
    // gives 30 seconds.
    if (bytesPerSecond >= 1)
        progress.etaSeconds = int(double(remaining) / double(bytesPerSecond));
    progress.elapsedSeconds = elapsed;
    progress.idleSeconds = 0;
    publishDownloadProgress(progress);
}

// Half of the total written gives 0.1 + 0.85 × 0.5 = 0.525. The full total gives 0.95, and more
// than the total is capped at 0.95.
void SmartOfflineEngineManager::publishDownloadProgress(const DownloadProgress &progress)
{
    setDownloadProgress(progress);
    const qint64 total = progress.totalBytes.value_or(0) > 0 ? *progress.totalBytes : expectedModelBytes(m_variant);
    double fraction = kDownloadStartFraction + kDownloadSpanFraction * double(progress.downloadedBytes) / double(total);
    // Zero written against a zero total is 0/0; the bar then shows the maximum instead of NaN.
    if (std::isnan(fraction))
        fraction = kDownloadMaxFraction;
    setStatus(Status::installing(downloadStatusText(m_variant), std::min(fraction, kDownloadMaxFraction)));
}

bool SmartOfflineEngineManager::handleInstallCancellation(const std::shared_ptr<InstallRun> &run)
{
    // Only a cancel, a delete or a newer install cancels an install; each marks the run where
    // it happens. A transfer error never counts as one, whatever it is called: Qt reports a
    // reply aborted for any reason (a stall included) as "operation cancelled".
    if (!run->cancelled)
        return false;
    if (m_install != run) {
        // A newer install owns the folder and the status now.
        return true;
    }
    // Only the owning run reaches this point: it deletes the folder and resets status, disk usage
    // and progress.
    removePath(variantFolder());
    setDiskUsageBytes(0);
    setDownloadProgress(std::nullopt);
    setStatus(Status::notInstalled());
    if (!run->cancelLogged)
        appendInstallLog(QStringLiteral("Install cancelled."));
    // Reset after use; cancelInstall sets it so the cancellation line is logged only once.
    run->cancelLogged = false;
    return true;
}

// Taken by value, so the flags can be cleared safely even if the install drops m_install during
// the calls.
void SmartOfflineEngineManager::abortInstallWork(std::shared_ptr<InstallRun> run)
{
    // `run` is a copy: aborting may let the install unwind at once and drop m_install.
    if (run->download)
        run->download->cancel();
    if (run->process)
        run->process->terminate();
    run->process = nullptr;
    run->download = nullptr;
}

// Does nothing unless the status shows installing. It clears the folder and status at once instead
// of waiting for the run to unwind, and logs the cancellation itself.
void SmartOfflineEngineManager::cancelInstall()
{
    if (!m_status.isInstalling())
        return;
    if (m_install) {
        m_install->cancelled = true;
        m_install->cancelLogged = true;
        abortInstallWork(m_install);
    }
    setDownloadProgress(std::nullopt);
    stopServer();
    removePath(variantFolder());
    setDiskUsageBytes(0);
    appendInstallLog(QStringLiteral("Install cancelled."));
    setStatus(Status::notInstalled());
}

// cancelLogged is left unset, so a run still unwinding logs "Install cancelled." when it reaches
// handleInstallCancellation.
void SmartOfflineEngineManager::uninstall()
{
    if (m_install) {
        m_install->cancelled = true;
        abortInstallWork(m_install);
    }
    stopServer();
    removePath(variantFolder());
    setDiskUsageBytes(0);
    setDownloadProgress(std::nullopt);
    setStatus(Status::notInstalled());
}

} // namespace velarix
