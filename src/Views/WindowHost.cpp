#include "Views/WindowHost.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/SettingsWindowController.h"
#include "Shell/ShellTimers.h"
#include "Views/OnboardingModel.h"
#include "Views/OnboardingView.h"
#include "Views/StyleTweaker.h"
#include "Views/WindowExposure.h"
#include "platform/Desktop.h"
#include "platform/SignalAwaiter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

namespace velarix {

namespace {

// What a window manager's title bar needs beside its title: the window icon, the minimise,
// maximise and close buttons, and their padding (title bars run about 20 to 28 px a button).
constexpr int kTitleBarDecorations = 160;

// The narrowest the alert may be for the window manager to show its title whole. Title bars
// are commonly drawn in a bold face of the desktop's font.
int alertWidthForTitle(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarDecorations;
}

} // namespace

WindowHost::WindowHost(AppSettings &settings, Desktop &desktop, ActivationPolicyController &policy,
                       SettingsWindowController &settingsWindow, AccessibilityPermission &permission,
                       ShellTimers &timers, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_desktop(desktop),
      m_policy(policy),
      m_settingsWindow(settingsWindow),
      m_permission(permission),
      m_timers(timers)
{
    m_result = new ResultWindowPresenter(settings, [this](VelarixKeyablePanel *panel) { front(panel); }, this);
    m_manual = new ManualWindowPresenter(
        settings, desktop,
        {[this](VelarixKeyablePanel *panel) { front(panel); }, [this] { m_policy.scheduleActivationPolicyUpdate(); }, {}},
        this);
    m_onboardingPresenter = new OnboardingPresenter(
        timers,
        {[this] { buildOnboardingPanel(); }, [this] { return m_onboarding && m_onboarding->isVisible(); },
         [this] {
             if (!m_onboarding)
                 return;
             front(m_onboarding);
             if (m_onboardingView && !m_onboardingView->isAncestorOf(QApplication::focusWidget()))
                 m_onboardingView->setFocus(Qt::ActiveWindowFocusReason);
         },
         [this] { releaseOnboardingPanel(); }, [this] { m_settingsWindow.closeSettingsWindows(); },
         [this] { m_policy.scheduleActivationPolicyUpdate(); }, [this] { m_permission.checkAfterOnboarding(); }},
        this);
    ShellWindows::registerShared(this);
}

WindowHost::~WindowHost()
{
    watchAlertClicks(false);
    delete m_onboarding;
    ShellWindows::unregisterShared(this);
}

void WindowHost::front(VelarixKeyablePanel *panel)
{
    panel->show();
    panel->raise();
    panel->activateWindow();
    if (panel->windowHandle())
        m_desktop.raiseAndActivate(panel->windowHandle());
}

QList<QWidget *> WindowHost::applicationWindows() const
{
    QList<QWidget *> shown;
    for (QWidget *window : {static_cast<QWidget *>(m_onboarding), static_cast<QWidget *>(m_manual->panel()),
                            static_cast<QWidget *>(m_result->panel()), m_settingsWindow.window()}) {
        if (window && window->isVisible())
            shown.append(window);
    }
    return shown;
}

void WindowHost::activateApplication()
{
    for (QWidget *window : applicationWindows()) {
        window->raise();
        window->activateWindow();
    }
}

void WindowHost::raiseApplicationWindows()
{
    for (QWidget *window : applicationWindows())
        window->raise();
}

void WindowHost::showResultWindow(const QString &original, const QString &translated, const QString &)
{
    // The timing report stays in the trace; the window shows the two texts.
    m_result->showResultWindow(original, translated, ResultWindowPresenter::Focus::taken, takeOutcomeFocusCheck());
}

void WindowHost::showResultWindowWithoutFocus(const QString &original, const QString &translated, const QString &)
{
    m_result->showResultWindow(original, translated, ResultWindowPresenter::Focus::left);
}

void WindowHost::showManualWindow()
{
    m_manual->showManualWindow();
}

bool WindowHost::bringManualWindowToFrontIfVisible()
{
    return m_manual->bringManualWindowToFrontIfVisible();
}

void WindowHost::setHotKeyTranslationRunning(std::function<bool()> running)
{
    m_manual->setHotKeyTranslationRunning(std::move(running));
}

void WindowHost::showOnboardingWindow()
{
    m_onboardingPresenter->showOnboardingWindow();
}

bool WindowHost::bringOnboardingToFrontIfVisible()
{
    if (!m_onboarding || !m_onboarding->isVisible())
        return false;
    showOnboardingWindow();
    return true;
}

void WindowHost::buildOnboardingPanel()
{
    releaseOnboardingPanel();
    const StyleTweaker &tweaker = StyleTweaker::shared();
    auto *panel = new VelarixKeyablePanel(false);
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setObjectName(QStringLiteral("VelarixOnboardingPanel"));
    // The tour starts at its first slide each time a panel is built.
    auto *model = new OnboardingModel(m_settings, panel);
    auto *view = new OnboardingView(*model, panel, &tweaker);
    panel->installRoundedChrome(view, tweaker.usedPanelRadius());
    panel->setWindowTitle(view->accessibleName());
    panel->setContentSize(QSize(OnboardingView::kWidth, OnboardingView::kHeight));
    panel->centerPanel();
    connect(model, &OnboardingModel::finished, m_onboardingPresenter, &OnboardingPresenter::finishOnboarding);
    connect(panel, &VelarixKeyablePanel::closed, this, [this, panel] {
        // Closed by the window manager: the panel goes, the tour stays unseen and opens again
        // at the next launch.
        if (panel == m_onboarding)
            QMetaObject::invokeMethod(m_onboardingPresenter, &OnboardingPresenter::closeOnboardingWindow,
                                      Qt::QueuedConnection);
    });
    m_onboarding = panel;
    m_onboardingView = view;
}

void WindowHost::releaseOnboardingPanel()
{
    if (m_onboarding) {
        m_onboarding->hide();
        // Possibly on the way out of one of its own buttons' signals.
        m_onboarding->deleteLater();
    }
    m_onboarding.clear();
    m_onboardingView.clear();
}

bool WindowHost::bringTranslationAlertToFrontIfOpen()
{
    if (!m_alert || !m_alert->isVisible())
        return false;
    frontAlert();
    return true;
}

void WindowHost::frontAlert()
{
    if (std::exchange(m_alertWaitsForClick, false)) {
        watchAlertClicks(false);
        // Told to the window system alone: changing the widget's flags would hide the window.
        m_alert->overrideWindowFlags(m_alert->windowFlags() & ~Qt::WindowDoesNotAcceptFocus);
        if (QWindow *window = m_alert->windowHandle())
            window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    }
    // Shown at a press of the user's, or as the answer to one: ahead of other programs.
    if (QWindow *window = m_alert->windowHandle()) {
        m_desktop.activateAtUsersRequest(window);
        return;
    }
    m_alert->raise();
    m_alert->activateWindow();
}

void WindowHost::leaveAlertFocus()
{
    // In front, but unable to take the focus (the window manager is told that it takes no
    // input) until clicked: every key the user types keeps going to their window, and none can
    // press the alert's buttons.
    m_alertWaitsForClick = true;
    watchAlertClicks(true);
    if (!m_alert->isVisible()) {
        m_alert->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        return;
    }
    // Told to the window system alone: changing the widget's flags would hide the window.
    m_alert->overrideWindowFlags(m_alert->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    if (QWindow *window = m_alert->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void WindowHost::watchAlertClicks(bool watch)
{
    if (watch == m_alertClicksWatched || !qApp)
        return;
    m_alertClicksWatched = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool WindowHost::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: the filter also sees the events of an alert being destroyed,
    // whose guarded pointer is not yet cleared but no longer names a message box.
    if (event->type() == QEvent::MouseButtonPress && m_alertWaitsForClick && m_alert && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_alert) {
        // The user turned to the alert: it takes the keyboard, after the click has reached its
        // widget (a button still gets it).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_alert && m_alertWaitsForClick)
                    frontAlert();
            },
            Qt::QueuedConnection);
    }
    return false;
}

QCoro::Task<TranslationAlertChoice> WindowHost::presentTranslationError(QString description, bool offerPermission)
{
    FocusCheck stillTaken = takeOutcomeFocusCheck();
    return presentAlert(std::move(description), offerPermission, stillTaken ? std::move(stillTaken) : [] { return true; });
}

QCoro::Task<TranslationAlertChoice> WindowHost::presentTranslationErrorWithoutFocus(QString description,
                                                                                    bool offerPermission)
{
    return presentAlert(std::move(description), offerPermission, {});
}

QCoro::Task<TranslationAlertChoice> WindowHost::presentAlert(QString description, bool offerPermission,
                                                             FocusCheck takeFocus)
{
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, L("Translation failed"), L("Translation failed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Above Velarix's floating panels (the result window, the Translation Window, the
    // onboarding), which stay above other windows: an alert beneath one of them would hold
    // the keyboard out of sight.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("VelarixTranslationFailed"));
    box->setInformativeText(description);
    QAbstractButton *request = nullptr;
    QAbstractButton *relaunch = nullptr;
    if (offerPermission) {
        request = box->addButton(L("Request Permission…"), QMessageBox::AcceptRole);
        relaunch = box->addButton(L("Relaunch Velarix"), QMessageBox::DestructiveRole);
        box->addButton(L("Cancel"), QMessageBox::RejectRole);
    } else {
        box->addButton(L("OK"), QMessageBox::AcceptRole);
    }
    // The box sizes itself to its texts, which leaves the window manager too little room for
    // the title: a spacer across the whole grid keeps it wide enough.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(alertWidthForTitle(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    QAbstractButton *clicked = nullptr;
    connect(box, &QMessageBox::buttonClicked, box, [&clicked](QAbstractButton *button) { clicked = button; });
    // The box deletes itself on closing, before it emits `finished`: the wait must not depend
    // on the box still being there when the run goes on.
    SignalAwaiter closed(box.data(), &QDialog::finished);
    m_alert = box;
    // Not modal: the window system activates a modal window whenever it maps it. Shown without
    // activating; once on screen, it is fronted with the keyboard if it is to take it still.
    box->setModal(false);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!takeFocus)
        leaveAlertFocus();
    box->show();
    box->raise();
    if (takeFocus) {
        whenExposed(box, [this, self = QPointer<WindowHost>(this), shown = QPointer<QMessageBox>(box),
                          takeFocus = std::move(takeFocus)] {
            if (!self || !shown || shown != m_alert || m_alertWaitsForClick)
                return;
            if (takeFocus()) {
                // The application's windows come ahead of other programs with it, beneath it.
                raiseApplicationWindows();
                frontAlert();
                return;
            }
            leaveAlertFocus();
        });
    }
    co_await closed;
    if (!m_alert || m_alert == box) {
        m_alertWaitsForClick = false;
        watchAlertClicks(false);
    }
    if (request && clicked == request)
        co_return TranslationAlertChoice::requestPermission;
    if (relaunch && clicked == relaunch)
        co_return TranslationAlertChoice::relaunch;
    co_return TranslationAlertChoice::dismissed;
}

namespace {
// The registered windows when they are this host.
WindowHost *sharedHost()
{
    return dynamic_cast<WindowHost *>(ShellWindows::shared());
}
} // namespace

void closeResultWindow()
{
    if (WindowHost *host = sharedHost())
        host->resultWindows().closeResultWindow();
}

void refitResultWindow()
{
    if (WindowHost *host = sharedHost())
        host->resultWindows().refitResultWindow();
}

void recenterResultWindow()
{
    if (WindowHost *host = sharedHost())
        host->resultWindows().recenterResultWindow();
}

void recenterManualWindow()
{
    if (WindowHost *host = sharedHost())
        host->manualWindows().recenterManualWindow();
}

} // namespace velarix
