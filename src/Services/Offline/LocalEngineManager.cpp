/*
 * Reads the install state of an earlier offline engine from its folder under the data directory
 * and shuts down its helper process. refreshStatus runs at construction and sets ready or
 * notInstalled from what the folder holds. It leaves a running install alone, and a failure too
 * while the folder is incomplete. stop tears down the idle timer and the process.
 */
#include "Services/Offline/LocalEngineManager.h"

#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/OfflineEngineGroup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace velarix {

namespace {

// The unload request the earlier engine's helper understood on its standard input.
constexpr const char *kUnloadLine = "{\"id\":\"unload\",\"cmd\":\"unload\"}\n";

} // namespace

LocalEngineManager::LocalEngineManager(Variant variant, QString dataDirectory)
    : m_variant(variant)
    , m_dataDirectory(std::move(dataDirectory))
{
    refreshStatus();
}

LocalEngineManager::~LocalEngineManager() = default;

LocalEngineManager &LocalEngineManager::standard()
{
    // The two instances are owned by the shared OfflineEngineGroup; these accessors return
    // references into it.
    return OfflineEngineGroup::shared().legacyStandard();
}

LocalEngineManager &LocalEngineManager::large()
{
    return OfflineEngineGroup::shared().legacyLarge();
}

QString LocalEngineManager::rawValue(Variant variant)
{
    return variant == Variant::standard ? QStringLiteral("standard") : QStringLiteral("large");
}

QString LocalEngineManager::folderName(Variant variant)
{
    return variant == Variant::standard ? QStringLiteral("nllb") : QStringLiteral("madlad-7b");
}

int LocalEngineManager::requiredRevision(Variant variant)
{
    // The READY file must record exactly this revision; any other value makes the folder
    // incomplete.
    return variant == Variant::standard ? 3 : 2;
}

void LocalEngineManager::refreshStatus()
{
    // Without a data directory there is nothing on disk to inspect.
    if (m_dataDirectory.isEmpty()) {
        m_diskUsageBytes = 0;
        m_status = Status::notInstalled();
        return;
    }
    const QDir folder(QDir(m_dataDirectory).filePath(folderName(m_variant)));
    // Disk usage is measured even for an incomplete folder, so leftover files still report their
    // size.
    m_diskUsageBytes = folderSize(folder.path());
    const bool complete = readReadyEngineRevision(folder.filePath(QStringLiteral("READY"))) ==
                              requiredRevision(m_variant) &&
                          QFileInfo(folder.filePath(QStringLiteral("model"))).exists() &&
                          QFileInfo(folder.filePath(QStringLiteral("python/bin/python3"))).exists();
    if (complete) {
        // A complete folder does not cut short an install that is still reporting progress; a
        // failed status becomes ready.
        if (!m_status.isInstalling())
            m_status = Status::ready();
    } else if (m_status.kind() == Status::Kind::ready || m_status.kind() == Status::Kind::notInstalled) {
        m_status = Status::notInstalled();
    }
}

void LocalEngineManager::stop()
{
    if (m_idleTimer) {
        m_idleTimer->stop();
        m_idleTimer->deleteLater();
        m_idleTimer = nullptr;
    }
    if (m_process) {
        // Cuts every connection from the process to this manager first, so none of its signals
        // reach it during shutdown.
        m_process->disconnect(this);
        if (m_process->state() == QProcess::Running) {
            // The unload request is written before terminate, which asks the process to end
            // without waiting for it.
            m_process->write(kUnloadLine);
            m_process->terminate();
        }
        // The object is deleted on return to the event loop.
        m_process->deleteLater();
        m_process = nullptr;
    }
}

} // namespace velarix
