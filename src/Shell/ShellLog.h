#pragma once

#include <QLoggingCategory>

namespace velarix {

// The permission flow and the application model's permission lines.
Q_DECLARE_LOGGING_CATEGORY(lcAccessibility)
// Everything else of the application shell.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace velarix
