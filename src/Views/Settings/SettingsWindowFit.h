#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace velarix {

// The settings window's sizes on one screen. The design asks for a minimum and an opening
// size; a screen too small for them (800 × 600, or 1920 × 1080 at scale 2) gets what fits in
// its work area once the window manager's frame is around the window, so the window never
// reaches past it and its forms scroll instead.
struct SettingsWindowFit final {
    // The client area's sizes the design asks for.
    QSize designMinimum;
    QSize designOpening;

    // The largest client area whose frame (`frame`: the margins the window manager draws
    // around it, none before it has framed the window) lies within `workArea`.
    static QSize largestClient(const QRect &workArea, const QMargins &frame);
    // The window's minimum on that screen: the design's, bounded by the largest client area.
    QSize minimum(const QRect &workArea, const QMargins &frame) const;
    // The size a new window opens at there.
    QSize opening(const QRect &workArea, const QMargins &frame) const;
    // Where a frame of `frameSize` goes, from `frameTopLeft`, to lie within `workArea`: pulled
    // in edge by edge; a frame larger than the area keeps its top-left corner inside.
    static QPoint framePlacedWithin(QPoint frameTopLeft, QSize frameSize, const QRect &workArea);
};

} // namespace velarix
