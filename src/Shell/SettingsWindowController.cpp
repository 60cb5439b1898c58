/*
 * Opens, raises and hides the settings window together with ActivationPolicyController. An open
 * marks settings as requested and updates the activation policy, then waits policySettleDelay. It
 * builds the window from the factory on first use, centres it and raises it, then waits
 * windowSettleDelay and raises it again. An event filter on the window reports a close or a
 * non-spontaneous hide as settingsDisappeared, which clears the request and schedules a policy
 * update. The first controller constructed is registered as the shared one.
 */
#include "Shell/SettingsWindowController.h"

#include "Shell/ActivationPolicyController.h"
#include "Shell/ShellLog.h"
#include "Shell/ShellTimers.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>

namespace velarix {

namespace {

SettingsWindowController *g_sharedController = nullptr;

// A new window goes to the middle of the work area of the screen with the pointer, where the
// user is looking; without a window manager to place it, it would open in the top-left corner.
void centreOnPointerScreen(QWidget &window)
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.size();
    // std::max keeps the top-left corner inside the work area. Example: on a 1920×1080 area, an
    // 800×600 window goes to (560, 240), and a window 2000 wide gets x 0.
    window.move(std::max(area.x(), area.x() + (area.width() - size.width()) / 2),
                std::max(area.y(), area.y() + (area.height() - size.height()) / 2));
}

} // namespace

SettingsWindowController::SettingsWindowController(ActivationPolicyController &policy, Desktop &desktop,
                                                   ShellTimers &timers, QObject *parent)
    : QObject(parent), m_policy(policy), m_desktop(desktop), m_timers(timers)
{
    // Only the first controller is registered; later ones do not replace it.
    if (!g_sharedController)
        g_sharedController = this;
    // The test is a static function, so the policy can classify any widget without holding this
    // controller.
    m_policy.setSettingsWindowTest(&SettingsWindowController::isSettingsWindow);
}

SettingsWindowController::~SettingsWindowController()
{
    if (g_sharedController == this)
        g_sharedController = nullptr;
}

SettingsWindowController *SettingsWindowController::shared()
{
    return g_sharedController;
}

bool SettingsWindowController::isSettingsWindow(const QWidget *widget)
{
    // Widgets that are not top-level windows never count.
    if (!widget || !widget->isWindow())
        return false;
    // This matches the object name that openSettings gives the windows it builds.
    if (widget->objectName() == QLatin1String(windowIdentifier))
        return true;
    // Titles are checked only on visible windows; the match on "settings" or "preferences" ignores
    // case.
    if (widget->isVisible() && !widget->windowTitle().isEmpty()) {
        const QString title = widget->windowTitle();
        if (title.contains(QLatin1String("settings"), Qt::CaseInsensitive)
            || title.contains(QLatin1String("preferences"), Qt::CaseInsensitive))
            return true;
    }
    // The last check is a case-sensitive match on the class name.
    return QString::fromLatin1(widget->metaObject()->className()).contains(QLatin1String("Settings"));
}

void SettingsWindowController::beginSettingsSession(SettingsSectionRequest request)
{
    m_openRequest = request;
    m_policy.setSettingsRequested(true);
}

void SettingsWindowController::raise()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (m_window->windowHandle())
        m_desktop.raiseAndActivate(m_window->windowHandle());
}

QCoro::Task<void> SettingsWindowController::openSettings(SettingsSectionRequest request)
{
    // The guard lets the coroutine stop if the controller is destroyed during one of the sleeps.
    QPointer<SettingsWindowController> self(this);
    beginSettingsSession(request);
    m_policy.updateActivationPolicy();
    co_await m_timers.sleep(policySettleDelay);
    if (!self)
        co_return;
    // The factory runs only while no window exists; a factory that returned null is tried again on
    // the next open.
    if (!m_window && m_factory) {
        m_window = m_factory();
        if (m_window) {
            m_window->setObjectName(QString::fromLatin1(windowIdentifier));
            // The filter is installed once, when the window is created, so each close or hide is
            // reported once.
            m_window->installEventFilter(this);
            centreOnPointerScreen(*m_window);
        }
    }
    if (!m_window) {
        qCWarning(lcShell) << "[Velarix] could not open the Settings scene";
        co_return;
    }
    raise();
    // The window is raised a second time after the delay, and only if the controller still exists.
    co_await m_timers.sleep(windowSettleDelay);
    if (self)
        raise();
}

bool SettingsWindowController::showSettingsIfVisible()
{
    // Returns false without touching the policy when there is no window or it is hidden.
    if (!m_window || !m_window->isVisible())
        return false;
    m_policy.setSettingsRequested(true);
    m_policy.updateActivationPolicy();
    raise();
    return true;
}

void SettingsWindowController::closeSettingsWindows()
{
    m_policy.setSettingsRequested(false);
    // A hide here is not spontaneous, so eventFilter also calls settingsDisappeared.
    if (m_window)
        m_window->hide();
    m_policy.scheduleActivationPolicyUpdate();
}

SettingsSectionRequest SettingsWindowController::takeSettingsOpenRequest()
{
    // The request is handed out once; later calls return none until the next beginSettingsSession.
    const SettingsSectionRequest request = m_openRequest;
    m_openRequest = SettingsSectionRequest::none;
    return request;
}

void SettingsWindowController::settingsDisappeared()
{
    m_policy.setSettingsRequested(false);
    // The signal is emitted after the request is cleared and before the policy update is
    // scheduled.
    Q_EMIT settingsDisappearedSignal();
    m_policy.scheduleActivationPolicyUpdate();
}

bool SettingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // A close (the window manager's or the window's own) or a hide by the shell ends the
    // window's visit. The desktop minimising it hides it spontaneously: it is still open (its
    // restore shows it spontaneously again), so nothing ends.
    if (watched == m_window
        && (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous())))
        settingsDisappeared();
    // The event always continues to the window; nothing is filtered out.
    return QObject::eventFilter(watched, event);
}

} // namespace velarix
