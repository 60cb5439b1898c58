#include "Views/Settings/ChordPill.h"

#include <QPainter>
#include <QPainterPath>

namespace velarix {

namespace {
// How much of the text colour tints the fill: a faint wash that works on light and dark.
constexpr qreal kFillStrength = 0.10;
} // namespace

ChordPill::ChordPill(int radius, QWidget *parent) : QLabel(parent), m_radius(radius)
{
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
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(path, fill);
    }
    QLabel::paintEvent(event);
}

} // namespace velarix
