/*
 * Chooses between the regular and accessory activation policy from the settings window and the
 * visible top-level windows, and hands the choice to the desktop. updateActivationPolicy makes the
 * choice. installWindowObservers puts an application-wide event filter in place, so showing,
 * hiding, closing or activating a top-level window runs it again. The filter and
 * scheduleActivationPolicyUpdate both run it once more from a zero-delay timer. Those timers hold
 * a weak reference to m_alive, so a callback that fires after the controller is gone does nothing.
 */
#include "Shell/ActivationPolicyController.h"

#include "Shell/ShellTimers.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace velarix {

ActivationPolicyController::ActivationPolicyController(Desktop &desktop, ShellTimers &timers, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_timers(timers)
{
}

QWidget *ActivationPolicyController::findSettingsWindow() const
{
    // Until setSettingsWindowTest has been called, no widget counts as the settings window.
    if (!m_isSettingsWindow)
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (m_isSettingsWindow(widget))
            return widget;
    }
    return nullptr;
}

bool ActivationPolicyController::countsAsRegularWindow(const QWidget *window) const
{
    // A floating panel says itself whether it asks for the regular policy.
    if (const QVariant promotes = window->property(promotesDockIconProperty); promotes.isValid())
        return promotes.toBool();
    // Floating panels (tool windows, pop-ups, windows kept on top) never count.
    const Qt::WindowType type = window->windowType();
    // For example, a titled Qt::Dialog counts, while a Qt::Tool panel or an untitled plain window
    // does not.
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return false;
    return !window->windowTitle().isEmpty();
}

void ActivationPolicyController::updateActivationPolicy(const QWidget *ignored)
{
    // A pending settings request wins even before the window exists or is shown.
    if (m_settingsRequested) {
        m_desktop.setActivationPolicy(ActivationPolicy::Regular);
        return;
    }
    if (const QWidget *settings = findSettingsWindow(); settings && settings->isVisible()) {
        m_desktop.setActivationPolicy(ActivationPolicy::Regular);
        return;
    }
    ActivationPolicy wanted = ActivationPolicy::Accessory;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // On Hide and Close, the window that is going away is passed in here, because it may still
        // report itself visible while its event is delivered.
        if (window == ignored || !window->isVisible())
            continue;
        if (countsAsRegularWindow(window)) {
            wanted = ActivationPolicy::Regular;
            break;
        }
    }
    // The desktop is told on every run, even when the policy has not changed.
    m_desktop.setActivationPolicy(wanted);
}

void ActivationPolicyController::scheduleActivationPolicyUpdate()
{
    updateActivationPolicy();
    std::weak_ptr<bool> alive = m_alive;
    m_timers.schedule(std::chrono::milliseconds(0), [this, alive] {
        if (alive.lock())
            updateActivationPolicy();
    });
}

void ActivationPolicyController::installWindowObservers()
{
    if (m_observersInstalled)
        return;
    m_observersInstalled = true;
    // A filter on qApp sees the events of every object in the application; the guard above keeps a
    // second call from installing it twice.
    qApp->installEventFilter(this);
    updateActivationPolicy();
}

bool ActivationPolicyController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Close || type == QEvent::WindowActivate) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow()) {
            updateActivationPolicy(type == QEvent::Close || type == QEvent::Hide ? widget : nullptr);
            std::weak_ptr<bool> alive = m_alive;
            // This second run, on the next turn of the loop, sees the window states after the
            // event has taken effect.
            m_timers.schedule(std::chrono::milliseconds(0), [this, alive] {
                if (alive.lock())
                    updateActivationPolicy();
            });
        }
    }
    // The base filter returns false, so no event is consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace velarix
