#include "platform/PlatformLog.h"

namespace velarix {

// Debug lines (each keystroke posted) only when asked for: they are written on the hot-key road.
Q_LOGGING_CATEGORY(lcPlatform, "app.quorbel.velarix.platform", QtInfoMsg)

} // namespace velarix
