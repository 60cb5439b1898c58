#pragma once

// The records of a launch, a warm-up and an install of SmartOfflineEngineManager.
#include "Services/Offline/QwenModelDownload.h"
#include "Services/Offline/SmartOfflineEngineManager.h"

#include <QPointer>
#include <QProcess>
#include <exception>

namespace velarix {

// One launch of the server, shared by every caller that waits for it.
struct SmartOfflineEngineManager::LaunchAttempt {
    bool settled = false;
    // A stop interrupted it: it must not touch the engine's server fields any more.
    bool aborted = false;
    std::exception_ptr error;
    int waiters = 0;
};

struct SmartOfflineEngineManager::WarmUp {
    bool cancelled = false;
};

struct SmartOfflineEngineManager::InstallRun {
    bool cancelled = false;
    bool cancelLogged = false;
    QPointer<QProcess> process;
    QPointer<QwenModelDownload> download;
};

} // namespace velarix
