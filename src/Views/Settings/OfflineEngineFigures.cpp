/*
 * Turns an offline engine's published status and download progress into display values, without
 * any widgets. It yields a title, icon name and tint for each state, the bar's value in 0...1, the
 * localized download figures with their joined accessible text, and the actions and their titles
 * for each state. Each function depends only on its arguments.
 */
#include "Views/Settings/OfflineEngineFigures.h"

#include "Models/Localization.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace velarix {

namespace {
constexpr double kMinimumBarValue = 0.01;
// Idle time is reported once no data has arrived for 10 seconds or more; 9 s shows nothing.
constexpr int kIdleSecondsShown = 10;
} // namespace

OfflineEngineStatusLook offlineEngineStatusLook(const LocalEngineStatus &status)
{
    switch (status.kind()) {
    case LocalEngineStatus::Kind::installing:
        return {L("Installing offline engine…"), QStringLiteral("folder-download"), OfflineEngineTint::accent};
    case LocalEngineStatus::Kind::failed:
        return {L("Offline install failed"), QStringLiteral("dialog-warning"), OfflineEngineTint::orange};
    case LocalEngineStatus::Kind::notInstalled:
        return {L("Offline engine not installed"), QStringLiteral("drive-harddisk"), OfflineEngineTint::secondary};
    case LocalEngineStatus::Kind::ready:
        return {L("Offline engine ready"), QStringLiteral("emblem-ok"), OfflineEngineTint::green};
    }
    // A kind outside the switch gets an empty title and icon name with the secondary tint.
    return {};
}

double installProgressValue(double fraction, const std::optional<LocalEngineDownloadProgress> &download)
{
    if (download) {
        if (const std::optional<int> percent = download->percent())
            return *percent / 100.0;
    }
    // A percent reported by the download wins even at 0, which gives an empty bar. Otherwise the
    // fraction is clamped, so 0 becomes 0.01 and 1.5 becomes 1.0.
    return std::clamp(fraction, kMinimumBarValue, 1.0);
}

DownloadDetails downloadDetails(const LocalEngineDownloadProgress &progress)
{
    DownloadDetails details;
    // With a known total, the line gives the downloaded size out of the total; without one, it
    // gives only the downloaded size.
    if (progress.totalBytes)
        details.downloaded = localizedFormat(QStringLiteral("%@ of %@ downloaded"),
                                             {formatFileSize(progress.downloadedBytes), formatFileSize(*progress.totalBytes)});
    else
        details.downloaded = localizedFormat(QStringLiteral("%@ downloaded"), {formatFileSize(progress.downloadedBytes)});
    if (const std::optional<int> percent = progress.percent())
        details.percent = QString::number(*percent) + QLatin1Char('%');
    // A speed below one byte per second, including 0, shows a dash instead of a rate.
    details.speed = progress.bytesPerSecond < 1 ? QStringLiteral("—")
                                                : formatFileSize(progress.bytesPerSecond) + QStringLiteral("/s");
    if (progress.remainingBytes)
        details.remaining = localizedFormat(QStringLiteral("%@ remaining"), {formatFileSize(*progress.remainingBytes)});
    if (progress.etaSeconds)
        details.eta = localizedFormat(QStringLiteral("About %@ remaining"), {formatDuration(*progress.etaSeconds)});
    details.elapsed = localizedFormat(QStringLiteral("Elapsed: %@"), {formatDuration(progress.elapsedSeconds)});
    if (progress.idleSeconds >= kIdleSecondsShown)
        details.idle = localizedFormat(QStringLiteral("No network data for %@. Waiting to resume…"),
                                       {formatDuration(progress.idleSeconds)});
    return details;
}

QString DownloadDetails::joined() const
{
    // The required figures are always included and the optional ones only when present. The order
    // follows the block's rows: downloaded, percent, speed, remaining, ETA, elapsed, idle.
    QStringList parts{downloaded};
    if (percent)
        parts << *percent;
    parts << speed;
    if (remaining)
        parts << *remaining;
    if (eta)
        parts << *eta;
    parts << elapsed;
    if (idle)
        parts << *idle;
    return parts.join(QStringLiteral(", "));
}

QList<OfflineEngineAction> offlineEngineActions(const LocalEngineStatus &status)
{
    // Failed offers Install again, the same as not-installed.
    switch (status.kind()) {
    case LocalEngineStatus::Kind::ready:
        return {OfflineEngineAction::reinstall, OfflineEngineAction::remove};
    case LocalEngineStatus::Kind::installing:
        return {OfflineEngineAction::cancel};
    case LocalEngineStatus::Kind::notInstalled:
    case LocalEngineStatus::Kind::failed:
        return {OfflineEngineAction::install};
    }
    return {};
}

QString offlineEngineActionTitle(OfflineEngineAction action)
{
    switch (action) {
    case OfflineEngineAction::reinstall:
        return L("Reinstall…");
    case OfflineEngineAction::remove:
        return L("Delete Offline Engine");
    case OfflineEngineAction::cancel:
        return L("Cancel");
    case OfflineEngineAction::install:
        return L("Install Offline Engine…");
    }
    return {};
}

} // namespace velarix
