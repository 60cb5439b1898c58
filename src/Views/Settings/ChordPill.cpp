#include "Views/Settings/ChordPill.h"

#include <QPainter>
#include <QPainterPath>

namespace velarix {

namespace {
// How much of the text colour tints the fill: a faint wash that works on light and dark.
constexpr qreal kFillStrength = 0.10;
constexpr int kRadius = 8;
constexpr int kPaddingX = 10;
constexpr int kPaddingY = 4;
} // namespace

ChordPill::ChordPill(QWidget *parent) : QLabel(parent)
{
    setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    setAlignment(Qt::AlignCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void ChordPill::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(kFillStrength);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.fillPath(path, fill);
    }
    QLabel::paintEvent(event);
}

} // namespace velarix
