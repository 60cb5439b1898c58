#pragma once

#include "Shell/SettingsSectionRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace velarix {

class ActivationPolicyController;
class Desktop;
class ShellTimers;

// Opens, fronts and closes the settings window, and keeps the section it is to show next.
class SettingsWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds policySettleDelay{100};
    static constexpr std::chrono::milliseconds windowSettleDelay{200};
    // The object name that marks the settings window.
    static constexpr char windowIdentifier[] = "VelarixSettingsWindow";

    using WindowFactory = std::function<QWidget *()>;

    SettingsWindowController(ActivationPolicyController &policy, Desktop &desktop, ShellTimers &timers,
                             QObject *parent = nullptr);
    ~SettingsWindowController() override;

    static SettingsWindowController *shared();

    void setWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }

    QCoro::Task<void> openSettings(SettingsSectionRequest request);
    // Fronts a visible settings window; false (and nothing changes) when there is none.
    bool showSettingsIfVisible();
    void closeSettingsWindows();

    // Read and reset by the settings view each time it is shown.
    SettingsSectionRequest takeSettingsOpenRequest();
    // The settings view went away.
    void settingsDisappeared();

    QWidget *window() const { return m_window; }
    static bool isSettingsWindow(const QWidget *widget);

Q_SIGNALS:
    void settingsDisappearedSignal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginSettingsSession(SettingsSectionRequest request);
    void raise();

    ActivationPolicyController &m_policy;
    Desktop &m_desktop;
    ShellTimers &m_timers;
    WindowFactory m_factory;
    QPointer<QWidget> m_window;
    SettingsSectionRequest m_openRequest = SettingsSectionRequest::none;
};

} // namespace velarix
