#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class QPalette;
class QWidget;

namespace velarix {

// The colour of a widget's text, derived from the palette it inherits and derived again after
// every palette change, so that a label keeps the right tone when the desktop switches between
// light and dark (a colour copied into the label's palette once would stay the old scheme's).
// A widget has one tone at a time; giving another replaces it. The widget's palette is its
// parent's but for the text colour.
class TextTone final : public QObject {
    Q_OBJECT
public:
    // The window text, dimmed for hints and status lines.
    static void secondary(QWidget *widget);
    // The placeholder text colour (dimmer still).
    static void tertiary(QWidget *widget);
    // A status tint (warning, error, success) of the given hue, made light or dark enough to be
    // read on the inherited window and base colours.
    static void tinted(QWidget *widget, const QColor &hue);
    // The separator colour of dividers (the window text, faint).
    static void separator(QWidget *widget);
    // The plain window text again.
    static void primary(QWidget *widget);

    // The colours the functions above give, for text or symbols painted by hand.
    static QColor secondaryColour(const QPalette &palette);
    static QColor tintColour(const QColor &hue, const QPalette &palette);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Derive = std::function<QColor(const QPalette &inherited)>;
    TextTone(QWidget *widget, Derive derive);
    static void follow(QWidget *widget, Derive derive);
    void recolour();

    QWidget *m_widget;
    Derive m_derive;
};

} // namespace velarix
