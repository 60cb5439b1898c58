#pragma once

#include <QColor>
#include <QIcon>

namespace velarix {

// The small symbols of the windows, drawn in a given colour so that they follow the palette
// (and a dark theme) wherever the icon theme lacks them.
enum class Symbol { xmark, checkmarkCircleFill, pin, pinFill, arrowRight, exclamationTriangleFill, plusCircle };

QIcon symbolIcon(Symbol symbol, const QColor &color);

} // namespace velarix
