/*
 * Keeps a widget's text colour derived from the palette it inherits. Each tone is a TextTone child
 * object that filters the widget's PaletteChange events and rewrites only the WindowText entry of
 * the widget's palette through its Derive function. `follow` removes an earlier tone and resets
 * the palette before it attaches a new one; `primary` and `tertiary` attach none.
 * `secondaryColour` and `tintColour` expose the same derivations for hand painting.
 */
#include "Views/TextTone.h"

#include "platform/ApplicationColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace velarix {

namespace {

// A multiplier on the text's own alpha: opaque black (alpha 1.0) becomes alpha 0.62.
constexpr double kSecondaryOpacity = 0.62;
// An absolute alpha that replaces the text's own, unlike the secondary multiplier.
constexpr double kSeparatorOpacity = 0.14;

TextTone *toneOf(QWidget *widget)
{
    // Only direct children count, so a tone attached to a child widget is never taken for this
    // widget's.
    return widget->findChild<TextTone *>(QString(), Qt::FindDirectChildrenOnly);
}

// The palette the widget would have without the colour it was given.
QPalette inheritedPalette(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    // A window, or a widget without a parent, takes the application's palette for its class.
    return parent && !widget->isWindow() ? parent->palette() : QApplication::palette(widget);
}

} // namespace

// Parented to the widget, so the tone is deleted along with it.
TextTone::TextTone(QWidget *widget, Derive derive) : QObject(widget), m_widget(widget), m_derive(std::move(derive))
{
    widget->installEventFilter(this);
}

void TextTone::follow(QWidget *widget, Derive derive)
{
    if (TextTone *previous = toneOf(widget)) {
        // Drops the colour it gave: the widget inherits its palette again.
        delete previous;
        widget->setPalette(QPalette());
    }
    // Reset because `tertiary` changes the role; it sets its own role after this call.
    widget->setForegroundRole(QPalette::WindowText);
    // An empty Derive leaves the widget without a tone; otherwise the colour is applied at once,
    // since no palette change may come.
    if (derive)
        (new TextTone(widget, std::move(derive)))->recolour();
}

void TextTone::secondary(QWidget *widget)
{
    follow(widget, &TextTone::secondaryColour);
}

void TextTone::tertiary(QWidget *widget)
{
    follow(widget, {});
    // Set after `follow`, which resets the role to WindowText.
    widget->setForegroundRole(QPalette::PlaceholderText);
}

void TextTone::tinted(QWidget *widget, const QColor &hue)
{
    follow(widget, [hue](const QPalette &inherited) { return tintColour(hue, inherited); });
}

void TextTone::separator(QWidget *widget)
{
    follow(widget, [](const QPalette &inherited) {
        QColor colour = inherited.color(QPalette::WindowText);
        colour.setAlphaF(float(kSeparatorOpacity));
        return colour;
    });
}

void TextTone::primary(QWidget *widget)
{
    follow(widget, {});
}

QColor TextTone::secondaryColour(const QPalette &palette)
{
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(colour.alphaF() * kSecondaryOpacity));
    return colour;
}

QColor TextTone::tintColour(const QColor &hue, const QPalette &palette)
{
    // The hue goes through `withContrast` against the window colour, then that result against the
    // base colour, with the same contrast target both times.
    const QColor onWindow = withContrast(hue, palette.color(QPalette::Window), kTextContrast);
    return withContrast(onWindow, palette.color(QPalette::Base), kTextContrast);
}

bool TextTone::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::PaletteChange)
        recolour();
    return QObject::eventFilter(watched, event);
}

void TextTone::recolour()
{
    // Derived from the inherited palette, not the widget's own, which already holds the last
    // derived colour: secondary would otherwise dim again each time (0.62, then 0.38).
    const QColor colour = m_derive(inheritedPalette(m_widget));
    // `setPalette` sends the widget another PaletteChange, which the filter answers by calling
    // this again; the equality check ends that round.
    if (m_widget->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_widget->setPalette(palette);
}

} // namespace velarix
