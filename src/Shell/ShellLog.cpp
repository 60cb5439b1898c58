#include "Shell/ShellLog.h"

namespace velarix {

Q_LOGGING_CATEGORY(lcAccessibility, "app.quorbel.velarix.accessibility")
Q_LOGGING_CATEGORY(lcShell, "app.quorbel.velarix.shell")

} // namespace velarix
