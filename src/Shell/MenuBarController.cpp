/*
 * Drives the tray icon. It takes over the given QSystemTrayIcon or creates one, and attaches a
 * context menu whose one Quit action follows the interface language. A click or double-click shows
 * or hides a panel that the factory builds on first use. While the model is busy, a one-shot
 * ShellTimers chain switches the icon between full and faded. m_pulseTimer is non-zero only while
 * a pulse is pending, and m_dimmed picks which icon is shown.
 */
#include "Shell/MenuBarController.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AppModel.h"
#include "Shell/ShellLog.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

namespace velarix {

namespace {

constexpr int kIconSize = 18;

QIcon fadedIcon(const QIcon &icon, double opacity)
{
    // Drawn at twice kIconSize (36×36 px) on a transparent pixmap, so only the painted icon
    // carries the reduced opacity.
    QPixmap faded(kIconSize * 2, kIconSize * 2);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    icon.paint(&painter, faded.rect());
    painter.end();
    return QIcon(faded);
}

} // namespace

MenuBarController::MenuBarController(AppModel &model, AppSettings &settings, ShellTimers &timers, PanelFactory panelFactory,
                                     std::function<void()> quit, std::unique_ptr<QSystemTrayIcon> shownIcon,
                                     QObject *parent)
    : QObject(parent), m_model(model), m_timers(timers), m_panelFactory(std::move(panelFactory))
{
    if (!shownIcon)
        shownIcon = showIcon();
    // The tray object is released from the unique_ptr and parented to the controller, so Qt
    // deletes it with the controller.
    m_tray = shownIcon.release();
    m_tray->setParent(this);
    // The undimmed icon is read back from the tray, so an icon that showIcon() set up earlier
    // becomes the base for fading as well.
    m_icon = m_tray->icon();
    m_contextMenu = std::make_unique<QMenu>();
    m_quitAction = m_contextMenu->addAction(QString());
    // The quit callback is copied into the slot; an empty one makes Quit do nothing.
    connect(m_quitAction, &QAction::triggered, this, [quit] {
        if (quit)
            quit();
    });
    // Called once here so the label is set before any language change arrives.
    retranslate();
    connect(&settings, &AppSettings::appLanguageChanged, this, &MenuBarController::retranslate);
    m_tray->setContextMenu(m_contextMenu.get());
    // Only a single click or a double-click toggles the panel; the context menu is left to Qt.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    // Shown even without a tray: Qt docks a visible icon once a tray appears (a panel that
    // starts after Velarix at login).
    m_tray->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcShell) << "no system tray is available yet; the icon appears when one does";

    connect(&m_model, &AppModel::isBusyChanged, this, &MenuBarController::onBusyChanged);
    // A model that is already busy at construction starts pulsing at once.
    onBusyChanged();
}

std::unique_ptr<QSystemTrayIcon> MenuBarController::showIcon()
{
    auto icon = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/icons/MenuBarIcon.svg")));
    icon->setToolTip(QStringLiteral("Velarix"));
    icon->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcShell) << "no system tray is available yet; the icon appears when one does";
    return icon;
}

MenuBarController::~MenuBarController()
{
    // A pending pulse is cancelled so its callback never runs against a destroyed controller.
    if (m_pulseTimer)
        m_timers.cancel(m_pulseTimer);
    // m_panel is a QPointer, so a panel already deleted elsewhere is null here and nothing is
    // deleted twice.
    delete m_panel;
}

void MenuBarController::togglePanel()
{
    // A visible panel is hidden; a hidden or missing one is built if needed and then shown.
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (!m_panel && m_panelFactory)
        m_panel = m_panelFactory();
    if (!m_panel)
        return;
    m_panel->adjustSize();
    const QRect icon = m_tray->geometry();
    // The panel opens just below the icon's bottom-left corner. Without a valid icon geometry it
    // opens at the pointer.
    QPoint at = icon.isValid() ? QPoint(icon.left(), icon.bottom() + 1) : QCursor::pos();
    if (const QScreen *screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // The x position is clamped so the panel stays on screen. Example: icon left 1900, area
        // right 1919, panel width 300 gives x 1619.
        at.setX(qBound(area.left(), at.x(), area.right() - m_panel->width()));
        // When the panel would run past the bottom of the screen, it is placed above the icon (or
        // above the pointer) instead.
        if (at.y() + m_panel->height() > area.bottom())
            at.setY((icon.isValid() ? icon.top() : at.y()) - m_panel->height());
    }
    m_panel->move(at);
    m_panel->show();
    m_panel->activateWindow();
}

void MenuBarController::retranslate()
{
    m_quitAction->setText(L("Quit"));
}

void MenuBarController::onBusyChanged()
{
    if (m_model.isBusy()) {
        // A pulse that is already pending keeps the chain going; starting another would double the
        // rate.
        if (!m_pulseTimer)
            pulse();
        return;
    }
    if (m_pulseTimer) {
        m_timers.cancel(m_pulseTimer);
        m_pulseTimer = 0;
    }
    // When the work ends, the icon is always returned to full opacity, whatever phase the pulse
    // was in.
    m_dimmed = false;
    applyIcon();
}

void MenuBarController::pulse()
{
    // Each pulse flips the phase and reschedules itself while the model stays busy, so the icon
    // changes every 700 ms.
    m_dimmed = !m_dimmed;
    applyIcon();
    std::weak_ptr<bool> alive = m_alive;
    m_pulseTimer = m_timers.schedule(pulseInterval, [this, alive] {
        // The weak_ptr to m_alive is empty once the controller is gone, and the callback then
        // returns without touching members.
        if (!alive.lock())
            return;
        // The spent id is cleared before any rescheduling, so onBusyChanged never cancels a timer
        // that has already fired.
        m_pulseTimer = 0;
        if (m_model.isBusy())
            pulse();
    });
}

void MenuBarController::applyIcon()
{
    // The faded icon is drawn when the first translation pulses, not at start-up.
    if (m_dimmed && m_dimmedIcon.isNull())
        m_dimmedIcon = fadedIcon(m_icon, dimmedOpacity);
    m_tray->setIcon(m_dimmed ? m_dimmedIcon : m_icon);
}

} // namespace velarix
