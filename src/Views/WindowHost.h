#pragma once

#include "Shell/ShellWindows.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/OnboardingPresenter.h"
#include "Views/OnboardingView.h"
#include "Views/ResultWindowPresenter.h"

#include <QObject>
#include <QPointer>
#include <chrono>

class QMessageBox;

namespace velarix {

class AccessibilityPermission;
class ActivationPolicyController;
class AppSettings;
class Desktop;
class SettingsWindowController;
class ShellTimers;

// Opens the result window, the Translation Window and the onboarding panel, and the
// "Translation failed" alert.
class WindowHost final : public QObject, public ShellWindows {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds afterOnboardingDelay = OnboardingPresenter::afterOnboardingDelay;

    WindowHost(AppSettings &settings, Desktop &desktop, ActivationPolicyController &policy,
               SettingsWindowController &settingsWindow, AccessibilityPermission &permission, ShellTimers &timers,
               QObject *parent = nullptr);
    ~WindowHost() override;

    void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics) override;
    void showResultWindowWithoutFocus(const QString &original, const QString &translated,
                                      const QString &diagnostics) override;
    void showManualWindow() override;
    void showOnboardingWindow() override;
    bool bringManualWindowToFrontIfVisible() override;
    bool bringOnboardingToFrontIfVisible() override;
    bool isOnboardingVisible() const override { return m_onboardingPresenter->isOnboardingVisible(); }
    void activateApplication() override;
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool offerPermission) override;
    QCoro::Task<TranslationAlertChoice> presentTranslationErrorWithoutFocus(QString description,
                                                                           bool offerPermission) override;
    bool bringTranslationAlertToFrontIfOpen() override;

    void finishOnboarding() { m_onboardingPresenter->finishOnboarding(); }
    void closeOnboardingWindow() { m_onboardingPresenter->closeOnboardingWindow(); }
    OnboardingPresenter &onboarding() { return *m_onboardingPresenter; }
    // The onboarding panel and its view while the tour is open.
    VelarixKeyablePanel *onboardingWindow() const { return m_onboarding; }
    OnboardingView *onboardingView() const { return m_onboardingView; }
    // The result window's panel while it is open.
    VelarixKeyablePanel *resultWindow() const { return m_result->panel(); }
    ResultWindowPresenter &resultWindows() { return *m_result; }
    // The Translation Window's panel while it exists.
    VelarixKeyablePanel *manualWindow() const { return m_manual->panel(); }
    ManualWindowPresenter &manualWindows() { return *m_manual; }
    // Tells the Translation Window whether a hot-key translation is running.
    void setHotKeyTranslationRunning(std::function<bool()> running);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void front(VelarixKeyablePanel *panel);
    // The application's windows that are shown.
    QList<QWidget *> applicationWindows() const;
    void raiseApplicationWindows();
    // Fronts the alert and gives it the keyboard (an alert shown without it takes it now).
    void frontAlert();
    // `takeFocus`: asked once the alert is on screen whether it takes the keyboard; none: it
    // waits for a click.
    QCoro::Task<TranslationAlertChoice> presentAlert(QString description, bool offerPermission, FocusCheck takeFocus);
    // The alert (shown or about to be) no longer takes the keyboard until it is clicked.
    void leaveAlertFocus();
    // Follows clicks on an alert shown without the keyboard, or no longer.
    void watchAlertClicks(bool watch);
    void buildOnboardingPanel();
    void releaseOnboardingPanel();

    AppSettings &m_settings;
    Desktop &m_desktop;
    ActivationPolicyController &m_policy;
    SettingsWindowController &m_settingsWindow;
    AccessibilityPermission &m_permission;
    ShellTimers &m_timers;
    ResultWindowPresenter *m_result = nullptr;
    ManualWindowPresenter *m_manual = nullptr;
    OnboardingPresenter *m_onboardingPresenter = nullptr;
    QPointer<VelarixKeyablePanel> m_onboarding;
    QPointer<OnboardingView> m_onboardingView;
    // The "Translation failed" alert while it is open.
    QPointer<QMessageBox> m_alert;
    // The alert was shown without the keyboard and takes it when clicked.
    bool m_alertWaitsForClick = false;
    bool m_alertClicksWatched = false;
};

void closeResultWindow();
void refitResultWindow();
void recenterResultWindow();
void recenterManualWindow();

} // namespace velarix
