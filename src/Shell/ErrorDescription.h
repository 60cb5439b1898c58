#pragma once

#include <QString>
#include <exception>

namespace velarix {

// The user text of a failure thrown by the translation road, in the interface language.
QString errorDescription(std::exception_ptr error);

} // namespace velarix
