/*
 * Defines the shell's logging categories; the trace category starts with info and higher enabled.
 */
#include "Shell/ShellLog.h"

namespace velarix {

Q_LOGGING_CATEGORY(lcAccessibility, "app.quorbel.velarix.accessibility")
Q_LOGGING_CATEGORY(lcShell, "app.quorbel.velarix.shell")
Q_LOGGING_CATEGORY(lcTrace, "app.quorbel.velarix.trace", QtInfoMsg)

} // namespace velarix
