#pragma once

#include <QPoint>
#include <QWidget>

namespace velarix {

// The drag surface behind a floating panel's content: a press on it (or on content that lets
// the press through, such as a plain label) moves the whole window, through the window
// manager where it can (QWindow::startSystemMove), by following the pointer otherwise. The
// first click on an inactive panel drags at once.
class WindowDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragHandle(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_following = false;
    QPoint m_grabOffset;
};

} // namespace velarix
