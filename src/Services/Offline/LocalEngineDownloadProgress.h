#pragma once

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

// "45s", "5m 3s", "2h 2m"; a negative count is taken as 0.
QString formatDuration(qint64 seconds);

} // namespace velarix
