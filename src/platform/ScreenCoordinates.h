#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace velarix {

// One screen as Qt lays it out: its geometry in logical coordinates and its scale.
struct ScreenLayout {
    QRect logicalGeometry;
    qreal devicePixelRatio = 1.0;
};

// Turns a position in device pixels of the whole desktop (as the window system reports it)
// into Qt's logical coordinates. A screen keeps its top-left corner in both spaces and
// scales what lies inside it; a point on no screen is scaled by the first screen.
QPoint logicalFromNative(QPoint native, const QList<ScreenLayout> &screens);

// The layout of the screens of the running application.
QList<ScreenLayout> currentScreenLayout();

} // namespace velarix
