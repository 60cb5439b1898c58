#pragma once

#include "platform/DesktopColorScheme.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace velarix {

// The settings window's appearance: the light or dark look of the desktop's colour scheme
// (the appearance portal's preference where it states one, else the application palette's).
// It is checked when the window is shown, resized or activated and when the desktop's scheme
// or palette changes, and applied to the window only when it differs from the look applied
// last: re-applying on every resize or layout would change the palette, which lays the
// window out again.
class SettingsWindowChrome final : public QObject {
    Q_OBJECT
public:
    explicit SettingsWindowChrome(QWidget *window, DesktopColorScheme &scheme = DesktopColorScheme::shared());

    // The scheme the desktop asks for now.
    ColorScheme desktopScheme() const;
    std::optional<ColorScheme> appliedScheme() const { return m_applied; }
    // How many times a look was applied to the window.
    int applications() const { return m_applications; }

    // Applies the desktop's scheme when it differs from the one applied last.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(ColorScheme scheme);

    QPointer<QWidget> m_window;
    DesktopColorScheme &m_scheme;
    std::optional<ColorScheme> m_applied;
    int m_applications = 0;
};

// The scheme a palette draws: dark when its window colour is dark.
ColorScheme colorSchemeOfPalette(const QPalette &palette);
// A palette of the scheme: the application's own when it already draws that scheme, else a
// standard light or dark one with the application's accent.
QPalette paletteForScheme(ColorScheme scheme);

} // namespace velarix
