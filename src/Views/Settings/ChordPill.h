#pragma once

#include <QLabel>

namespace velarix {

// The chord of a hot-key row ("Not set" when there is none) on a rounded, faintly tinted fill
// taken from the palette.
class ChordPill final : public QLabel {
    Q_OBJECT
public:
    explicit ChordPill(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velarix
