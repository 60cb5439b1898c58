/*
 * Declares the platform logging category defined in PlatformLog.cpp.
 */
#pragma once

#include <QLoggingCategory>

namespace velarix {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace velarix
