/*
 * Draws Velarix's custom surfaces and builds small styled widgets. Free helpers paint the rounded
 * floating-panel surface and the inset content well. VelarixFloatingSurface and VelarixContentWell
 * call those helpers in their paint events, and VelarixListRowButton adds a pickable row. Radii
 * come from a StyleTweaker, either the one passed in or the shared one; it is held by reference,
 * so a passed one must outlive the widget. DesktopAppearance settings choose between animated and
 * instant row fills and between translucent and opaque surfaces.
 */
#include "Views/VelarixStyles.h"

#include "Views/StyleTweaker.h"
#include "Views/TextTone.h"
#include "platform/DesktopAppearance.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QVariantAnimation>

namespace velarix {

namespace {

// Fill opacities, strongest state first; each replaces the colour's alpha rather than scaling it.
constexpr double kPressedOpacity = 0.22;
constexpr double kSelectedOpacity = 0.16;
constexpr double kHoverOpacity = 0.12;
constexpr int kPressAnimationMs = 100;
constexpr int kHoverAnimationMs = 120;
constexpr int kRowPaddingH = 8;
constexpr int kRowPaddingV = 6;
constexpr int kIconGap = 6;
constexpr double kTranslucentAlpha = 0.94;

// Sets the alpha outright: a colour already at alpha 0.5 given 0.12 ends at 0.12, not 0.06.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QFrame *makeDivider(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    TextTone::separator(line);
    return line;
}

QLabel *passThroughLabel(const QString &text, StyleFontRole role, QPalette::ColorRole colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font(role));
    label->setForegroundRole(colour);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Checked in priority order, so a row that is both pressed and selected gets the 0.22 fill.
QColor VelarixListRowButtonStyle::fill(const QPalette &palette) const
{
    const QColor accent = palette.color(QPalette::Highlight);
    if (pressed)
        return withOpacity(accent, kPressedOpacity);
    if (selected)
        return withOpacity(accent, kSelectedOpacity);
    if (hovering)
        return withOpacity(palette.color(QPalette::Highlight), kHoverOpacity);
    return Qt::transparent;
}

// Reduced motion wins over the kind of change; 0 makes updateFill jump straight to the target.
int VelarixListRowButtonStyle::animationMs(bool pressChange, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    return pressChange ? kPressAnimationMs : kHoverAnimationMs;
}

VelarixListRowButton::VelarixListRowButton(const QString &text, QWidget *parent, const StyleTweaker *tweaker)
    : QAbstractButton(parent), m_tweaker(tweaker ? *tweaker : StyleTweaker::shared())
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Each animation step stores the interpolated colour in m_fill and repaints; paintEvent only
    // reads m_fill.
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fill = value.value<QColor>();
        update();
    });
    // isDown() has already changed when pressed and released are emitted, so targetFill sees the
    // new press state.
    connect(this, &QAbstractButton::pressed, this, [this] { updateFill(true); });
    connect(this, &QAbstractButton::released, this, [this] { updateFill(true); });
}

void VelarixListRowButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Selection changes jump: stopping the animation keeps a running hover or press fade from
    // overwriting the new fill.
    m_animation->stop();
    m_fill = targetFill();
    update();
}

void VelarixListRowButton::setLeadingIcon(const QIcon &icon)
{
    m_leadingIcon = icon;
    updateGeometry();
    update();
}

QColor VelarixListRowButton::targetFill() const
{
    // Derived from the live state at each call, so it names the end point even while an animation
    // is still running.
    return VelarixListRowButtonStyle{isDown(), m_selected, m_hovering}.fill(palette());
}

void VelarixListRowButton::updateFill(bool pressChange)
{
    const QColor target = targetFill();
    const int duration = VelarixListRowButtonStyle::animationMs(pressChange, DesktopAppearance::shared().reduceMotion());
    m_animation->stop();
    // A hidden row shows no fade, so its fill is set at once and is already right when the row is
    // shown.
    if (duration == 0 || !isVisible()) {
        m_fill = target;
        update();
        return;
    }
    m_animation->setDuration(duration);
    // Starting from the colour painted now lets an interrupted fade go on from where it stood
    // instead of snapping back.
    m_animation->setStartValue(m_fill);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize VelarixListRowButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width also keeps one glyph height plus a gap for the trailing check mark, whether or not
    // one is drawn. For example, text 60 and height 16 give 60+16+16+6 = 98, plus 22 with an icon;
    // the height is 16+12 = 28.
    int width = metrics.horizontalAdvance(text()) + 2 * kRowPaddingH + metrics.height() + kIconGap;
    if (!m_leadingIcon.isNull())
        width += metrics.height() + kIconGap;
    return {width, metrics.height() + 2 * kRowPaddingV};
}

void VelarixListRowButton::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    updateFill(false);
    QAbstractButton::enterEvent(event);
}

void VelarixListRowButton::leaveEvent(QEvent *event)
{
    m_hovering = false;
    updateFill(false);
    QAbstractButton::leaveEvent(event);
}

void VelarixListRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = m_tweaker.usedListRowRadius();
    // The fill covers the whole rect, so with a transparent m_fill only the icon, mark and text
    // show.
    painter.fillPath(roundedPath(QRectF(rect()), radius), m_fill);

    const QFontMetrics metrics(font());
    const int glyph = metrics.height();
    QRect content = rect().adjusted(kRowPaddingH, kRowPaddingV, -kRowPaddingH, -kRowPaddingV);
    if (!m_leadingIcon.isNull()) {
        // The icon is a square one glyph high, centred vertically; the text then starts a gap
        // after it.
        const QRect iconRect(content.left(), content.center().y() - glyph / 2, glyph, glyph);
        m_leadingIcon.paint(&painter, iconRect);
        content.setLeft(iconRect.right() + 1 + kIconGap);
    }
    if (m_selected) {
        // For glyph 16 the mark box is 11.2 by 8.8, its left edge 12.8 in from the content's
        // right. The tick runs from the middle left down to 38% of the width at the bottom, then
        // up to the top right.
        const QRectF mark(content.right() - glyph * 0.8, content.center().y() - glyph * 0.3, glyph * 0.7, glyph * 0.55);
        QPainterPath check;
        check.moveTo(mark.left(), mark.center().y());
        check.lineTo(mark.left() + mark.width() * 0.38, mark.bottom());
        check.lineTo(mark.right(), mark.top());
        painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
        // The text stops a gap before the mark and is elided on the right to fit the space left.
        content.setRight(int(mark.left()) - kIconGap);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeading,
                     metrics.elidedText(text(), Qt::ElideRight, content.width()));
}

FloatingSurfaceLook floatingSurfaceLook(bool reduceTransparency, bool compositing)
{
    // Reduced transparency decides first, whatever the compositor; translucency needs a compositor
    // and no such request.
    if (reduceTransparency)
        return FloatingSurfaceLook::opaqueForReducedTransparency;
    return compositing ? FloatingSurfaceLook::translucent : FloatingSurfaceLook::opaque;
}

void paintFloatingSurface(QPainter &painter, const QRectF &rect, double radius, FloatingSurfaceLook look,
                          const QPalette &palette)
{
    // save/restore leave the caller's pen and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette.color(QPalette::Window);
    if (look == FloatingSurfaceLook::opaqueForReducedTransparency) {
        painter.fillPath(roundedPath(rect, radius), window);
        // A 1 px border inside the edge.
        painter.setPen(QPen(palette.color(QPalette::Mid), 1.0));
        // Inset half a pixel so a 1 px pen falls on whole pixels; the radius shrinks by the same
        // amount to stay concentric, and std::max keeps it from going negative at radius 0.
        painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5)));
    } else {
        painter.fillPath(roundedPath(rect, radius),
                         look == FloatingSurfaceLook::translucent ? withOpacity(window, kTranslucentAlpha) : window);
        // A white rim fading from 0.28 at the top to 0.05 at the bottom, drawn one pixel inside
        // the separator line.
        QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
        rim.setColorAt(0, withOpacity(Qt::white, 0.28));
        rim.setColorAt(1, withOpacity(Qt::white, 0.05));
        // On a light surface a white rim is invisible: add the separator colour beneath it.
        painter.setPen(QPen(withOpacity(palette.color(QPalette::Mid), 0.6), 1.0));
        painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5)));
        painter.setPen(QPen(QBrush(rim), 1.0));
        painter.drawPath(roundedPath(rect.adjusted(1.0, 1.0, -1.0, -1.0), std::max(0.0, radius - 1.0)));
    }
    painter.restore();
}

void paintContentWell(QPainter &painter, const QRectF &rect, double radius, const QPalette &palette, bool focused)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(rect, radius), palette.color(QPalette::Base));
    if (focused) {
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2.0));
        // A 2 px pen centred 1 px in covers exactly the outer two pixels of the well.
        painter.drawPath(roundedPath(rect.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1)));
    } else {
        painter.setPen(QPen(palette.color(QPalette::Mid), 1.0));
        painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5)));
    }
    painter.restore();
}

VelarixFloatingSurface::VelarixFloatingSurface(QWidget *parent, std::optional<double> cornerRadius,
                                               const StyleTweaker *tweaker)
    : WindowDragHandle(parent), m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()), m_cornerRadius(cornerRadius)
{
    // Repaints on appearance changes because look() reads reduceTransparency and compositing at
    // each paint.
    connect(&DesktopAppearance::shared(), &DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

double VelarixFloatingSurface::cornerRadius() const
{
    // A given radius wins; otherwise the tweaker's panel radius is read at each call.
    return m_cornerRadius ? *m_cornerRadius : m_tweaker.usedPanelRadius();
}

FloatingSurfaceLook VelarixFloatingSurface::look() const
{
    const DesktopAppearance &appearance = DesktopAppearance::shared();
    // A panel knows whether it was made translucent; ask the display only elsewhere.
    const QVariant translucent = window()->property(kTranslucentPanelProperty);
    // An unset property (an invalid QVariant) falls back to the display's compositing state.
    const bool compositing = translucent.isValid() ? translucent.toBool() : appearance.compositingActive();
    return floatingSurfaceLook(appearance.reduceTransparency(), compositing);
}

void VelarixFloatingSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFloatingSurface(painter, QRectF(rect()), cornerRadius(), look(), palette());
}

VelarixContentWell::VelarixContentWell(QWidget *parent, std::optional<double> cornerRadius, const StyleTweaker *tweaker)
    : QFrame(parent), m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()), m_cornerRadius(cornerRadius)
{
    // The edge follows the keyboard into and out of the well.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Repaints only when focus leaves or enters a descendant, since holdsFocus is worked out
        // at paint time.
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            update();
    });
}

bool VelarixContentWell::holdsFocus() const
{
    // A text box drawn without a frame of its own inside the well: the well is its frame.
    const QWidget *focused = QApplication::focusWidget();
    // All four must hold: a focus widget, inside the well, that is a scroll area such as a text
    // edit, in the active window. Focus in an inactive window gets the plain edge.
    return focused && isAncestorOf(focused) && qobject_cast<const QAbstractScrollArea *>(focused) && isActiveWindow();
}

double VelarixContentWell::cornerRadius() const
{
    return m_cornerRadius ? *m_cornerRadius : m_tweaker.usedWellRadius();
}

void VelarixContentWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintContentWell(painter, QRectF(rect()), cornerRadius(), palette(), holdsFocus());
}

} // namespace velarix
