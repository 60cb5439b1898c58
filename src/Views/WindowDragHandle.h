#pragma once

#include <QPoint>
#include <QPointF>
#include <QWidget>

namespace velarix {

// The drag surface behind a floating panel's content: a press on it (or on content that lets
// the press through, such as a plain label) followed by motion with the button still held
// moves the whole window, through the window manager where it can (QWindow::startSystemMove),
// by following the pointer otherwise. The move starts once the pointer has gone the platform's
// drag distance (QStyleHints::startDragDistance) with the button held, so a tap whose pointer
// slips a pixel or two starts none, and it ends with the button: a release that comes before
// the window manager took the pointer cancels the manager's move. The first click on an
// inactive panel drags at once.
class WindowDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragHandle(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class State {
        idle,
        // The left button went down here and has not gone the drag distance yet.
        pressed,
        // The window manager was asked to move the window (it takes the pointer).
        askedWindowManager,
        // The window follows the pointer itself (no window manager moves it).
        following,
    };

    void endMove();

    State m_state = State::idle;
    QPointF m_pressPosition;
    QPoint m_grabOffset;
};

} // namespace velarix
