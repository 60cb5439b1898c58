#pragma once

#include "Models/AIProvider.h"
#include "Services/Offline/ProcessSignals.h"

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

namespace velarix {

// Timings and limits of the local server and the install; tests inject short ones.
struct OfflineEngineTimings final {
    std::chrono::milliseconds healthProbeTimeout{1000};
    std::chrono::milliseconds readinessPause{250};
    int readinessAttempts = 480;
    std::chrono::milliseconds idleUnload{600'000};
    // SIGTERM first; SIGKILL after this when the process still runs.
    std::chrono::milliseconds killGrace{2000};
    // The longest wait for more bytes of the model, and the longest whole transfer.
    std::chrono::milliseconds downloadStallTimeout{120'000};
    std::chrono::milliseconds downloadResourceTimeout{86'400'000};
    // The longest time the download figures go without a refresh while the model downloads
    // (no data arriving included).
    std::chrono::milliseconds downloadFiguresRefresh{1000};
};

// What an offline engine needs from outside; every field has a default for the shipped app.
struct OfflineEngineConfig final {
    // The data folder; empty: what `dataDirectoryLookup` gives, by default appSupportDirectory().
    // Without a data folder the engines have no paths (never the working folder): installs and
    // launches fail with the data-folder error.
    QString dataDirectory;
    std::function<QString()> dataDirectoryLookup;
    // The server archive; empty: VELARIX_LLAMA_ARCHIVE, then the installed share folder, then
    // the source tree (see ServerArchive.h).
    QString archivePath;
    // The model hub; empty: modelHubBaseUrl().
    QUrl modelHubBase;
    OfflineEngineTimings timings;
    // The provider selected in the settings (a finished install warms up only that engine);
    // empty: the shared settings.
    std::function<std::optional<AIProvider>()> selectedProvider;
    // How signals reach the servers and whose processes count as ours.
    ProcessSeams processes;
    // A monotonic clock for the download figures; empty: the system's steady clock.
    std::function<std::chrono::milliseconds()> clock;
};

} // namespace velarix
