/*
 * Defines the logging category for offline translation messages.
 */
#include "Services/Offline/OfflineTranslationLog.h"

namespace velarix {
Q_LOGGING_CATEGORY(lcOfflineTranslation, "app.quorbel.velarix.offline.translation")
}
