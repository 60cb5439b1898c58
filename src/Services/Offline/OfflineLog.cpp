/*
 * Defines the offline engines' logging category that the header declares.
 */
#include "Services/Offline/OfflineLog.h"

namespace velarix {

Q_LOGGING_CATEGORY(lcOffline, "app.quorbel.velarix.offline")

} // namespace velarix
