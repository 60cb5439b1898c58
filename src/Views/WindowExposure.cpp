/*
 * Defers a callback until a widget's native window is first exposed, then runs it on a later turn
 * of the event loop. whenExposed queues the callback at once if the window is already exposed.
 * Otherwise it makes an ExposureWatch, a child of the window that filters its events, so the watch
 * and its callback die with the window.
 */
#include "Views/WindowExposure.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace velarix {

namespace {

// Waits for the first expose of its window, then goes.
class ExposureWatch final : public QObject {
public:
    ExposureWatch(QWindow *window, std::function<void()> then) : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        // Clearing m_then makes later expose events pass through without running the callback
        // twice.
        if (event->type() == QEvent::Expose && m_then && window->isExposed()) {
            window->removeEventFilter(this);
            // After the expose has been handled.
            QMetaObject::invokeMethod(window, std::exchange(m_then, {}), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void whenExposed(QWidget *widget, std::function<void()> then)
{
    QWindow *window = widget ? widget->windowHandle() : nullptr;
    // With no widget or no native window yet, the callback is dropped.
    if (!window)
        return;
    if (window->isExposed())
        QMetaObject::invokeMethod(window, std::move(then), Qt::QueuedConnection);
    else
        new ExposureWatch(window, std::move(then));
}

} // namespace velarix
