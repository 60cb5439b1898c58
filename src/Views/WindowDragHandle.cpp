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
    event->accept();
    QWidget *top = window();
    if (QWindow *handle = top->windowHandle(); handle && handle->startSystemMove())
        return;
    m_following = true;
    m_grabOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void WindowDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_following) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(event->globalPosition().toPoint() - m_grabOffset);
}

void WindowDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_following) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_following = false;
    event->accept();
}

} // namespace velarix
