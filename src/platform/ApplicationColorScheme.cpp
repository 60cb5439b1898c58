#include "platform/ApplicationColorScheme.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace velarix {

namespace {

const QString kPaletteStyle = QStringLiteral("Fusion");
// The rim of check boxes and radio buttons: the text colour, faded, stands out from the window
// and from the box's fill.
constexpr double kIndicatorRimOpacity = 0.55;

// Fusion, whose controls are drawn from the palette, with check boxes and radio buttons that
// show a clear rim on a dark window too (Fusion's own rim is a shade of the window colour and
// all but vanishes there).
class PaletteStyle final : public QProxyStyle {
public:
    PaletteStyle() : QProxyStyle(QStyleFactory::create(kPaletteStyle)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck;
        if (!box && element != PE_IndicatorRadioButton)
            return;
        QColor rim = option->palette.color(QPalette::WindowText);
        rim.setAlphaF(float(rim.alphaF() * kIndicatorRimOpacity));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(rim, 1.0));
        painter->setBrush(Qt::NoBrush);
        const QRectF rect = QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5);
        if (box)
            painter->drawRect(rect);
        else
            painter->drawEllipse(rect);
        painter->restore();
    }
};

ApplicationColorScheme *installed = nullptr;

double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor over(const QColor &foreground, const QColor &background)
{
    const double a = foreground.alphaF();
    if (a >= 1.0)
        return foreground;
    const auto mix = [a](double f, double b) { return f * a + b * (1.0 - a); };
    return QColor::fromRgbF(float(mix(foreground.redF(), background.redF())),
                            float(mix(foreground.greenF(), background.greenF())),
                            float(mix(foreground.blueF(), background.blueF())));
}

// The colours of one group that a pair is checked in.
void raise(QPalette &palette, QPalette::ColorGroup group, QPalette::ColorRole role, QPalette::ColorRole against,
           double ratio)
{
    palette.setColor(group, role, withContrast(palette.color(group, role), palette.color(group, against), ratio));
}

} // namespace

ColorScheme colorSchemeOfPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &foreground, const QColor &background)
{
    const double a = relativeLuminance(over(foreground, background));
    const double b = relativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor withContrast(const QColor &colour, const QColor &background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor solid = over(colour, background).toHsl();
    // Towards white or towards black, whichever side of the background has room for the ratio.
    const double backgroundLuminance = relativeLuminance(background);
    const bool lighter = (1.05 / (backgroundLuminance + 0.05)) >= ((backgroundLuminance + 0.05) / 0.05);
    const float hue = solid.hslHueF() < 0 ? 0 : solid.hslHueF();
    const float saturation = solid.hslSaturationF();
    double near = solid.lightnessF();
    double far = lighter ? 1.0 : 0.0;
    // Judged as drawn, in 8-bit channels: a colour found exactly on the ratio may otherwise
    // round to a hair below it on the screen.
    const auto at = [&](double lightness) { return QColor(QColor::fromHslF(hue, saturation, float(lightness)).rgb()); };
    if (contrastRatio(at(far), background) < ratio)
        return at(far);  // as far as the colour goes
    for (int step = 0; step < 24; ++step) {
        const double middle = (near + far) / 2;
        if (contrastRatio(at(middle), background) >= ratio)
            far = middle;
        else
            near = middle;
    }
    return at(far);
}

QPalette darkPalette(const QColor &accent)
{
    const QColor window(0x2d, 0x2d, 0x30);
    const QColor base(0x1e, 0x1e, 0x21);
    const QColor text(0xee, 0xee, 0xf0);
    const QColor secondary(0xa8, 0xa8, 0xae);
    const QColor button(0x3c, 0x3c, 0x41);
    // White text on the accent needs a deep enough accent.
    const QColor highlight = withContrast(accent.isValid() ? accent : QColor(0x35, 0x84, 0xe4), Qt::white, kTextContrast);

    QPalette dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor shownText = disabled ? QColor(0x7a, 0x7a, 0x80) : text;
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, shownText);
        dark.setColor(group, QPalette::Base, disabled ? window : base);
        dark.setColor(group, QPalette::AlternateBase, QColor(0x36, 0x36, 0x3a));
        dark.setColor(group, QPalette::Text, shownText);
        dark.setColor(group, QPalette::PlaceholderText, disabled ? QColor(0x68, 0x68, 0x6e) : secondary);
        dark.setColor(group, QPalette::Button, button);
        dark.setColor(group, QPalette::ButtonText, shownText);
        dark.setColor(group, QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
        dark.setColor(group, QPalette::Light, QColor(0x52, 0x52, 0x58));
        dark.setColor(group, QPalette::Midlight, QColor(0x46, 0x46, 0x4b));
        dark.setColor(group, QPalette::Mid, QColor(0x5a, 0x5a, 0x60));
        dark.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x1a));
        dark.setColor(group, QPalette::Shadow, QColor(0x0a, 0x0a, 0x0b));
        dark.setColor(group, QPalette::Highlight, disabled ? QColor(0x4a, 0x4a, 0x50) : highlight);
        dark.setColor(group, QPalette::HighlightedText, disabled ? QColor(0xa0, 0xa0, 0xa6) : QColor(Qt::white));
        dark.setColor(group, QPalette::Link, disabled ? QColor(0x6a, 0x7e, 0x96) : QColor(0x7c, 0xb8, 0xff));
        dark.setColor(group, QPalette::LinkVisited, disabled ? QColor(0x7a, 0x70, 0x96) : QColor(0xc0, 0xa0, 0xff));
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3f));
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::NoRole, Qt::transparent);
    }
    return dark;
}

QPalette readablePalette(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        raise(palette, group, QPalette::Text, QPalette::Base, kTextContrast);
        raise(palette, group, QPalette::WindowText, QPalette::Window, kTextContrast);
        raise(palette, group, QPalette::ButtonText, QPalette::Button, kTextContrast);
        raise(palette, group, QPalette::ToolTipText, QPalette::ToolTipBase, kTextContrast);
        // The highlight gives way, not its text.
        raise(palette, group, QPalette::Highlight, QPalette::HighlightedText, kTextContrast);
        for (const QPalette::ColorRole background : {QPalette::Base, QPalette::Window}) {
            raise(palette, group, QPalette::Link, background, kTextContrast);
            raise(palette, group, QPalette::LinkVisited, background, kTextContrast);
            raise(palette, group, QPalette::PlaceholderText, background, kSecondaryTextContrast);
        }
    }
    return palette;
}

ApplicationColorScheme &ApplicationColorScheme::install(DesktopColorScheme &desktop)
{
    if (!installed)
        installed = new ApplicationColorScheme(desktop);  // lives for the whole process
    return *installed;
}

ApplicationColorScheme *ApplicationColorScheme::instance()
{
    return installed;
}

ApplicationColorScheme::ApplicationColorScheme(DesktopColorScheme &desktop)
    : QObject(qApp), m_desktop(desktop), m_platformPalette(QApplication::palette()),
      m_platformToolTipPalette(QToolTip::palette()),
      m_platformStyle(QApplication::style()->name())
{
    connect(&m_desktop, &DesktopColorScheme::changed, this, &ApplicationColorScheme::apply);
    apply();
    qApp->installEventFilter(this);
}

bool ApplicationColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // The palette we set ourselves sends these too; only the desktop's own changes count.
    if (m_applying)
        return false;
    const bool paletteChange = event->type() == QEvent::ApplicationPaletteChange && watched == qApp;
    const bool themeChange = event->type() == QEvent::ThemeChange && watched->isWindowType();
    if ((paletteChange || themeChange) && !m_followPending) {
        // One change of the desktop's reaches every window: followed once, after all of it.
        m_followPending = true;
        QMetaObject::invokeMethod(this, &ApplicationColorScheme::followPlatform, Qt::QueuedConnection);
    }
    return false;
}

bool ApplicationColorScheme::setByOthers(const QPalette &now) const
{
    if (now.resolveMask() != m_applied.resolveMask())
        return true;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (m_applied.isBrushSet(g, r) && now.brush(g, r) != m_applied.brush(g, r))
                return true;
        }
    }
    return false;
}

void ApplicationColorScheme::followPlatform()
{
    m_followPending = false;
    const QPalette now = QApplication::palette();
    if (setByOthers(now)) {
        // The desktop's integration (a platform theme, a settings tool) set the application
        // palette itself: that is the platform's now.
        m_platformPalette = now;
    } else {
        // The platform theme changed under the palette we set, which hides the theme's own
        // colours: dropped for a moment, the application palette is the theme's again.
        const QScopedValueRollback applying(m_applying, true);
        QApplication::setPalette(QPalette());
        m_platformPalette = QApplication::palette();
    }
    m_platformToolTipPalette = QApplication::palette("QTipLabel");
    apply();
}

ColorScheme ApplicationColorScheme::scheme() const
{
    return colorSchemeOfPalette(QApplication::palette());
}

void ApplicationColorScheme::apply()
{
    const QScopedValueRollback applying(m_applying, true);
    const ColorScheme platform = colorSchemeOfPalette(m_platformPalette);
    const ColorScheme wanted = m_desktop.portalPreference().value_or(platform);
    if (wanted == ColorScheme::dark && platform == ColorScheme::light) {
        // The style goes first: setting a style re-resolves the application palette.
        if (!m_ownStyle) {
            QApplication::setStyle(new PaletteStyle);
            m_ownStyle = true;
        }
        const QPalette dark = readablePalette(darkPalette(m_platformPalette.color(QPalette::Highlight)));
        QApplication::setPalette(dark);
        // Tool tips keep a palette of their own, taken from the platform at start.
        QToolTip::setPalette(dark);
    } else {
        if (m_ownStyle) {
            QApplication::setStyle(m_platformStyle);
            m_ownStyle = false;
        }
        const QPalette readable = readablePalette(m_platformPalette);
        // The platform's own palette, unless it falls short of the floors. Left unset, the
        // application palette is the platform theme's own; one set by the desktop's
        // integration is kept as it set it.
        QApplication::setPalette(readable == m_platformPalette && m_platformPalette.resolveMask() == 0 ? QPalette()
                                                                                                      : readable);
        QToolTip::setPalette(readablePalette(m_platformToolTipPalette));
    }
    m_applied = QApplication::palette();
    Q_EMIT changed();
}

} // namespace velarix
