#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace velarix {

// The figures of a running model download.
struct LocalEngineDownloadProgress final {
    qint64 downloadedBytes = 0;
    std::optional<qint64> totalBytes;
    qint64 bytesPerSecond = 0;
    std::optional<qint64> remainingBytes; // never below 0
    std::optional<int> etaSeconds;        // none while the rate is below 1 byte per second
    int elapsedSeconds = 0;
    int idleSeconds = 0;

    // 0...100 (truncated); none without a total of at least 1 byte.
    std::optional<int> percent() const;

    bool operator==(const LocalEngineDownloadProgress &) const = default;
};

// A short duration in the given language: in English "45s", "5m 3s", "2h 2m" (seconds below a
// minute, minutes and seconds below an hour, then hours and whole minutes); in Russian
// "5 мин 3 с", in German "5 Min. 3 Sek."... A negative count is taken as 0.
QString formatDuration(qint64 seconds, AppLanguage language);
// The same in the interface language.
QString formatDuration(qint64 seconds);

// A byte count as a file size in the interface language, in megabytes below 1 GB and
// gigabytes from there (1000-based; "4.62 GB", "950.0 MB"). A negative count is taken as 0.
QString formatFileSize(qint64 bytes);

} // namespace velarix
