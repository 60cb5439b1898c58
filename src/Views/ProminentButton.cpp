/*
 * Paints a flat, rounded, accent-coloured push button from the current palette on every paint.
 * fillColour picks the disabled button colour, or the Highlight colour shaded when pressed or
 * hovered. It shades away from the text colour, then applies the text contrast floor. paintEvent
 * fills the rounded shape, adds an inset ring when focused, and draws the text centred on one
 * line.
 */
#include "Views/ProminentButton.h"

#include "platform/ApplicationColorScheme.h"

#include <QPainter>
#include <QPainterPath>

namespace velarix {

namespace {

constexpr double kCornerRadius = 7.0;
// Hovering lightens or deepens the accent a little (away from the text), pressing more.
constexpr int kHoverShade = 108;
// lighter/darker take a percentage: 118 makes the value 1.18× brighter or divides it by 1.18;
// hover's 108 moves it about 8%.
constexpr int kPressedShade = 118;
constexpr double kFocusRingInset = 2.5;
constexpr double kFocusRingWidth = 1.5;
constexpr double kFocusRingOpacity = 0.85;

// The accent moved away from the text colour, by `factor` percent.
QColor shadedAwayFrom(const QColor &fill, const QColor &text, int factor)
{
    // White text on a blue accent is the brighter of the two, so the accent is darkened. Dark text
    // gets a lighter accent.
    return relativeLuminance(text) > relativeLuminance(fill) ? fill.darker(factor) : fill.lighter(factor);
}

} // namespace

ProminentButton::ProminentButton(QWidget *parent) : QPushButton(parent)
{
    // Without hover events, the button would not repaint on entering or leaving, and underMouse
    // changes would not show.
    setAttribute(Qt::WA_Hover);
}

QColor ProminentButton::fillColour() const
{
    const QPalette &colours = palette();
    // A disabled button uses the palette's disabled Button colour as it is, with no shading or
    // contrast step.
    if (!isEnabled())
        return colours.color(QPalette::Disabled, QPalette::Button);
    const QColor text = colours.color(QPalette::HighlightedText);
    QColor fill = colours.color(QPalette::Highlight);
    if (isDown())
        fill = shadedAwayFrom(fill, text, kPressedShade);
    else if (underMouse())
        fill = shadedAwayFrom(fill, text, kHoverShade);
    // Contrast is symmetric: the fill made readable against its text.
    return withContrast(fill, text, kTextContrast);
}

void ProminentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape is inset half a pixel on each side, so its antialiased edge stays inside the
    // widget.
    const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(edge, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, fillColour());

    const QColor ink = isEnabled() ? palette().color(QPalette::HighlightedText)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (hasFocus()) {
        QColor ring = ink;
        ring.setAlphaF(float(kFocusRingOpacity));
        painter.setPen(QPen(ring, kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The ring's radius shrinks by its inset, 7 − 2.5 = 4.5, so it runs parallel to the outer
        // corners.
        const double radius = kCornerRadius - kFocusRingInset;
        painter.drawRoundedRect(edge.adjusted(kFocusRingInset, kFocusRingInset, -kFocusRingInset, -kFocusRingInset),
                                radius, radius);
    }
    painter.setFont(font());
    painter.setPen(ink);
    // Mnemonic markers in the text become underlines. The text stays on a single line.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

} // namespace velarix
