#include "Services/Offline/LocalEngineDownloadProgress.h"

#include <algorithm>

namespace velarix {

std::optional<int> LocalEngineDownloadProgress::percent() const
{
    if (!totalBytes || *totalBytes < 1)
        return std::nullopt;
    const double value = double(downloadedBytes) / double(*totalBytes) * 100.0;
    return std::clamp(static_cast<int>(std::clamp(value, -1.0, 101.0)), 0, 100);
}

QString formatDuration(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    if (s < 60)
        return QStringLiteral("%1s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
}

} // namespace velarix
