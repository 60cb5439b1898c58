#pragma once

#include <QLoggingCategory>

namespace velarix {

// Logging of the settings store, the keychain store and the data folder.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace velarix
