#pragma once

#include "Models/AIProvider.h"
#include "Services/Offline/OfflineEngineConfig.h"
#include "Services/Offline/OfflineEngineVariant.h"

#include <memory>

namespace velarix {

class LocalEngineManager;
class SmartOfflineEngineManager;

// The three offline engines (and the two instances of the earlier engine) that share one
// data folder and of which at most one server runs. The application has one shared group;
// tests build their own.
class OfflineEngineGroup final {
public:
    explicit OfflineEngineGroup(OfflineEngineConfig config = {});
    ~OfflineEngineGroup();
    OfflineEngineGroup(const OfflineEngineGroup &) = delete;
    OfflineEngineGroup &operator=(const OfflineEngineGroup &) = delete;

    // The application's group, created on first use (on the main thread) and kept until the
    // process ends. Its creation makes each engine search for stray servers of its own and
    // registers the engine stopper with the settings; the application stops the engines as
    // one step of quitting.
    static OfflineEngineGroup &shared();
    static bool sharedExists();

    SmartOfflineEngineManager &engine(OfflineEngineVariant variant);
    SmartOfflineEngineManager &smart() { return engine(OfflineEngineVariant::hyMT2_7b); }
    SmartOfflineEngineManager &balanced() { return engine(OfflineEngineVariant::euroLLM_9b); }
    SmartOfflineEngineManager &fast() { return engine(OfflineEngineVariant::lmt60_4b); }
    // nullptr for providers without an engine.
    SmartOfflineEngineManager *engineForProvider(AIProvider provider);

    LocalEngineManager &legacyStandard();
    LocalEngineManager &legacyLarge();

    // Cancels each engine's warm-up and stops its server (smart, balanced, fast).
    void stopAll();
    // The same, sparing `keep` (nullptr: all).
    void stopOthers(const SmartOfflineEngineManager *keep);
    // Stops the earlier engine's two instances.
    void stopLegacyEngines();
    // Waits, for at most the kill grace, until the servers sent SIGTERM have ended. Used as
    // Velarix quits: its event loop is over, and without the wait the parent-death SIGKILL
    // would end the servers before they could shut down.
    void waitForStoppedServers();
    // Deletes the folders of earlier engines under the data folder.
    void removeLegacyModelFolders() const;

    const OfflineEngineConfig &config() const { return m_config; }
    QString dataDirectory() const;

private:
    OfflineEngineConfig m_config;
    std::unique_ptr<SmartOfflineEngineManager> m_engines[3];
    std::unique_ptr<LocalEngineManager> m_legacy[2];
};

// The launch-time steps: delete earlier engines' folders (before the shared engines exist),
// then stop every engine (creating the shared engines) and the earlier engine's instances.
void removeLegacyModelFolders();
void removeLegacyModelFolders(const QString &dataDirectory);
void stopAllSmartOfflineEngines();
// On a provider change: stops every engine but the one kept (nullptr: all).
void stopOtherSmartOfflineEngines(const SmartOfflineEngineManager *keep);

// The folder names of earlier engines that the launch deletes, in order.
QStringList legacyModelFolderNames();

} // namespace velarix
