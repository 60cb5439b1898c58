#pragma once

#include <QString>

namespace velarix::test {

// Asks every top-level window titled `title` to close, as a window manager's close button
// does (WM_DELETE_WINDOW); the test session has no window manager of its own. Returns how
// many windows were asked.
int closeWindowsTitled(const QString &title);

} // namespace velarix::test
