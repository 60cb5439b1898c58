#pragma once

#include <functional>

class QWidget;

namespace velarix {

// Runs `then` once the shown top-level `widget` is on screen (the window system has mapped and
// exposed it), on a later turn of the event loop; never when the window goes first.
void whenExposed(QWidget *widget, std::function<void()> then);

} // namespace velarix
