#pragma once

#include "platform/DesktopColorScheme.h"

#include <QColor>
#include <QObject>
#include <QPalette>

namespace velarix {

// The one colour scheme of the whole application, taken from the desktop: the appearance
// portal's preference where it states one, else the platform palette's own, followed when the
// desktop changes it (a new theme of the platform theme, QEvent::ThemeChange, or a palette the
// desktop's integration sets, QEvent::ApplicationPaletteChange). It is set as the
// application palette, so every window and pop-up draws it from its first paint and follows a
// change through the ordinary palette-change events.
//
// - The desktop prefers dark while the platform palette is light (a desktop without a dark Qt
//   theme): a complete dark palette with the platform's accent, drawn with the Fusion style,
//   which paints every control from the palette (check boxes and radio buttons with a clear
//   rim).
// - Otherwise the platform palette and style stay; only a role pair that falls short of the
//   contrast floors below is brought up to them (see readablePalette).
// Main thread only.
class ApplicationColorScheme final : public QObject {
    Q_OBJECT
public:
    // Takes the running application's palette and style as the platform's, applies the
    // desktop's scheme at once and follows its changes. Called once, before the first window;
    // later calls return the same object.
    static ApplicationColorScheme &install(DesktopColorScheme &desktop = DesktopColorScheme::shared());
    // Null before install().
    static ApplicationColorScheme *instance();

    // The scheme the application palette draws now.
    ColorScheme scheme() const;

Q_SIGNALS:
    // After the application palette changed for a new desktop preference.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ApplicationColorScheme(DesktopColorScheme &desktop);
    void apply();
    // Takes the platform's palette anew after the desktop changed it.
    void followPlatform();
    // Whether the application palette `now` was set by someone else than apply(): another
    // resolve mask, or another colour in a role apply() set.
    bool setByOthers(const QPalette &now) const;

    DesktopColorScheme &m_desktop;
    QPalette m_platformPalette;
    QPalette m_platformToolTipPalette;
    QString m_platformStyle;
    bool m_ownStyle = false;
    // The application palette as apply() left it.
    QPalette m_applied;
    bool m_applying = false;
    bool m_followPending = false;
};

// Contrast floors: body text against its background, and secondary text (hints, captions,
// placeholders).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kSecondaryTextContrast = 3.0;

// The scheme a palette draws: dark when its window colour is dark.
ColorScheme colorSchemeOfPalette(const QPalette &palette);

// Relative luminance of a colour (sRGB), and the contrast ratio of two colours (1 to 21).
// A translucent foreground is first laid over the (opaque) background.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &foreground, const QColor &background);
// The colour of the same hue, made lighter on a dark background or darker on a light one just
// as far as needed to reach `ratio` against `background`; unchanged when it already does.
QColor withContrast(const QColor &colour, const QColor &background, double ratio);

// A complete dark palette (every role, every colour group) around the given accent.
QPalette darkPalette(const QColor &accent);
// The palette with each role pair our texts use brought up to the contrast floors: text on
// base, window text on window, button text on button, highlighted text on the highlight,
// tool tips, links on base and window (4.5:1), placeholder text on base and window (3:1).
// The active and inactive groups only: disabled controls are meant to recede.
QPalette readablePalette(QPalette palette);

} // namespace velarix
