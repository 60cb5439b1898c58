#pragma once

#include <QLabel>

namespace velarix {

// A text on a rounded, faintly tinted fill taken from the palette: the chord of a hot-key row
// ("Not set" when there is none) and, larger, the chord display of the binding sheet.
class ChordPill final : public QLabel {
    Q_OBJECT
public:
    explicit ChordPill(int radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
};

} // namespace velarix
