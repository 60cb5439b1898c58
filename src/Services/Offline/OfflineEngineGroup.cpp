/*
 * Owns the offline engines and the two legacy manager instances, all built from one config, and
 * stops them together. One group is created lazily as a process-wide singleton. Creating it queues
 * a stray-server cleanup for each engine and registers a stopper with the settings, which stops
 * every engine except the one for the kept provider. The file also deletes the folders of earlier
 * engines from the data folder.
 */
#include "Services/Offline/OfflineEngineGroup.h"

#include "Models/AppSettings.h"
#include "Models/AppSupportDirectory.h"
#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/LocalEngineManager.h"
#include "Services/Offline/OfflineLog.h"
#include "Services/Offline/SmartOfflineEngineManager.h"

#include <QDir>
#include <QPointer>

namespace velarix {

namespace {

// Set once by shared(); never reset or deleted.
OfflineEngineGroup *sharedGroup = nullptr;

} // namespace

QStringList legacyModelFolderNames()
{
    return {QStringLiteral("qwen"),         QStringLiteral("qwen-lite"),     QStringLiteral("lmt60-17b"),
            QStringLiteral("eurollm-17b"),  QStringLiteral("hymt2-18b"),     QStringLiteral("marco-mt-14b"),
            QStringLiteral("madlad-400-3b"), QStringLiteral("madlad-7b"),    QStringLiteral("nllb")};
}

OfflineEngineGroup::OfflineEngineGroup(OfflineEngineConfig config)
    : m_config(std::move(config))
{
    for (const auto variant : allOfflineEngineVariants)
        m_engines[int(variant)] = std::make_unique<SmartOfflineEngineManager>(variant, m_config, this);
    // The legacy managers receive the data folder once, at construction.
    m_legacy[0] = std::make_unique<LocalEngineManager>(LocalEngineManager::Variant::standard, dataDirectory());
    m_legacy[1] = std::make_unique<LocalEngineManager>(LocalEngineManager::Variant::large, dataDirectory());
}

OfflineEngineGroup::~OfflineEngineGroup()
{
    // Stops without waiting for the servers to end.
    for (auto &engine : m_engines) {
        engine->cancelWarmUp();
        engine->stopServer();
    }
}

OfflineEngineGroup &OfflineEngineGroup::shared()
{
    if (!sharedGroup) {
        // Kept until the process ends, never destroyed.
        sharedGroup = new OfflineEngineGroup();
        OfflineEngineGroup *group = sharedGroup;
        for (const auto variant : allOfflineEngineVariants) {
            QPointer<SmartOfflineEngineManager> engine = &group->engine(variant);
            // Stray servers of this engine left by an earlier run.
            QMetaObject::invokeMethod(
                engine, [engine] {
                    if (engine)
                        engine->cleanUpOrphanedServers();
                },
                Qt::QueuedConnection);
        }
        AppSettings::setOfflineEngineStopper([](std::optional<AIProvider> keep) {
            OfflineEngineGroup &group = OfflineEngineGroup::shared();
            // An empty keep, or a provider without an engine, gives nullptr, and every engine is
            // stopped.
            group.stopOthers(keep ? group.engineForProvider(*keep) : nullptr);
        });
    }
    return *sharedGroup;
}

bool OfflineEngineGroup::sharedExists()
{
    return sharedGroup != nullptr;
}

QString OfflineEngineGroup::dataDirectory() const
{
    return offlineDataDirectory(m_config);
}

SmartOfflineEngineManager &OfflineEngineGroup::engine(OfflineEngineVariant variant)
{
    return *m_engines[int(variant)];
}

SmartOfflineEngineManager *OfflineEngineGroup::engineForProvider(AIProvider provider)
{
    const std::optional<OfflineEngineVariant> variant = offlineEngineVariant(provider);
    // Providers with no offline variant give nullptr.
    return variant ? &engine(*variant) : nullptr;
}

LocalEngineManager &OfflineEngineGroup::legacyStandard()
{
    return *m_legacy[0];
}

LocalEngineManager &OfflineEngineGroup::legacyLarge()
{
    return *m_legacy[1];
}

void OfflineEngineGroup::stopAll()
{
    stopOthers(nullptr);
}

void OfflineEngineGroup::stopOthers(const SmartOfflineEngineManager *keep)
{
    for (auto &engine : m_engines) {
        if (engine.get() == keep)
            continue;
        engine->cancelWarmUp();
        engine->stopServer();
    }
}

void OfflineEngineGroup::stopLegacyEngines()
{
    m_legacy[0]->stop();
    m_legacy[1]->stop();
}

void OfflineEngineGroup::waitForStoppedServers()
{
    // One deadline is shared by all engines, so the whole wait lasts at most one kill grace, not
    // one per engine.
    const QDeadlineTimer deadline(m_config.timings.killGrace);
    for (auto &engine : m_engines)
        engine->waitForStoppedServers(deadline);
}

void OfflineEngineGroup::removeLegacyModelFolders() const
{
    velarix::removeLegacyModelFolders(dataDirectory());
}

void removeLegacyModelFolders(const QString &dataDirectory)
{
    // Without a data folder nothing is deleted, so no path is resolved against the working folder.
    if (dataDirectory.isEmpty())
        return;
    for (const QString &name : legacyModelFolderNames()) {
        // A failed deletion is only logged; the next name follows.
        if (!removePath(QDir(dataDirectory).filePath(name)))
            qCWarning(lcOffline) << "could not delete the earlier engine folder" << name;
    }
}

void removeLegacyModelFolders()
{
    // Uses appSupportDirectory() directly instead of a group, so it can run before the shared
    // group exists.
    removeLegacyModelFolders(appSupportDirectory());
}

void stopAllSmartOfflineEngines()
{
    OfflineEngineGroup &group = OfflineEngineGroup::shared();
    // Stops the offline engines first, then the two legacy instances.
    group.stopAll();
    group.stopLegacyEngines();
}

void stopOtherSmartOfflineEngines(const SmartOfflineEngineManager *keep)
{
    OfflineEngineGroup::shared().stopOthers(keep);
}

} // namespace velarix
