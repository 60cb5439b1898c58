#pragma once

#include <QLoggingCategory>

namespace velarix {

// The permission flow and the application model's permission lines.
Q_DECLARE_LOGGING_CATEGORY(lcAccessibility)
// The timing report of each selection translation, at debug level (off unless the logging
// rules turn it on: QT_LOGGING_RULES="app.quorbel.velarix.trace.debug=true"). It holds no
// selected or translated text.
Q_DECLARE_LOGGING_CATEGORY(lcTrace)
// Everything else of the application shell.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace velarix
