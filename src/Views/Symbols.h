#pragma once

#include <QColor>
#include <QIcon>

namespace velarix {

// The small symbols of the windows, drawn in a given colour so that they follow the palette
// (and a dark theme) wherever the icon theme lacks them.
enum class Symbol {
    xmark,
    checkmarkCircleFill,
    pin,
    pinFill,
    arrowRight,
    exclamationTriangleFill,
    plusCircle,
    accessibility, // the universal access figure: a person with arms spread, in a ring
};

QIcon symbolIcon(Symbol symbol, const QColor &color);
// The same, drawn in `selectedColor` where it stands in a selected row (QIcon::Selected).
QIcon symbolIcon(Symbol symbol, const QColor &color, const QColor &selectedColor);

} // namespace velarix
