#pragma once

#include "Shell/ShellTimers.h"

#include <QList>
#include <QObject>
#include <array>
#include <chrono>
#include <functional>

namespace velarix {

// Runs the first-run tour's panel without knowing its window: opening it (or fronting an open
// one), keeping it in front of a settings window for its first two seconds, and the finishing
// sequence that ends with the after-onboarding permission check. The window work is done by
// the hooks; the delays run on the shell's timers.
class OnboardingPresenter final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> buildPanel;       // create the panel with its view, centred, not yet shown
        std::function<bool()> panelVisible;     // the panel is on screen
        std::function<void()> frontPanel;       // activate the application, make the panel key and front
        std::function<void()> releasePanel;     // order the panel out and release it with its view
        std::function<void()> closeSettingsWindows;
        std::function<void()> scheduleActivationPolicyUpdate;
        std::function<void()> checkAfterOnboarding;
    };

    // When the panel brings itself back to the front after opening.
    static constexpr std::array<std::chrono::milliseconds, 5> refrontDelays = {
        std::chrono::milliseconds(50), std::chrono::milliseconds(200), std::chrono::milliseconds(500),
        std::chrono::milliseconds(1000), std::chrono::milliseconds(2000)};
    // How long after finishing the permission check runs.
    static constexpr std::chrono::milliseconds afterOnboardingDelay{250};

    OnboardingPresenter(ShellTimers &timers, Hooks hooks, QObject *parent = nullptr);
    ~OnboardingPresenter() override;

    // Opens the tour, or only fronts the open one.
    void showOnboardingWindow();
    // Fronts a visible panel, closing any settings window first; else nothing.
    void refrontOnboardingIfVisible();
    // Replaces the pending re-fronts by a fresh schedule.
    void scheduleOnboardingRefront();
    void cancelOnboardingRefront();
    // Removes the panel (the tour stays unseen).
    void closeOnboardingWindow();
    // The tour was completed: closes the panel and checks the permission a moment later.
    void finishOnboarding();

    bool hasPanel() const { return m_hasPanel; }
    // True from the moment a panel is being built until it is closed; the permission flow
    // holds its prompt back meanwhile.
    bool isOnboardingVisible() const { return m_visible; }
    int pendingRefronts() const { return int(m_refrontItems.size()); }

private:
    ShellTimers &m_timers;
    Hooks m_hooks;
    QList<ShellTimers::Id> m_refrontItems;
    ShellTimers::Id m_checkItem = 0;
    bool m_hasPanel = false;
    bool m_visible = false;
};

} // namespace velarix
