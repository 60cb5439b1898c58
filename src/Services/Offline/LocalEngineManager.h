#pragma once

#include "Services/Offline/LocalEngineDownloadProgress.h"
#include "Services/Offline/LocalEngineStatus.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace velarix {

// What remains of an earlier offline engine: its install status read from its folder and its
// stop. Nothing starts its process any more; its folders are deleted at launch.
class LocalEngineManager final : public QObject {
    Q_OBJECT
public:
    using Status = LocalEngineStatus;
    using DownloadProgress = LocalEngineDownloadProgress;

    enum class Variant { standard, large };

    LocalEngineManager(Variant variant, QString dataDirectory);
    ~LocalEngineManager() override;

    // The earlier engine's two shared instances (in the shared OfflineEngineGroup).
    static LocalEngineManager &standard();
    static LocalEngineManager &large();

    static QString rawValue(Variant variant);
    static QString folderName(Variant variant);
    static int requiredRevision(Variant variant);

    Variant variant() const { return m_variant; }
    const Status &status() const { return m_status; }
    qint64 diskUsageBytes() const { return m_diskUsageBytes; }
    const std::optional<DownloadProgress> &downloadProgress() const { return m_downloadProgress; }
    const QString &installLog() const { return m_installLog; }

    void refreshStatus();
    // Drops the idle timer and, if its process runs, asks it to unload and terminates it.
    void stop();

private:
    Variant m_variant;
    QString m_dataDirectory;
    Status m_status = Status::notInstalled();
    qint64 m_diskUsageBytes = 0;
    std::optional<DownloadProgress> m_downloadProgress;
    QString m_installLog;
    QProcess *m_process = nullptr;
    QTimer *m_idleTimer = nullptr;
};

} // namespace velarix
