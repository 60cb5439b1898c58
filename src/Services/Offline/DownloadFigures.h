#pragma once

#include "Services/Offline/LocalEngineDownloadProgress.h"

#include <QtGlobal>
#include <chrono>

namespace velarix {

// The figures of one model download at any moment, from the bytes that arrived and when. The
// install reads them for every chunk and, while no data arrives, at least once a second, so
// the elapsed time keeps counting and a stalled download reads as stalled instead of showing
// its last speed and remaining time. Times are a monotonic clock's, given by the caller.
//
// While data arrives the rate is the mean since the start (whole seconds, at least 1) and the
// remaining time follows from it. Once no data has arrived for kStalledAfter, the remaining
// time is no longer shown and the rate falls evenly to 0 over kSpeedFallsFor; idleSeconds
// counts the whole seconds since the last data.
class DownloadFigures final {
public:
    static constexpr std::chrono::seconds kStalledAfter{2};
    static constexpr std::chrono::seconds kSpeedFallsFor{8};

    // `totalBytes`: what the whole download holds; `startedAt`: when it started.
    DownloadFigures(qint64 totalBytes, std::chrono::milliseconds startedAt);

    // `written` bytes are in at `at` (a count that does not grow is no new data).
    void received(qint64 written, std::chrono::milliseconds at);

    LocalEngineDownloadProgress at(std::chrono::milliseconds now) const;

private:
    qint64 m_total;
    std::chrono::milliseconds m_startedAt;
    std::chrono::milliseconds m_lastDataAt;
    qint64 m_written = 0;
};

} // namespace velarix
