#include "Views/WindowDragHandle.h"

#include "platform/x11/X11WindowMove.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

namespace velarix {

WindowDragHandle::WindowDragHandle(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The move waits for a drag: asked for at the first motion, a tap whose pointer slipped a
    // pixel would start a move that the window manager goes on with after the release.
    event->accept();
    m_state = State::pressed;
    m_pressPosition = event->globalPosition();
    m_grabOffset = m_pressPosition.toPoint() - window()->frameGeometry().topLeft();
}

void WindowDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (m_state == State::idle) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: nothing moves without the button held.
        endMove();
        return;
    }
    switch (m_state) {
    case State::idle:
    case State::askedWindowManager:
        return;
    case State::pressed:
        if ((event->globalPosition() - m_pressPosition).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return;
        if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            m_state = State::askedWindowManager;
            return;
        }
        m_state = State::following;
        break;
    case State::following:
        break;
    }
    window()->move(event->globalPosition().toPoint() - m_grabOffset);
}

void WindowDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_state == State::idle) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    endMove();
}

void WindowDragHandle::endMove()
{
    // A release that reaches the window after the window manager was asked to move it came
    // before the manager took the pointer: the manager will never see it, and would move the
    // window with the pointer until the next click.
    if (m_state == State::askedWindowManager)
        cancelWindowManagerMove(window()->windowHandle());
    m_state = State::idle;
}

} // namespace velarix
