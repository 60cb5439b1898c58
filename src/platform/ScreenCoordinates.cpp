/*
 * Turns desktop device-pixel positions into Qt logical positions: it finds the screen whose native
 * rectangle (its logical top-left, its logical size times its ratio) holds the point, and scales
 * the point's offset from that corner down by the ratio.
 */
#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace velarix {

namespace {

QPoint scaledFrom(QPoint native, const ScreenLayout &screen)
{
    // A ratio of zero or less is taken as 1, so nothing is divided by zero.
    const qreal ratio = screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1.0;
    const QPoint origin = screen.logicalGeometry.topLeft();
    const QPointF offset = QPointF(native - origin) / ratio;
    // Worked example: origin (1920, 0), ratio 2 and native (2020, 50) give offset (50, 25), so the
    // result is (1970, 25). Flooring rounds an offset of -0.5 to -1 rather than toward zero.
    return origin + QPoint(int(std::floor(offset.x())), int(std::floor(offset.y())));
}

} // namespace

QPoint logicalFromNative(QPoint native, const QList<ScreenLayout> &screens)
{
    for (const auto &screen : screens) {
        const qreal ratio = screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1.0;
        const QRect nativeGeometry(screen.logicalGeometry.topLeft(),
                                   (QSizeF(screen.logicalGeometry.size()) * ratio).toSize());
        if (nativeGeometry.contains(native))
            return scaledFrom(native, screen);
    }
    // With no screens at all the point comes back unchanged.
    if (screens.isEmpty())
        return native;
    return scaledFrom(native, screens.first());
}

QList<ScreenLayout> currentScreenLayout()
{
    QList<ScreenLayout> layout;
    for (const QScreen *screen : QGuiApplication::screens())
        layout.append({screen->geometry(), screen->devicePixelRatio()});
    return layout;
}

} // namespace velarix
