#pragma once

#include "Services/Offline/LocalEngineDownloadProgress.h"
#include "Services/Offline/LocalEngineStatus.h"

#include <QList>
#include <QString>
#include <optional>

namespace velarix {

// What the offline engine block of the settings window shows for an engine's published
// state, as texts in the interface language (no widget).

enum class OfflineEngineTint { accent, orange, secondary, green };

struct OfflineEngineStatusLook {
    QString title;
    QString iconName; // a freedesktop icon name
    OfflineEngineTint tint = OfflineEngineTint::secondary;
};
OfflineEngineStatusLook offlineEngineStatusLook(const LocalEngineStatus &status);

// The progress bar's value in 0...1. While the model downloads with a known size, the bar
// shows what the percentage beside it says, 0 % as an empty bar; otherwise the status's
// fraction, never below a sliver (a fresh install shows that it has begun).
double installProgressValue(double fraction, const std::optional<LocalEngineDownloadProgress> &download = std::nullopt);

// The figures under the progress bar while the model downloads.
struct DownloadDetails {
    QString downloaded;             // "%@ of %@ downloaded" or "%@ downloaded"
    std::optional<QString> percent; // "42%"
    QString speed;                  // "—" or "<size>/s"
    std::optional<QString> remaining;
    std::optional<QString> eta;     // "About %@ remaining"
    QString elapsed;                // "Elapsed: %@"
    std::optional<QString> idle;    // after 10 s without data

    // All lines in reading order, for the accessible description.
    QString joined() const;
};
DownloadDetails downloadDetails(const LocalEngineDownloadProgress &progress);

enum class OfflineEngineAction { reinstall, remove, cancel, install };
// The buttons of the block for a status, left to right.
QList<OfflineEngineAction> offlineEngineActions(const LocalEngineStatus &status);
QString offlineEngineActionTitle(OfflineEngineAction action);

} // namespace velarix
