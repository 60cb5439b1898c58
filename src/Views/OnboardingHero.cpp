/*
 * Paints the onboarding window's hero picture: a diagonal gradient with a radial shade, topped by
 * one of seven illustrations drawn by hand from white line art, text and translucent plates.
 * paintHero is the entry point. For one call it can collect, through the file-wide
 * paintedTextBoxes pointer, the mapped bounding box of each text it draws. OnboardingHero holds
 * the current and the previous illustration; an animated change runs a QVariantAnimation from 0 to
 * 1, and paintEvent uses its value for a slide-and-fade between the two. Each illustration lays
 * itself out around the centre of the padded area from measured font sizes, so it follows the
 * application's font.
 */
#include "Views/OnboardingHero.h"

#include "Models/Localization.h"
#include "Views/StyleTweaker.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace velarix {

namespace {

// Inset of the drawings from each edge of the picture; paintHero passes the inset rect to the
// painters as area.
constexpr double kContentPadding = 28;
// The gradient covers the window fully, so the white labels on it read the same in a light and
// a dark window (at 0.92 a light window showed through and took them under 4.5:1).
constexpr double kGradientOpacity = 1.0;
// The shade is transparent out to kShadeInner px from the centre and darkens to kShadeOpacity
// black at kShadeOuter px; setColorAt takes the ratio, 40 / 280 ≈ 0.14.
constexpr double kShadeInner = 40;
constexpr double kShadeOuter = 280;
constexpr double kShadeOpacity = 0.18;
// The text styles of the drawings that the tokens do not name, relative to the body font.
constexpr double kSubheadlineScale = 0.92;
constexpr double kCaption2Scale = 0.78;

// Components run from 0 to 1.
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QFont scaledFont(double scale, QFont::Weight weight)
{
    QFont base = QGuiApplication::font();
    // A font sized in pixels reports a point size of −1, so 10 pt is assumed then.
    const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    // Never below 7 pt: 10 × 0.78 gives 7.8 pt, while 8 × 0.78 = 6.24 is raised to 7.
    base.setPointSizeF(std::max(7.0, size * scale));
    base.setWeight(weight);
    return base;
}

QFont captionFont(QFont::Weight weight)
{
    // The caption token with only its weight changed.
    QFont caption = font(StyleFontRole::caption);
    caption.setWeight(weight);
    return caption;
}

// The glyphs of the drawings, drawn as white line art in a square box.
enum class Glyph {
    globe,
    sparkles,
    brainHeadProfile,
    wifiSlash,
    arrowDown,
    arrowUp,
    docOnDoc,
    arrowDownCircleFill,
    applicationsMenu,
    wifi,
    battery100,
    accessibility,
};

// Stroke width of a glyph of `size` at a weight (medium, semibold, bold).
double strokeFor(double size, QFont::Weight weight)
{
    // Example: a 22 px glyph at DemiBold strokes 2.2 px, and a 10 px glyph at Medium would stroke
    // 0.85 but is raised to the 1.2 floor.
    const double factor = weight >= QFont::Bold ? 0.12 : weight >= QFont::DemiBold ? 0.1 : 0.085;
    return std::max(1.2, size * factor);
}

QPainterPath starPath(QPointF centre, double radius, double waist)
{
    // A four-pointed star from the top tip clockwise: each quad curve runs to the next tip with
    // its control point at (±waist, ±waist), so a smaller waist pinches the sides toward the
    // centre.
    QPainterPath path;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    return path;
}

void drawWifiArcs(QPainter &painter, const QRectF &box, double stroke)
{
    // The arcs share a base point 12% of the height above the box's bottom, with radii of 0.26,
    // 0.52 and 0.78 times the height.
    const QPointF base(box.center().x(), box.bottom() - box.height() * 0.12);
    for (int i = 1; i <= 3; ++i) {
        const double r = box.height() * 0.26 * i;
        const QRectF arc(base.x() - r, base.y() - r, 2 * r, 2 * r);
        // Qt counts angles in sixteenths of a degree, so this draws the upper quarter from 45° to
        // 135°.
        painter.drawArc(arc, 45 * 16, 90 * 16);
    }
    // The dot is filled in the pen's colour inside a saved state, so the caller's pen and brush
    // survive.
    painter.save();
    painter.setBrush(painter.pen().color());
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(base, stroke * 0.9, stroke * 0.9);
    painter.restore();
}

void drawGlyph(QPainter &painter, Glyph glyph, const QRectF &box, QFont::Weight weight, const QColor &cutColour = {})
{
    const double s = box.width();
    // The stroke width scales with the box width and the weight, so one glyph reads the same at
    // any size.
    const double stroke = strokeFor(s, weight);
    const QColor white(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    // Maps fractions of the box to points: x by the width, y by the height.
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * box.height()); };
    switch (glyph) {
    case Glyph::globe: {
        // Inset by half the stroke, so the outline stays inside the box.
        const QRectF outer = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.drawEllipse(outer);
        // A meridian ellipse 44% of the globe's width.
        painter.drawEllipse(QRectF(c.x() - outer.width() * 0.22, outer.top(), outer.width() * 0.44, outer.height()));
        painter.drawLine(QPointF(outer.left(), c.y()), QPointF(outer.right(), c.y()));
        painter.setPen(QPen(white, stroke * 0.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(0.16, 0.28), at(0.84, 0.28));
        painter.drawLine(at(0.16, 0.72), at(0.84, 0.72));
        break;
    }
    case Glyph::sparkles:
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        // Three stars of falling size, all filled and drawn without an outline.
        painter.drawPath(starPath(at(0.42, 0.56), s * 0.38, s * 0.07));
        painter.drawPath(starPath(at(0.8, 0.2), s * 0.17, s * 0.035));
        painter.drawPath(starPath(at(0.82, 0.84), s * 0.12, s * 0.025));
        break;
    case Glyph::brainHeadProfile: {
        // A head seen from the side, facing right, with a brain inside.
        QPainterPath head;
        head.moveTo(at(0.28, 0.98));
        head.lineTo(at(0.28, 0.78));
        head.cubicTo(at(0.06, 0.66), at(0.04, 0.34), at(0.2, 0.16));
        head.cubicTo(at(0.38, -0.02), at(0.78, 0.0), at(0.86, 0.3));
        head.lineTo(at(0.98, 0.54));
        head.lineTo(at(0.88, 0.58));
        head.lineTo(at(0.88, 0.74));
        head.cubicTo(at(0.88, 0.8), at(0.82, 0.84), at(0.72, 0.82));
        head.lineTo(at(0.64, 0.82));
        head.lineTo(at(0.64, 0.98));
        painter.drawPath(head);
        // The brain uses a thinner stroke than the head around it.
        painter.setPen(QPen(white, stroke * 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath brain;
        brain.moveTo(at(0.3, 0.5));
        brain.cubicTo(at(0.22, 0.38), at(0.3, 0.24), at(0.42, 0.26));
        brain.cubicTo(at(0.46, 0.16), at(0.62, 0.16), at(0.66, 0.28));
        brain.cubicTo(at(0.78, 0.3), at(0.78, 0.48), at(0.68, 0.52));
        brain.cubicTo(at(0.64, 0.6), at(0.5, 0.6), at(0.48, 0.52));
        brain.cubicTo(at(0.42, 0.58), at(0.32, 0.58), at(0.3, 0.5));
        painter.drawPath(brain);
        painter.drawLine(at(0.48, 0.52), at(0.5, 0.36));
        break;
    }
    case Glyph::wifiSlash:
    case Glyph::wifi:
        drawWifiArcs(painter, box, stroke);
        // The slash is the only difference between the two wifi glyphs.
        if (glyph == Glyph::wifiSlash)
            painter.drawLine(at(0.12, 0.08), at(0.88, 0.92));
        break;
    case Glyph::arrowDown:
    case Glyph::arrowUp: {
        const bool down = glyph == Glyph::arrowDown;
        const QPointF tip = down ? at(0.5, 0.92) : at(0.5, 0.08);
        const QPointF tail = down ? at(0.5, 0.08) : at(0.5, 0.92);
        // The wing is negative for the down arrow, so both strokes from the tip go back up.
        // Example, s = 16: the tip lies at y 14.72, and each wing ends 5.44 px higher and 5.44 px
        // to one side.
        const double wing = down ? -0.34 : 0.34;
        painter.drawLine(tail, tip);
        painter.drawLine(tip, tip + QPointF(-0.34 * s, wing * s));
        painter.drawLine(tip, tip + QPointF(0.34 * s, wing * s));
        break;
    }
    case Glyph::docOnDoc: {
        const double r = s * 0.12;
        // The front sheet. The open path below traces only the edges of the back sheet that show:
        // its top stops before x 0.34 and its right side stops below y 0.74.
        painter.drawRoundedRect(QRectF(at(0.34, 0.06), at(0.92, 0.74)), r, r);
        QPainterPath back;
        back.moveTo(at(0.22, 0.26));
        back.lineTo(at(0.16, 0.26));
        back.quadTo(at(0.08, 0.26), at(0.08, 0.34));
        back.lineTo(at(0.08, 0.86));
        back.quadTo(at(0.08, 0.94), at(0.16, 0.94));
        back.lineTo(at(0.58, 0.94));
        back.quadTo(at(0.66, 0.94), at(0.66, 0.86));
        painter.drawPath(back);
        break;
    }
    case Glyph::arrowDownCircleFill: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        painter.drawEllipse(box);
        // cutColour is used only here, drawn over the white disc so that the arrow looks cut out;
        // its stroke is always DemiBold, whatever weight was passed.
        painter.setPen(QPen(cutColour, strokeFor(s, QFont::DemiBold), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(at(0.5, 0.26), at(0.5, 0.74));
        painter.drawLine(at(0.5, 0.74), at(0.3, 0.54));
        painter.drawLine(at(0.5, 0.74), at(0.7, 0.54));
        break;
    }
    case Glyph::applicationsMenu:
        // The desktop's applications menu: a grid of nine dots.
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                painter.drawEllipse(at(0.16 + 0.34 * col, 0.16 + 0.34 * row), s * 0.11, s * 0.11);
        }
        break;
    case Glyph::battery100: {
        const QRectF body(at(0.02, 0.26), at(0.84, 0.76));
        // A thinner outline than the other glyphs, never under 1 px.
        painter.setPen(QPen(white, std::max(1.0, stroke * 0.6)));
        painter.drawRoundedRect(body, s * 0.1, s * 0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        // The charge fills the body inset by 0.08 s, and the nub sits to the right of the body.
        painter.drawRoundedRect(body.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08), s * 0.05, s * 0.05);
        painter.drawRoundedRect(QRectF(at(0.88, 0.42), at(0.96, 0.6)), s * 0.03, s * 0.03);
        break;
    }
    case Glyph::accessibility: {
        // A figure with outstretched arms inside a circle.
        painter.drawEllipse(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        painter.drawEllipse(at(0.5, 0.24), s * 0.075, s * 0.075);
        painter.setPen(QPen(white, stroke * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath arms;
        arms.moveTo(at(0.24, 0.38));
        arms.quadTo(at(0.5, 0.44), at(0.76, 0.38));
        painter.drawPath(arms);
        painter.drawLine(at(0.5, 0.42), at(0.5, 0.6));
        painter.drawLine(at(0.5, 0.6), at(0.38, 0.8));
        painter.drawLine(at(0.5, 0.6), at(0.62, 0.8));
        break;
    }
    }
    painter.restore();
}

QRectF centredBox(QPointF centre, double size)
{
    // A square of side size centred on centre.
    return {centre.x() - size / 2, centre.y() - size / 2, size, size};
}

// A rounded shape filled with white at `fill`, with an inner border of `border` width at
// `borderOpacity`.
void drawPlate(QPainter &painter, const QRectF &rect, double radius, double fill, double border, double borderOpacity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor white(Qt::white);
    white.setAlphaF(float(fill));
    painter.setBrush(white);
    painter.drawRoundedRect(rect, radius, radius);
    // A zero border skips the edge. The edge is inset by half its width so the whole stroke lies
    // inside rect, and its radius shrinks by as much, never below 0.
    if (border > 0) {
        QColor edge(Qt::white);
        edge.setAlphaF(float(borderOpacity));
        painter.setPen(QPen(edge, border));
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = rect.adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.drawRoundedRect(inner, std::max(0.0, radius - border / 2), std::max(0.0, radius - border / 2));
    }
    painter.restore();
}

// The boxes of the texts of the picture being painted, while someone asks for them (GUI thread,
// one painting at a time).
QList<QRectF> *paintedTextBoxes = nullptr;

void drawTextLine(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    painter.drawText(rect, flags, text);
    if (paintedTextBoxes)
        paintedTextBoxes->append(painter.transform().mapRect(painter.boundingRect(rect, flags, text)));
}

void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &textFont, double opacity,
              Qt::Alignment alignment = Qt::AlignCenter)
{
    painter.save();
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    // The opacity multiplies the painter's current one, so it combines with the fade in
    // paintEvent.
    painter.setOpacity(painter.opacity() * opacity);
    // Texts are always white and single-line.
    drawTextLine(painter, rect, int(alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

void drawGlyphAt(QPainter &painter, Glyph glyph, const QRectF &box, QFont::Weight weight, double opacity,
                 const QColor &cutColour = {})
{
    painter.save();
    // Same opacity rule as drawText; the glyph draws in its own saved state.
    painter.setOpacity(painter.opacity() * opacity);
    drawGlyph(painter, glyph, box, weight, cutColour);
    painter.restore();
}

QSizeF textSize(const QFont &textFont, const QString &text)
{
    const QFontMetricsF metrics(textFont);
    // Rounded up, so layouts built from these sizes never cut the text.
    return {std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height())};
}

void paintAiOnline(QPainter &painter, const QRectF &area)
{
    const QFont word = scaledFont(kSubheadlineScale, QFont::DemiBold);
    const QString hello = QStringLiteral("Hello");
    const QString bonjour = QStringLiteral("Bonjour");
    const auto cardSize = [&](const QString &text) {
        const QSizeF t = textSize(word, text);
        // A card is 36 px wider than its word (or than 22 px, the glyph's size, if larger). It
        // stacks 16 padding, a 22 px glyph, an 8 px gap, the text and 16 padding: a 40 × 15 word
        // gives a 76 × 77 card.
        return QSizeF(std::max(22.0, t.width()) + 36, 16 + 22 + 8 + t.height() + 16);
    };
    const QSizeF left = cardSize(hello);
    const QSizeF right = cardSize(bonjour);
    // The whole row is left card, 20 gap, 28 sparkles, 20 gap and right card, centred on the area.
    const double width = left.width() + 20 + 28 + 20 + right.width();
    double x = area.center().x() - width / 2;
    const auto card = [&](const QSizeF &size, Glyph glyph, const QString &text) {
        const QRectF rect(x, area.center().y() - size.height() / 2, size.width(), size.height());
        drawPlate(painter, rect, 16, 0.14, 0.8, 0.28);
        drawGlyphAt(painter, glyph, centredBox(QPointF(rect.center().x(), rect.top() + 16 + 11), 22), QFont::DemiBold,
                    1.0);
        drawText(painter, QRectF(rect.left(), rect.top() + 16 + 22 + 8, rect.width(), textSize(word, text).height()),
                 text, word, 1.0);
        // x advances past the card and the gap after it, so card, sparkles and card must be drawn
        // in this order.
        x += size.width() + 20;
    };
    card(left, Glyph::globe, hello);
    drawGlyphAt(painter, Glyph::sparkles, centredBox(QPointF(x + 14, area.center().y()), 28), QFont::DemiBold, 0.95);
    x += 28 + 20;
    card(right, Glyph::brainHeadProfile, bonjour);
}

void paintOffline(QPainter &painter, const QRectF &area)
{
    const QFont chip = captionFont(QFont::DemiBold);
    const QStringList names = {QStringLiteral("Smart"), QStringLiteral("Balanced"), QStringLiteral("Fast")};
    double rowWidth = 0;
    double chipHeight = 0;
    QList<double> widths;
    for (const QString &name : names) {
        const QSizeF t = textSize(chip, name);
        widths << t.width() + 20;
        rowWidth += t.width() + 20;
        // All names share one font, so the last height serves every chip.
        chipHeight = t.height() + 12;
    }
    // Example: chips 50, 80 and 40 px wide make 170 + 2 × 10 = 190 px, centred on the area.
    rowWidth += 10 * (names.size() - 1);
    // The 36 px slashed wifi, a 14 px gap, then the row of chips, centred vertically as one block.
    const double height = 36 + 14 + chipHeight;
    const double top = area.center().y() - height / 2;
    drawGlyphAt(painter, Glyph::wifiSlash, centredBox(QPointF(area.center().x(), top + 18), 36), QFont::Medium, 1.0);
    double x = area.center().x() - rowWidth / 2;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QRectF rect(x, top + 36 + 14, widths.at(i), chipHeight);
        // A radius of half the height gives each chip round ends.
        drawPlate(painter, rect, chipHeight / 2, 0.16, 0, 0);
        drawText(painter, rect, names.at(i), chip, 1.0);
        x += widths.at(i) + 10;
    }
}

void paintReplaceSelection(QPainter &painter, const QRectF &area)
{
    const QFont rowFont = scaledFont(kSubheadlineScale, QFont::Medium);
    const QString before = QStringLiteral("Selecciona esto");
    const QString after = QStringLiteral("Replace with this");
    const QSizeF b = textSize(rowFont, before);
    const QSizeF a = textSize(rowFont, after);
    const double rowHeight = b.height() + 20;
    // Source row, 12 gap, 16 px arrow, 12 gap, result row; both rows share the height of the
    // source text plus 20.
    const double height = rowHeight + 12 + 16 + 12 + rowHeight;
    double y = area.center().y() - height / 2;
    const QRectF first(area.center().x() - (b.width() + 28) / 2, y, b.width() + 28, rowHeight);
    drawPlate(painter, first, 8, 0.10, 1.0, 0.35);
    drawText(painter, first, before, rowFont, 1.0);
    painter.save();
    painter.setOpacity(painter.opacity() * 0.7);
    painter.setPen(QPen(Qt::white, 1.2));
    // The strike spans the text's width, not the plate's, half a pixel below the centre.
    const double strikeY = first.center().y() + 0.5;
    painter.drawLine(QPointF(first.center().x() - b.width() / 2, strikeY),
                     QPointF(first.center().x() + b.width() / 2, strikeY));
    painter.restore();
    y += rowHeight + 12;
    drawGlyphAt(painter, Glyph::arrowDown, centredBox(QPointF(area.center().x(), y + 8), 16), QFont::Bold, 0.85);
    y += 16 + 12;
    const QRectF second(area.center().x() - (a.width() + 28) / 2, y, a.width() + 28, rowHeight);
    // A stronger fill and border mark the result row.
    drawPlate(painter, second, 8, 0.20, 1.5, 0.35);
    drawText(painter, second, after, rowFont, 1.0);
}

void paintResultWindow(QPainter &painter, const QRectF &area, const OnboardingHero::Localize &localize)
{
    const QFont header = captionFont(QFont::DemiBold);
    const QFont caption = captionFont(QFont::Normal);
    // The header line is at least 14 px tall.
    const double headerHeight = std::max(textSize(header, QStringLiteral("T")).height(), 14.0);
    // The inner box is at most 280 px, and 28 px narrower than the area; the window adds 14 px on
    // each side, so it is at most 308 px wide.
    const double boxWidth = std::min(280.0, area.width() - 28);
    const QRectF window(area.center().x() - (boxWidth + 28) / 2,
                        area.center().y() - (14 + headerHeight + 10 + 72 + 14) / 2, boxWidth + 28,
                        14 + headerHeight + 10 + 72 + 14);
    drawPlate(painter, window, 14, 0.12, 0.8, 0.25);
    const QRectF headerRect(window.left() + 14, window.top() + 14, boxWidth, headerHeight);
    // The copy icon is 85% of the caption's line height, rounded to whole pixels.
    const double iconSize = std::round(QFontMetricsF(caption).height() * 0.85);
    // The title's rect stops short of the icon and an 8 px gap, so long translated titles do not
    // run under it.
    drawText(painter, headerRect.adjusted(0, 0, -(iconSize + 8), 0), localize("Translation"), header, 0.9,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawGlyphAt(painter, Glyph::docOnDoc,
                centredBox(QPointF(headerRect.right() - iconSize / 2, headerRect.center().y()), iconSize),
                QFont::Medium, 0.75);
    const QRectF box(headerRect.left(), headerRect.bottom() + 10, boxWidth, 72);
    drawPlate(painter, box, 10, 0.14, 0, 0);
    drawText(painter, box.adjusted(10, 10, -10, -10), localize("The quick brown fox…"), caption, 0.88,
             Qt::AlignLeft | Qt::AlignTop);
}

void paintClassicTranslator(QPainter &painter, const QRectF &area, const QColor &cutColour,
                            const OnboardingHero::Localize &localize)
{
    const QFont label = scaledFont(kCaption2Scale, QFont::DemiBold);
    const double labelHeight = textSize(label, QStringLiteral("T")).height();
    const double width = std::min(300.0, area.width());
    // The arrow disc is sized from the application font's height × 1.1, not from a token.
    const double arrow = std::round(QFontMetricsF(QGuiApplication::font()).height() * 1.1);
    const double fieldHeight = labelHeight + 4 + 36;
    // Field, 8 gap, arrow, 8 gap, field; each field is its label, a 4 px gap and a 36 px plate.
    const double height = fieldHeight + 8 + arrow + 8 + fieldHeight;
    const double left = area.center().x() - width / 2;
    double y = area.center().y() - height / 2;
    const auto field = [&](const QString &caption) {
        drawText(painter, QRectF(left, y, width, labelHeight), caption, label, 0.7, Qt::AlignLeft | Qt::AlignVCenter);
        drawPlate(painter, QRectF(left, y + labelHeight + 4, width, 36), 8, 0.12, 0.7, 0.22);
        // The field lambda advances y, so the fields and the arrow stack in call order.
        y += fieldHeight;
    };
    // The captions of the Translation Window's two fields, as that window shows them.
    field(localize("Text to translate"));
    y += 8;
    drawGlyphAt(painter, Glyph::arrowDownCircleFill, centredBox(QPointF(area.center().x(), y + arrow / 2), arrow),
                QFont::Medium, 0.9, cutColour);
    y += arrow + 8;
    field(localize("Translation"));
}

void paintMenuBar(QPainter &painter, const QRectF &area, const OnboardingHero::Localize &localize)
{
    const QFont item = captionFont(QFont::Medium);
    const QFont caption = captionFont(QFont::DemiBold);
    const QString file = localize("File");
    const QString edit = localize("Edit");
    const QString menuBar = localizedFormatFromDefaults(QStringLiteral("System tray"));
    // The icon plate is 28 px square, and the strip is 20 px taller than it.
    const double iconPlate = 20 + 8;
    const double stripHeight = iconPlate + 20;
    const double stripWidth = std::min(320.0, area.width());
    const double captionHeight = textSize(caption, menuBar).height();
    const double height = stripHeight + 18 + 14 + 18 + captionHeight;
    double y = area.center().y() - height / 2;
    const QRectF strip(area.center().x() - stripWidth / 2, y, stripWidth, stripHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 0.8));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.28f));
    // Inset by 0.4 px so the 0.8 px pen stays inside the strip.
    painter.drawRoundedRect(strip.adjusted(0.4, 0.4, -0.4, -0.4), 10, 10);
    painter.restore();

    painter.save();
    // Everything inside the strip is drawn at 92% of the current opacity.
    painter.setOpacity(painter.opacity() * 0.92);
    const QRectF content = strip.adjusted(14, 10, -14, -10);
    const double mid = content.center().y();
    // small is 80% of the item font's line height; the battery is 1.5 × small wide and the wifi is
    // small wide.
    const double small = std::round(QFontMetricsF(item).height() * 0.8);
    double x = content.left();
    // A 13 px glyph centred 6.5 px in, so its left edge lies on the content's left.
    drawGlyphAt(painter, Glyph::applicationsMenu, centredBox(QPointF(x + 6.5, mid), 13), QFont::DemiBold, 1.0);
    x += 13 + 10;
    for (const QString &word : {file, edit}) {
        const double w = textSize(item, word).width();
        drawText(painter, QRectF(x, content.top(), w, content.height()), word, item, 1.0, Qt::AlignLeft | Qt::AlignVCenter);
        x += w + 10;
    }
    // From the trailing edge: battery, wifi, then the application's icon on its plate.
    double right = content.right();
    drawGlyphAt(painter, Glyph::battery100, centredBox(QPointF(right - small * 0.75, mid), small * 1.5), QFont::Medium,
                1.0);
    // Each step moves right past the item just drawn and a 10 px gap.
    right -= small * 1.5 + 10;
    drawGlyphAt(painter, Glyph::wifi, centredBox(QPointF(right - small / 2, mid), small), QFont::Medium, 1.0);
    right -= small + 10;
    const QRectF plate(right - iconPlate, mid - iconPlate / 2, iconPlate, iconPlate);
    drawPlate(painter, plate, 6, 0.22, 1.0, 0.45);
    const QIcon icon(QStringLiteral(":/icons/MenuBarIcon.svg"));
    // The icon is painted 4 px inside its plate, on whole pixels.
    icon.paint(&painter, plate.adjusted(4, 4, -4, -4).toAlignedRect());
    painter.restore();

    y += stripHeight + 18;
    drawGlyphAt(painter, Glyph::arrowUp, centredBox(QPointF(area.center().x(), y + 7), 14), QFont::Bold, 0.75);
    y += 14 + 18;
    drawText(painter, QRectF(area.left(), y, area.width(), captionHeight), menuBar, caption, 0.85);
}

void paintAccessibility(QPainter &painter, const QRectF &area, const OnboardingHero::Localize &localize)
{
    const QFont label = captionFont(QFont::Medium);
    const QString text = localize("Velarix Settings → Accessibility");
    const QSizeF t = textSize(label, text);
    // The capsule is at most as wide as the area, so long translations are cut rather than
    // overflowing it.
    const double capsuleWidth = std::min(area.width(), t.width() + 24);
    const double capsuleHeight = t.height() + 12;
    const double height = 44 + 14 + capsuleHeight;
    const double top = area.center().y() - height / 2;
    drawGlyphAt(painter, Glyph::accessibility, centredBox(QPointF(area.center().x(), top + 22), 44), QFont::Medium, 1.0);
    const QRectF capsule(area.center().x() - capsuleWidth / 2, top + 44 + 14, capsuleWidth, capsuleHeight);
    drawPlate(painter, capsule, capsuleHeight / 2, 0.14, 0, 0);
    painter.save();
    painter.setFont(label);
    painter.setPen(Qt::white);
    painter.setOpacity(painter.opacity() * 0.9);
    // Elided to the capsule's width minus its 24 px of padding before drawing.
    const QString shown = QFontMetricsF(label).elidedText(text, Qt::ElideRight, capsule.width() - 24);
    drawTextLine(painter, capsule, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace

std::pair<QColor, QColor> onboardingHeroPalette(OnboardingIllustration illustration)
{
    // Each illustration's gradient, as start and end colours; the start colour also serves
    // paintClassicTranslator as its cut colour.
    switch (illustration) {
    case OnboardingIllustration::aiOnline: return {rgb(0.12, 0.22, 0.48), rgb(0.35, 0.18, 0.55)};
    case OnboardingIllustration::offline: return {rgb(0.10, 0.28, 0.32), rgb(0.08, 0.18, 0.28)};
    case OnboardingIllustration::replaceSelection: return {rgb(0.18, 0.32, 0.22), rgb(0.10, 0.22, 0.30)};
    case OnboardingIllustration::resultWindow: return {rgb(0.22, 0.18, 0.38), rgb(0.12, 0.20, 0.40)};
    case OnboardingIllustration::classicTranslator: return {rgb(0.16, 0.24, 0.36), rgb(0.20, 0.16, 0.30)};
    case OnboardingIllustration::menuBar: return {rgb(0.14, 0.14, 0.16), rgb(0.22, 0.22, 0.28)};
    case OnboardingIllustration::accessibility: return {rgb(0.32, 0.18, 0.14), rgb(0.18, 0.14, 0.28)};
    }
    // Reached only for a value that no case names.
    return {Qt::black, Qt::black};
}

OnboardingHero::OnboardingHero(Localize localize, QWidget *parent) : QWidget(parent), m_localize(std::move(localize))
{
    setObjectName(QStringLiteral("onboardingHero"));
    // Presses go on to the drag surface behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_transition = new QVariantAnimation(this);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(kTransitionMs);
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    // Every animation step repaints.
    connect(m_transition, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The repaint after finished draws the new picture alone, since isTransitioning is false by
    // then.
    connect(m_transition, &QVariantAnimation::finished, this, qOverload<>(&QWidget::update));
}

QSize OnboardingHero::sizeHint() const
{
    // Only the width is a preference; the height is fixed at kHeight.
    return {480, kHeight};
}

bool OnboardingHero::isTransitioning() const
{
    return m_transition->state() == QAbstractAnimation::Running;
}

void OnboardingHero::setTopCornerRadius(double radius)
{
    // A negative radius is taken as 0, which turns the corner clip off.
    m_topCornerRadius = std::max(0.0, radius);
    update();
}

void OnboardingHero::setIllustration(OnboardingIllustration illustration, bool animated)
{
    // The same illustration changes nothing, and a running slide is not restarted.
    if (illustration == m_illustration)
        return;
    // m_previous becomes the picture set last, so a second change during a slide starts from that
    // picture, not from the mid-slide frame.
    m_previous = m_illustration;
    m_illustration = illustration;
    // Without animation, stopping leaves isTransitioning false, so the next paint shows only the
    // new picture.
    m_transition->stop();
    if (animated)
        m_transition->start();
    update();
}

void OnboardingHero::paintHero(QPainter &painter, const QRectF &rect, OnboardingIllustration illustration,
                               const Localize &localize, QList<QRectF> *textBoxes)
{
    // Set only for the length of this call, then reset below; the text helpers append to it while
    // it is non-null.
    paintedTextBoxes = textBoxes;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // IntersectClip keeps the rounded-corner clip from paintEvent and adds this rect to it.
    painter.setClipRect(rect, Qt::IntersectClip);
    const auto [start, end] = onboardingHeroPalette(illustration);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.save();
    painter.setOpacity(painter.opacity() * kGradientOpacity);
    painter.fillRect(rect, gradient);
    painter.restore();
    // A fixed radius of kShadeOuter px around the rect's centre, whatever the rect's size.
    QRadialGradient shade(rect.center(), kShadeOuter);
    shade.setColorAt(kShadeInner / kShadeOuter, Qt::transparent);
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, float(kShadeOpacity)));
    painter.fillRect(rect, shade);

    const QRectF area = rect.adjusted(kContentPadding, kContentPadding, -kContentPadding, -kContentPadding);
    switch (illustration) {
    case OnboardingIllustration::aiOnline: paintAiOnline(painter, area); break;
    case OnboardingIllustration::offline: paintOffline(painter, area); break;
    case OnboardingIllustration::replaceSelection: paintReplaceSelection(painter, area); break;
    case OnboardingIllustration::resultWindow: paintResultWindow(painter, area, localize); break;
    // The gradient's start colour is passed as the cut colour, so the arrow inside the white disc
    // matches the background.
    case OnboardingIllustration::classicTranslator: paintClassicTranslator(painter, area, start, localize); break;
    case OnboardingIllustration::menuBar: paintMenuBar(painter, area, localize); break;
    case OnboardingIllustration::accessibility: paintAccessibility(painter, area, localize); break;
    }
    painter.restore();
    paintedTextBoxes = nullptr;
}

void OnboardingHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect();
    if (m_topCornerRadius > 0) {
        QPainterPath shape;
        // The rounded rect is extended down by the radius, so its bottom corners fall outside the
        // widget and only the top corners show as round.
        shape.addRoundedRect(whole.adjusted(0, 0, 0, m_topCornerRadius), m_topCornerRadius, m_topCornerRadius);
        painter.setClipPath(shape);
    }
    if (!isTransitioning()) {
        paintHero(painter, whole, m_illustration, m_localize);
        return;
    }
    // The old picture leaves to the leading edge, the new one comes in from the trailing edge.
    const double progress = m_transition->currentValue().toDouble();
    const double width = whole.width();
    // Right to left, the slide is mirrored.
    const double direction = layoutDirection() == Qt::RightToLeft ? -1.0 : 1.0;
    painter.save();
    painter.setOpacity(1.0 - progress);
    paintHero(painter, whole.translated(-direction * progress * width, 0), m_previous, m_localize);
    painter.restore();
    painter.save();
    painter.setOpacity(progress);
    paintHero(painter, whole.translated(direction * (1.0 - progress) * width, 0), m_illustration, m_localize);
    painter.restore();
}

} // namespace velarix
