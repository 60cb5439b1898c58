#pragma once

#include "platform/KeyValueStore.h"

#include <QString>
#include <optional>

namespace velarix {

// What the user is told while the settings file cannot be written, in the interface language:
// the file and the cause, and that the values stay in force until a write succeeds.
struct SettingsFileWarning final {
    QString title;    // the banner's heading
    QString details;  // the banner's text: the file's path and the cause
    QString trayLine; // one line for the tray panel: the file's name and the cause

    // None while writes succeed.
    static std::optional<SettingsFileWarning> of(const std::optional<KeyValueStoreWriteFailure> &failure);
    // Why the write failed, in words a user reads (lower case, for the middle of a sentence).
    static QString cause(const KeyValueStoreWriteFailure &failure);
};

} // namespace velarix
