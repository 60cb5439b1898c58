#pragma once

#include <QWidget>

class QVariantAnimation;

namespace velarix {

// A small spinning arc while something runs (still while the desktop asks for less motion).
class BusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_spin = nullptr;
    int m_angle = 0;
};

} // namespace velarix
