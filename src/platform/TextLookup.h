#pragma once

#include <QString>
#include <functional>

namespace velarix {

// Turns an English user-visible text into the interface language. The platform layer sits
// below the string tables, so the application hands its lookup down; without one the
// English text is shown.
using TextLookup = std::function<QString(const QString &english)>;

} // namespace velarix
