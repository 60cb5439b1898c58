/*
 * Draws each Symbol as antialiased vector strokes in the caller's colour on a transparent 64 by 64
 * pixmap and wraps it in a QIcon. `draw` first sets a round-capped 5.5-wide pen with no brush for
 * the line-only symbols; the cases that fill shapes or need other widths replace that pen and
 * brush themselves. All coordinates are canvas units, so QIcon scales the single pixmap to
 * whatever size a widget asks for. The three-argument overload adds a second pixmap, drawn in
 * another colour, for the Selected mode.
 */
#include "Views/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velarix {

namespace {

// Side of the square canvas in pixels; every coordinate in `draw` assumes it, with the centre at
// (32, 32).
constexpr int kCanvas = 64;

void draw(QPainter &painter, Symbol symbol, const QColor &color)
{
    const QPen stroke(color, 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::xmark:
        painter.drawLine(QPointF(16, 16), QPointF(48, 48));
        painter.drawLine(QPointF(48, 16), QPointF(16, 48));
        break;
    // A filled disc in `color` with the tick drawn over it in white, whatever colour the disc has.
    case Symbol::checkmarkCircleFill: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(6, 6, 52, 52));
        QPen tick(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(19, 33);
        path.lineTo(28, 42);
        path.lineTo(45, 23);
        painter.drawPath(path);
        break;
    }
    case Symbol::pin:
    case Symbol::pinFill: {
        // A push pin leaning to the right: head, body and needle.
        painter.translate(32, 32);
        // Rotates 35 degrees clockwise about the canvas centre: moving the origin to (32, 32)
        // first and back afterwards keeps the pin inside the canvas.
        painter.rotate(35);
        painter.translate(-32, -32);
        QPainterPath body;
        body.moveTo(22, 10);
        body.lineTo(42, 10);
        body.lineTo(38, 16);
        body.lineTo(40, 32);
        body.lineTo(46, 38);
        body.lineTo(18, 38);
        body.lineTo(24, 32);
        body.lineTo(26, 16);
        body.closeSubpath();
        // Both pin cases draw the same outline and needle; only pinFill also fills the body in the
        // same colour.
        if (symbol == Symbol::pinFill)
            painter.setBrush(color);
        painter.setPen(QPen(color, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(body);
        painter.drawLine(QPointF(32, 38), QPointF(32, 56));
        break;
    }
    // The shaft, then two strokes meeting it at its tip (50, 32).
    case Symbol::arrowRight:
        painter.drawLine(QPointF(12, 32), QPointF(50, 32));
        painter.drawLine(QPointF(36, 18), QPointF(50, 32));
        painter.drawLine(QPointF(36, 46), QPointF(50, 32));
        break;
    case Symbol::exclamationTriangleFill: {
        QPainterPath triangle;
        triangle.moveTo(32, 6);
        triangle.lineTo(60, 56);
        triangle.lineTo(4, 56);
        triangle.closeSubpath();
        painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(color);
        painter.drawPath(triangle);
        // The exclamation mark is punched in white over the filled triangle; with a 6-wide
        // round-capped pen, `drawPoint` gives a round dot.
        painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(32, 22), QPointF(32, 38));
        painter.drawPoint(QPointF(32, 48));
        break;
    }
    case Symbol::accessibility: {
        painter.setPen(QPen(color, 4));
        painter.drawEllipse(QRectF(5, 5, 54, 54));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(32, 17.5), 5, 5);
        painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(17, 27), QPointF(47, 27));
        QPainterPath body;
        body.moveTo(23, 50);
        body.lineTo(32, 38);
        body.lineTo(41, 50);
        // `moveTo` starts a second subpath, so one `drawPath` draws both the legs and the torso.
        body.moveTo(32, 27);
        body.lineTo(32, 38);
        painter.drawPath(body);
        break;
    }
    case Symbol::plusCircle:
        painter.setPen(QPen(color, 4.5));
        painter.drawEllipse(QRectF(8, 8, 48, 48));
        painter.drawLine(QPointF(32, 20), QPointF(32, 44));
        painter.drawLine(QPointF(20, 32), QPointF(44, 32));
        break;
    }
}

QPixmap symbolPixmap(Symbol symbol, const QColor &color)
{
    QPixmap pixmap(kCanvas, kCanvas);
    // Transparent fill first, so only the strokes show wherever the icon is placed.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, symbol, color);
    // Ends painting before the pixmap is returned, so the copy holds the finished drawing.
    painter.end();
    return pixmap;
}

} // namespace

QIcon symbolIcon(Symbol symbol, const QColor &color)
{
    return QIcon(symbolPixmap(symbol, color));
}

QIcon symbolIcon(Symbol symbol, const QColor &color, const QColor &selectedColor)
{
    QIcon icon(symbolPixmap(symbol, color));
    // Only the Selected mode gets `selectedColor`; every other mode falls back to the first
    // pixmap.
    icon.addPixmap(symbolPixmap(symbol, selectedColor), QIcon::Selected);
    return icon;
}

} // namespace velarix
