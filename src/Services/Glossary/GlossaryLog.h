#pragma once

#include <QLoggingCategory>

namespace velarix {

// Logging of the glossary: lookups, conversions and package installs.
Q_DECLARE_LOGGING_CATEGORY(lcGlossary)

} // namespace velarix
