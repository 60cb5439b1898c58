#pragma once

#include <QLoggingCategory>

namespace velarix {

// Logging of the translation service: requests, the provider clients and the model lists.
Q_DECLARE_LOGGING_CATEGORY(lcTranslation)

} // namespace velarix
