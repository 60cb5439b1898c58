/*
 * Runs the input-permission flow on top of InputAccess. It reads the current state, asks for the
 * system prompt no more than once per duplicate window, schedules that prompt after launch or
 * after onboarding, and relaunches the app. The launch and onboarding checks set the prompt delay,
 * clear the scheduled flag and use ShellTimers to call schedulePrompt. schedulePrompt waits the
 * prompt delay and then calls recheck, which prompts when access is not trusted and probes again
 * when it is trusted but stale. m_promptPending marks that a prompt is still wanted and is cleared
 * once access works. The relaunch flag is kept in the key-value store so that it outlives this
 * process.
 */
#include "Shell/AccessibilityPermission.h"

#include "Shell/InstanceChannel.h"
#include "Shell/ShellLog.h"
#include "Shell/ShellTimers.h"
#include "platform/Desktop.h"
#include "platform/KeyValueStore.h"

#include <QCoreApplication>

namespace velarix {

AccessibilityPermission::AccessibilityPermission(InputAccess &access, ShellTimers &timers, KeyValueStore &defaults,
                                                 Desktop &desktop)
    : m_access(access), m_timers(timers), m_defaults(defaults), m_desktop(desktop)
{
}

AccessibilityPermission::State AccessibilityPermission::currentState()
{
    // Without trust the state is Denied whatever the probe would say; trusted but failing the
    // probe is Stale.
    if (!isTrusted())
        return State::Denied;
    return probe() ? State::Granted : State::Stale;
}

void AccessibilityPermission::requestPrompt()
{
    const qint64 now = m_timers.nowMs();
    // Example: after a prompt at 10,000 ms, a request at 11,000 ms is skipped, while one at 12,500
    // ms is shown because 2,500 is not below the window.
    if (m_lastPromptMs && now - *m_lastPromptMs < duplicatePromptWindow.count()) {
        qCInfo(lcAccessibility) << "skipping duplicate Accessibility prompt";
        return;
    }
    m_lastPromptMs = now;
    m_access.requestPrompt();
}

void AccessibilityPermission::schedulePrompt()
{
    // A prompt already scheduled is not scheduled twice. While onboarding is visible nothing is
    // scheduled and the flag stays false, so a later call can still schedule.
    if (m_promptScheduled)
        return;
    if (isWorking()) {
        m_promptPending = false;
        return;
    }
    if (onboardingVisible())
        return;
    m_promptScheduled = true;
    qCInfo(lcAccessibility, "scheduling Accessibility prompt in %fs", m_promptDelay);
    // The delay is in seconds: 0.55 becomes 550 ms and 1.4 becomes 1,400 ms.
    m_timers.schedule(std::chrono::milliseconds(qRound64(m_promptDelay * 1000)), [this] { recheck(); });
}

void AccessibilityPermission::recheck()
{
    if (isWorking()) {
        m_promptPending = false;
        return;
    }
    if (onboardingVisible()) {
        // Clearing the flag lets a later schedulePrompt run again once onboarding is gone.
        m_promptScheduled = false;
        return;
    }
    if (!isTrusted()) {
        requestPrompt();
        return;
    }
    // Stale: no prompt helps; a second probe may find the access working by now.
    if (probe())
        m_promptPending = false;
}

void AccessibilityPermission::checkOnLaunch()
{
    // The flag is removed before anything else, so it affects a single launch only.
    if (m_defaults.boolValue(QString::fromLatin1(relaunchFlagKey)).value_or(false))
        m_defaults.remove(QString::fromLatin1(relaunchFlagKey));
    if (isWorking())
        return;
    m_promptDelay = launchPromptDelay;
    m_promptScheduled = false;
    // At launch the settings open with no particular section; after onboarding they open on the
    // accessibility section.
    if (m_hooks.openSettings)
        m_hooks.openSettings(SettingsSectionRequest::none);
    m_timers.schedule(launchScheduleDelay, [this] { schedulePrompt(); });
}

void AccessibilityPermission::checkAfterOnboarding()
{
    if (isWorking())
        return;
    m_promptPending = true;
    m_promptDelay = onboardingPromptDelay;
    m_promptScheduled = false;
    if (m_hooks.openSettings)
        m_hooks.openSettings(SettingsSectionRequest::accessibility);
    m_timers.schedule(onboardingScheduleDelay, [this] { schedulePrompt(); });
}

void AccessibilityPermission::relaunch()
{
    const QString key = QString::fromLatin1(relaunchFlagKey);
    m_defaults.setBool(key, true);
    // The flag is written to storage before the new instance starts, so that the new process can
    // read it.
    m_defaults.sync();
    const QStringList arguments = InstanceChannel::relaunchArguments(QCoreApplication::arguments().mid(1),
                                                                     QCoreApplication::applicationPid());
    if (!m_desktop.relaunch(arguments)) {
        qCWarning(lcAccessibility) << "relaunch failed: the new instance did not start; keeping this one";
        m_defaults.remove(key);
        return;
    }
    if (m_hooks.quit)
        m_timers.schedule(std::chrono::milliseconds(0), m_hooks.quit);
}

QString accessibilityStateName(AccessibilityPermission::State state)
{
    return QString::fromLatin1(inputAccessStateName(state));
}

} // namespace velarix
