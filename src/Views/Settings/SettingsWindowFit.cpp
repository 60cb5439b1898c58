/*
 * Fits the settings window's client size and frame position to one screen's work area.
 * largestClient subtracts the frame's margins and clamps at zero; minimum and opening bound the
 * design's sizes by that result.
 */
#include "Views/Settings/SettingsWindowFit.h"

#include <algorithm>

namespace velarix {

QSize SettingsWindowFit::largestClient(const QRect &workArea, const QMargins &frame)
{
    return QSize(std::max(0, workArea.width() - frame.left() - frame.right()),
                 std::max(0, workArea.height() - frame.top() - frame.bottom()));
}

QSize SettingsWindowFit::minimum(const QRect &workArea, const QMargins &frame) const
{
    return designMinimum.boundedTo(largestClient(workArea, frame));
}

QSize SettingsWindowFit::opening(const QRect &workArea, const QMargins &frame) const
{
    return designOpening.boundedTo(largestClient(workArea, frame));
}

QPoint SettingsWindowFit::framePlacedWithin(QPoint frameTopLeft, QSize frameSize, const QRect &workArea)
{
    // Example: a work area with left 0 and right 1919, a frame width of 800 and x 1500 gives
    // min(1500, 1120) = 1120. If the frame is wider than the area, the max pulls x back to the
    // left edge.
    const int x = std::max(workArea.left(), std::min(frameTopLeft.x(), workArea.right() + 1 - frameSize.width()));
    const int y = std::max(workArea.top(), std::min(frameTopLeft.y(), workArea.bottom() + 1 - frameSize.height()));
    return QPoint(x, y);
}

} // namespace velarix
