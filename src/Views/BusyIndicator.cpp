/*
 * A 16-pixel widget paints a grey ring and a highlighted 100-degree arc. An endless 900 ms
 * animation from 0 to 360 degrees turns the arc. It runs only while the widget shows and the
 * desktop does not ask for less motion.
 */
#include "Views/BusyIndicator.h"

#include "platform/DesktopAppearance.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velarix {

namespace {
constexpr int kTurnMs = 900;
}

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(kTurnMs);
    // A loop count of -1 repeats without end, so only hideEvent stops the turning.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toInt();
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!DesktopAppearance::shared().reduceMotion())
        m_spin->start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(palette().color(QPalette::Mid), 2));
    painter.drawEllipse(box);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::RoundCap));
    // QPainter angles are sixteenths of a degree, counter-clockwise from three o'clock, so a start
    // of 90 - angle with a negative span draws clockwise from twelve o'clock at angle 0 and moves
    // clockwise as the angle grows (angle 90: from three o'clock down to 100 degrees below it).
    painter.drawArc(box, (90 - m_angle) * 16, -100 * 16);
}

} // namespace velarix
