#include "Views/WindowDragHandle.h"

#include <QMouseEvent>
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
    // The move waits for motion: asked for now, a window manager would go on moving the
    // window after a release that has already happened, with no button held.
    event->accept();
    m_pressed = true;
    m_following = false;
    m_pressPosition = event->globalPosition().toPoint();
    m_grabOffset = m_pressPosition - window()->frameGeometry().topLeft();
}

void WindowDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed && !m_following) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: nothing moves without the button held.
        m_pressed = false;
        m_following = false;
        return;
    }
    const QPoint pointer = event->globalPosition().toPoint();
    if (m_pressed) {
        if (pointer == m_pressPosition)
            return;
        m_pressed = false;
        if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
            return;
        m_following = true;
    }
    window()->move(pointer - m_grabOffset);
}

void WindowDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (!m_pressed && !m_following)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    m_following = false;
    event->accept();
}

} // namespace velarix
