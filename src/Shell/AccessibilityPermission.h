#pragma once

#include "Shell/SettingsSectionRequest.h"
#include "platform/InputAccess.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace velarix {

class Desktop;
class KeyValueStore;
class ShellTimers;

// The input permission that the selection road needs: its three states, the explanatory
// prompt (never twice within 2.5 s), the prompt scheduled after launch or after the
// onboarding panel over an open settings window, and the relaunch that picks up a grant.
// Main thread only.
class AccessibilityPermission final {
public:
    using State = InputAccessState;

    // Written just before a relaunch, removed by the next launch check.
    static constexpr char relaunchFlagKey[] = "Velarix.promptAccessibilityOnLaunch";
    static constexpr std::chrono::milliseconds duplicatePromptWindow{2500};
    static constexpr double defaultPromptDelay = 0.45;
    static constexpr double launchPromptDelay = 0.55;
    static constexpr double onboardingPromptDelay = 1.4;
    static constexpr std::chrono::milliseconds launchScheduleDelay{150};
    static constexpr std::chrono::milliseconds onboardingScheduleDelay{250};

    // What the permission flow calls outside itself; each may be left empty.
    struct Hooks {
        std::function<bool()> isOnboardingVisible;
        std::function<void(SettingsSectionRequest)> openSettings;
        std::function<void()> quit;
    };

    AccessibilityPermission(InputAccess &access, ShellTimers &timers, KeyValueStore &defaults, Desktop &desktop);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    bool isTrusted() { return m_access.isTrusted(); }
    bool probe() { return m_access.probe(); }
    // Trusted and the probe passes.
    bool isWorking() { return isTrusted() && probe(); }
    State currentState();

    void requestPrompt();
    void schedulePrompt();
    void recheck();
    void checkOnLaunch();
    void checkAfterOnboarding();
    // Starts a new instance and quits once it has started; when it cannot be started, this
    // instance keeps running and the flag is taken back. The new instance gets this one's
    // arguments and its process id ("--relaunched=<pid>"), so that it waits for this one to
    // end before it takes the hot keys and the instance channel.
    void relaunch();

    bool promptScheduled() const { return m_promptScheduled; }
    bool promptPending() const { return m_promptPending; }
    void clearPromptPending() { m_promptPending = false; }
    double promptDelay() const { return m_promptDelay; }
    bool onboardingVisible() const { return m_hooks.isOnboardingVisible && m_hooks.isOnboardingVisible(); }

private:
    InputAccess &m_access;
    ShellTimers &m_timers;
    KeyValueStore &m_defaults;
    Desktop &m_desktop;
    Hooks m_hooks;

    double m_promptDelay = defaultPromptDelay;
    bool m_promptScheduled = false;
    bool m_promptPending = false;
    std::optional<qint64> m_lastPromptMs;
};

// "granted", "denied" or "stale".
QString accessibilityStateName(AccessibilityPermission::State state);

} // namespace velarix
