/*
 * Keeps a download's byte count and the time data last arrived, and turns them into progress
 * figures on demand. received() only ever raises the count and moves the last-data time forward.
 * at() derives the rate, remaining time and idle time from those two fields and the start time,
 * without changing anything.
 */
#include "Services/Offline/DownloadFigures.h"

#include <algorithm>

namespace velarix {

DownloadFigures::DownloadFigures(qint64 totalBytes, std::chrono::milliseconds startedAt)
    : m_total(totalBytes)
    , m_startedAt(startedAt)
    , m_lastDataAt(startedAt)
{
}

void DownloadFigures::received(qint64 written, std::chrono::milliseconds at)
{
    // Only a larger count is new data, so a repeated report does not reset the idle time; max
    // keeps the time from moving back when reports come out of order.
    if (written > m_written)
        m_lastDataAt = std::max(at, m_lastDataAt);
    m_written = std::max(written, m_written);
}

LocalEngineDownloadProgress DownloadFigures::at(std::chrono::milliseconds now) const
{
    using std::chrono::milliseconds;
    const milliseconds sinceStart = std::max(now - m_startedAt, milliseconds(0));
    const milliseconds idle = std::max(now - m_lastDataAt, milliseconds(0));
    LocalEngineDownloadProgress progress;
    progress.downloadedBytes = m_written;
    progress.totalBytes = m_total;
    progress.remainingBytes = std::max<qint64>(m_total - m_written, 0);
    // At least one second, so the mean below never divides by zero: 500000 bytes after 300 ms read
    // as 500000 bytes per second.
    progress.elapsedSeconds = std::max(1, int(std::chrono::duration_cast<std::chrono::seconds>(sinceStart).count()));
    progress.idleSeconds = int(std::chrono::duration_cast<std::chrono::seconds>(idle).count());
    const qint64 mean = m_written / progress.elapsedSeconds;
    if (idle < kStalledAfter) {
        progress.bytesPerSecond = mean;
        if (mean >= 1)
            progress.etaSeconds = int(double(*progress.remainingBytes) / double(mean));
        return progress;
    }
    // Stalled: no remaining time, and a rate that reaches 0 kSpeedFallsFor later.
    const double left = 1.0 - double((idle - kStalledAfter).count()) / double(milliseconds(kSpeedFallsFor).count());
    progress.bytesPerSecond = qint64(double(mean) * std::clamp(left, 0.0, 1.0));
    return progress;
}

} // namespace velarix
