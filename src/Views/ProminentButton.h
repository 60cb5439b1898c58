#pragma once

#include <QPushButton>

namespace velarix {

// The one prominent action of a window ("Got It"): a flat, rounded button in the accent colour
// with its text in the accent's text colour, drawn from the palette at each paint so that it
// follows the colour scheme. The style's own bevel would lighten the accent under a light text;
// here every state (hovered, pressed) keeps the text at the contrast floor against the fill it
// is actually drawn on. The focus shows as a ring inside the edge.
class ProminentButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ProminentButton(QWidget *parent = nullptr);

    // The fill behind the text in the button's present state.
    QColor fillColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velarix
