#pragma once

#include <QLoggingCategory>

namespace velarix {

// Log category of the offline engines ("app.quorbel.velarix.offline").
Q_DECLARE_LOGGING_CATEGORY(lcOffline)

} // namespace velarix
