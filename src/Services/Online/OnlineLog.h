#pragma once

#include <QLoggingCategory>

namespace velarix {

// Logging of the online-service client. Tokens never appear in it.
Q_DECLARE_LOGGING_CATEGORY(lcOnline)

} // namespace velarix
