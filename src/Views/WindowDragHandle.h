#pragma once

#include <QPoint>
#include <QWidget>

namespace velarix {

// The drag surface behind a floating panel's content: a press on it (or on content that lets
// the press through, such as a plain label) followed by motion with the button still held
// moves the whole window, through the window manager where it can (QWindow::startSystemMove),
// by following the pointer otherwise. A press and release without motion between them (a tap,
// a click sent at one instant) starts no move. The first click on an inactive panel drags at
// once.
class WindowDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragHandle(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Pressed: the left button went down here and has not moved yet. Following: the window
    // follows the pointer itself (no window manager moves it).
    bool m_pressed = false;
    bool m_following = false;
    QPoint m_pressPosition;
    QPoint m_grabOffset;
};

} // namespace velarix
