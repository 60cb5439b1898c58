/*
 * Decides whether the settings window should look light or dark and gives it a matching palette.
 * colorSchemeOfPalette classifies a palette by its window colour's lightness, and paletteForScheme
 * returns the application palette when that already matches, else one built for the scheme.
 * SettingsWindowChrome filters the window's events and listens to the desktop scheme's `changed`
 * signal; both paths call refresh. refresh compares the wanted scheme with m_applied and calls
 * apply only when they differ, and apply counts each application in m_applications.
 */
#include "Views/Settings/SettingsWindowChrome.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace velarix {

ColorScheme colorSchemeOfPalette(const QPalette &palette)
{
    // QColor::lightness runs from 0 to 255, so the split is at the middle: a window colour of
    // lightness 40 reads as dark, one of 200 as light.
    return palette.color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

QPalette paletteForScheme(ColorScheme scheme)
{
    const QPalette application = QApplication::palette();
    // When the application palette already draws the wanted scheme it is returned unchanged, so
    // the user's own theme colours stay whole.
    if (colorSchemeOfPalette(application) == scheme)
        return application;
    if (scheme == ColorScheme::light) {
        // The style's standard palette takes the application's highlight, so selections keep the
        // accent the rest of the application uses.
        QPalette light = QApplication::style()->standardPalette();
        light.setColor(QPalette::Highlight, application.color(QPalette::Highlight));
        return light;
    }
    // A default-constructed palette is filled role by role. Roles not set here keep QPalette's
    // defaults, and in the Disabled group only the three text roles are set.
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor text(0xe8, 0xe8, 0xea);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x1f, 0x1f, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x37));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4f));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x2f, 0x2f, 0x33));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, application.color(QPalette::Highlight));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x85));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x85));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x85));
    return dark;
}

SettingsWindowChrome::SettingsWindowChrome(QWidget *window, DesktopColorScheme &scheme)
    : QObject(window), m_window(window), m_scheme(scheme)
{
    // The filter sits on the window itself, so eventFilter sees its show, resize, activation,
    // layout and palette-change events. Because the window is also this object's parent, the
    // chrome is deleted along with it.
    window->installEventFilter(this);
    connect(&m_scheme, &DesktopColorScheme::changed, this, &SettingsWindowChrome::refresh);
    // m_applied starts empty, so this first refresh always applies a look.
    refresh();
}

ColorScheme SettingsWindowChrome::desktopScheme() const
{
    // The portal's preference wins when it states one; otherwise the scheme is read from the
    // application palette.
    if (const std::optional<ColorScheme> preference = m_scheme.portalPreference())
        return *preference;
    return colorSchemeOfPalette(QApplication::palette());
}

void SettingsWindowChrome::refresh()
{
    const ColorScheme wanted = desktopScheme();
    // An empty m_applied never equals a scheme, so the first call, and the first call after a
    // palette-change reset, always apply.
    if (m_applied == wanted)
        return;
    apply(wanted);
}

void SettingsWindowChrome::apply(ColorScheme scheme)
{
    m_applied = scheme;
    ++m_applications;
    // m_applied and the count change even when the window is gone, so appliedScheme still reports
    // the last look that was wanted.
    if (m_window)
        m_window->setPalette(paletteForScheme(scheme));
}

bool SettingsWindowChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::LayoutRequest:
            refresh();
            break;
        case QEvent::ApplicationPaletteChange:
            // The desktop's palette itself changed: its look is applied anew once.
            m_applied.reset();
            refresh();
            break;
        default:
            break;
        }
    }
    // The base implementation returns false, so every event still reaches the window after it has
    // been looked at.
    return QObject::eventFilter(watched, event);
}

} // namespace velarix
