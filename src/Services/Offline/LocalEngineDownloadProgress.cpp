/*
 * Computes a download's percentage and turns durations and byte counts into short localized text
 * for progress display. It hands the English pattern and its numbers to localizedText or
 * localizedFormat.
 */
#include "Services/Offline/LocalEngineDownloadProgress.h"

#include "Models/Localization.h"

#include <QVariantList>
#include <algorithm>

namespace velarix {

std::optional<int> LocalEngineDownloadProgress::percent() const
{
    // A missing total, or one below 1 byte, gives no percentage and so no division by zero.
    if (!totalBytes || *totalBytes < 1)
        return std::nullopt;
    const double value = double(downloadedBytes) / double(*totalBytes) * 100.0;
    // The inner clamp bounds the double before the int conversion, so a download far past its
    // total cannot overflow. The conversion truncates: 999 of 1000 bytes is 99.9, which gives 99.
    return std::clamp(static_cast<int>(std::clamp(value, -1.0, 101.0)), 0, 100);
}

QString formatDuration(qint64 seconds, AppLanguage language)
{
    constexpr qint64 kMinute = 60;
    constexpr qint64 kHour = 3600;
    // The unit words come from the string tables. One hour has a format of its own for the
    // languages whose hour word changes with the count.
    const qint64 s = std::max<qint64>(seconds, 0);
    if (s < kMinute)
        return localizedText(language, QStringLiteral("%ds"), {s});
    if (s < kHour)
        return localizedText(language, QStringLiteral("%dm %ds"), {s / kMinute, s % kMinute});
    // From an hour on, seconds are dropped: 3723 s gives hours 1 and minutes 2 through the "1h
    // %dm" format, and 7380 s gives "%dh %dm" with 2 and 3.
    const qint64 hours = s / kHour;
    const qint64 minutes = (s % kHour) / kMinute;
    if (hours == 1)
        return localizedText(language, QStringLiteral("1h %dm"), {minutes});
    return localizedText(language, QStringLiteral("%dh %dm"), {hours, minutes});
}

QString formatDuration(qint64 seconds)
{
    return formatDuration(seconds, currentInterfaceLanguage());
}

QString formatFileSize(qint64 bytes)
{
    constexpr qint64 kGigabyte = 1'000'000'000;
    constexpr qint64 kMegabyte = 1'000'000;
    // The decimal separator follows the interface language.
    const QLocale numbers = locale(currentInterfaceLanguage());
    const qint64 value = std::max<qint64>(bytes, 0);
    if (value >= kGigabyte)
        return localizedFormat(QStringLiteral("%@ GB"), {numbers.toString(double(value) / kGigabyte, 'f', 2)});
    // Below 1 GB everything is shown in megabytes: 950000000 gives "950.0 MB", and 500000 gives
    // "0.5 MB".
    return localizedFormat(QStringLiteral("%@ MB"), {numbers.toString(double(value) / kMegabyte, 'f', 1)});
}

} // namespace velarix
