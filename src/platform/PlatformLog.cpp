#include "platform/PlatformLog.h"

namespace velarix {

Q_LOGGING_CATEGORY(lcPlatform, "app.quorbel.velarix.platform")

} // namespace velarix
