/*
 * A frameless top-level panel that hosts one content widget. `installRoundedChrome` puts the host
 * in a layout; under compositing the panel turns translucent and gets margins for a soft shadow it
 * paints itself, and otherwise it is masked to a rounded rectangle. `panelFrame`,
 * `setPanelFrameOrigin` and `setContentSize` convert between the visible panel and the larger
 * widget geometry that includes those margins. Floating panels stay on top, Tab first follows
 * ReadingTabOrder, and closing and moving are reported through signals.
 */
#include "Views/VelarixKeyablePanel.h"

#include "Views/ReadingTabOrder.h"
#include "Views/TopLevelAccessible.h"
#include "Views/VelarixStyles.h"
#include "Views/WindowOrigins.h"
#include "platform/DesktopAppearance.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace velarix {

namespace {

// The shadow: black at 0.38, blurred over 18 px, 7 px below the panel.
constexpr double kShadowOpacity = 0.38;
// With an 18-pixel blur and a 7-pixel drop, the margins come to 18 on the left and right, 11 at
// the top and 25 at the bottom.
constexpr int kShadowRadius = 18;
constexpr int kShadowOffsetY = 7;
// Where `centerPanel` puts the panel: its free space split one third above, two below.
constexpr double kCentreAbove = 1.0 / 3.0;

Qt::WindowFlags panelFlags(bool promotesDockIcon, bool floating)
{
    // A panel that promotes the dock icon is a normal window (in the task bar); the others
    // are tool windows.
    Qt::WindowFlags flags = (promotesDockIcon ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint;
    // Only a floating panel stays above other windows.
    if (floating)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// One pass of a box blur over the alpha channel, horizontally, then vertically.
void boxBlur(QImage &image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    // One buffer sized for the longer side serves both the horizontal and the vertical pass.
    std::vector<int> line(std::max(width, height));
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? height : width;
        const int inner = horizontal ? width : height;
        for (int o = 0; o < outer; ++o) {
            const auto at = [&](int i) -> uchar & {
                // A reference into the scan line: Alpha8 stores one byte per pixel, so index `i`
                // is column `i` of row `o`, or row `i` of column `o`.
                return horizontal ? image.scanLine(o)[i] : image.scanLine(i)[o];
            };
            for (int i = 0; i < inner; ++i)
                line[i] = at(i);
            int sum = 0;
            const int span = 2 * radius + 1;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, inner - 1)];
            for (int i = 0; i < inner; ++i) {
                // A running sum: each step adds the pixel entering the window and drops the one
                // leaving it, so with a radius of 6 every output is the mean of 13 pixels.
                at(i) = uchar(sum / span);
                sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    pass(true);
    pass(false);
}

} // namespace

VelarixKeyablePanel::VelarixKeyablePanel(bool promotesDockIcon, QWidget *parent)
    : QWidget(parent, panelFlags(promotesDockIcon, !promotesDockIcon)),
      m_promotesDockIcon(promotesDockIcon),
      m_floating(!promotesDockIcon)
{
    // Installed before the panel can be reached by a screen reader.
    TopLevelAccessible::install();
    setAttribute(Qt::WA_DeleteOnClose);
}

void VelarixKeyablePanel::setFloatingPanel(bool floating)
{
    if (m_floating == floating)
        return;
    m_floating = floating;
    const Qt::WindowFlags flags = panelFlags(m_promotesDockIcon, floating);
    // A shown window gets its flags in place; for a hidden one, `setWindowFlags` takes effect the
    // next time it is shown.
    if (QWindow *handle = windowHandle(); handle && isVisible()) {
        // Applied to the shown window directly, without hiding and re-creating it.
        overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    setWindowFlags(flags);
}

void VelarixKeyablePanel::installRoundedChrome(QWidget *host, double cornerRadius)
{
    // A negative radius counts as 0, which turns the mask off.
    m_cornerRadius = std::max(0.0, cornerRadius);
    m_translucent = DesktopAppearance::shared().compositingActive();
    // The margins exist only under compositing; an opaque panel's frame is its whole geometry.
    m_chromeMargins = m_translucent ? QMargins(kShadowRadius, kShadowRadius - kShadowOffsetY, kShadowRadius,
                                               kShadowRadius + kShadowOffsetY)
                                    : QMargins();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    setProperty(kTranslucentPanelProperty, m_translucent);
    setAttribute(Qt::WA_NoSystemBackground, m_translucent);
    // The layout is created on the first call and reused after that.
    if (!layout()) {
        auto *stack = new QVBoxLayout(this);
        stack->setSpacing(0);
    }
    layout()->setContentsMargins(m_chromeMargins);
    // A different earlier host is deleted later; passing the same host again only re-adds it.
    if (m_host && m_host != host)
        m_host->deleteLater();
    m_host = host;
    host->setParent(this);
    layout()->addWidget(host);
    updateMask();
}

QRect VelarixKeyablePanel::panelFrame() const
{
    // For example, a geometry at (100, 100) of 556 by 436, with margins of 18, 11, 18 and 25,
    // gives a frame at (118, 111) of 520 by 400.
    return geometry().marginsRemoved(m_chromeMargins);
}

void VelarixKeyablePanel::setPanelFrameOrigin(QPoint topLeft)
{
    move(topLeft - QPoint(m_chromeMargins.left(), m_chromeMargins.top()));
}

void VelarixKeyablePanel::setContentSize(QSize size)
{
    const QSize full = size.grownBy(m_chromeMargins);
    // The size is fixed, so the layout cannot resize the panel away from its content.
    setFixedSize(full);
    resize(full);
}

void VelarixKeyablePanel::centerPanel()
{
    const std::optional<QRect> area = pointerWorkArea();
    if (!area)
        return;
    const QSize size = panelFrame().size();
    const int x = area->x() + (area->width() - size.width()) / 2;
    // With a work area 1000 high and a panel 400 high, 200 of the free 600 go above; `std::max`
    // keeps a panel taller or wider than the area at its top or left edge.
    const int y = area->y() + int(std::lround((area->height() - size.height()) * kCentreAbove));
    setPanelFrameOrigin({std::max(area->x(), x), std::max(area->y(), y)});
}

void VelarixKeyablePanel::closeEvent(QCloseEvent *event)
{
    // Emitted before the base class handles the event.
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

void VelarixKeyablePanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved();
}

void VelarixKeyablePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void VelarixKeyablePanel::updateMask()
{
    // The mask is used only for an opaque panel with rounded corners; a translucent panel gets its
    // rounding from painting.
    if (!m_host || m_translucent || m_cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // The rounded outline becomes a polygon region, so the mask's edge has no antialiasing.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

const QImage &VelarixKeyablePanel::shadowImage()
{
    const QSize panel = size();
    // The cached shadow is reused for as long as the widget's size stays the same.
    if (m_shadow.size() == panel)
        return m_shadow;
    QImage alpha(panel, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The panel's frame, moved 7 pixels down.
        shape.addRoundedRect(QRectF(rect().marginsRemoved(m_chromeMargins)).translated(0, kShadowOffsetY),
                             m_cornerRadius, m_cornerRadius);
        painter.fillPath(shape, QColor(0, 0, 0, int(255 * kShadowOpacity)));
    }
    // Three box blurs come close to a Gaussian of the shadow's radius.
    for (int i = 0; i < 3; ++i)
        boxBlur(alpha, kShadowRadius / 3);
    m_shadow = QImage(panel, QImage::Format_ARGB32_Premultiplied);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    // Draws the alpha mask onto the premultiplied image that `paintEvent` paints behind the panel.
    painter.drawImage(0, 0, alpha);
    return m_shadow;
}

void VelarixKeyablePanel::paintEvent(QPaintEvent *event)
{
    if (!m_translucent || !m_host) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Source mode clears whatever the window held before, so the shadow is never drawn over an
    // older frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, shadowImage());
    // The view itself must not show the shadow through its own translucent surface.
    QPainterPath hole;
    hole.addRoundedRect(QRectF(m_host->geometry()), m_cornerRadius, m_cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(hole, Qt::black);
}

bool VelarixKeyablePanel::focusNextPrevChild(bool next)
{
    // Only a window tries ReadingTabOrder first; when it moves no focus, Qt's own chain is used.
    return (isWindow() && ReadingTabOrder::moveFocus(this, next)) || QWidget::focusNextPrevChild(next);
}

} // namespace velarix
