/*
 * Drives the first-run tour's panel entirely through the hooks, with the shell timers for every
 * delay. Showing builds the panel once, fronts it and schedules the delayed re-fronts. Later show
 * calls only front the panel. Closing cancels those re-fronts and releases the panel. Finishing
 * closes the panel, then schedules the after-onboarding check. The destructor cancels whatever is
 * still pending, so no timer callback runs on a dead `this`.
 */
#include "Views/OnboardingPresenter.h"

namespace velarix {

namespace {

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

OnboardingPresenter::OnboardingPresenter(ShellTimers &timers, Hooks hooks, QObject *parent)
    : QObject(parent), m_timers(timers), m_hooks(std::move(hooks))
{
}

OnboardingPresenter::~OnboardingPresenter()
{
    // Nothing scheduled may run against a presenter that is gone.
    cancelOnboardingRefront();
    if (m_checkItem)
        m_timers.cancel(m_checkItem);
}

void OnboardingPresenter::showOnboardingWindow()
{
    // An existing panel is only fronted: it is not rebuilt, and no fresh re-front schedule starts.
    if (m_hasPanel) {
        call(m_hooks.frontPanel);
        return;
    }
    m_visible = true;
    call(m_hooks.closeSettingsWindows);
    call(m_hooks.buildPanel);
    m_hasPanel = true;
    call(m_hooks.frontPanel);
    scheduleOnboardingRefront();
}

void OnboardingPresenter::refrontOnboardingIfVisible()
{
    // A missing panelVisible hook counts as not visible, so nothing is fronted.
    if (!m_hasPanel || !m_hooks.panelVisible || !m_hooks.panelVisible())
        return;
    call(m_hooks.closeSettingsWindows);
    call(m_hooks.frontPanel);
}

void OnboardingPresenter::scheduleOnboardingRefront()
{
    cancelOnboardingRefront();
    for (const auto delay : refrontDelays)
        m_refrontItems.append(m_timers.schedule(delay, [this] { refrontOnboardingIfVisible(); }));
}

void OnboardingPresenter::cancelOnboardingRefront()
{
    // Items that ran already are still listed; cancelling them does nothing.
    for (const ShellTimers::Id id : std::as_const(m_refrontItems))
        m_timers.cancel(id);
    m_refrontItems.clear();
}

void OnboardingPresenter::closeOnboardingWindow()
{
    m_visible = false;
    cancelOnboardingRefront();
    if (m_hasPanel) {
        m_hasPanel = false;
        call(m_hooks.releasePanel);
    }
    call(m_hooks.scheduleActivationPolicyUpdate);
}

void OnboardingPresenter::finishOnboarding()
{
    m_visible = false;
    cancelOnboardingRefront();
    closeOnboardingWindow();
    // The callback clears m_checkItem before the check runs, so the destructor does not cancel an
    // item that already fired.
    m_checkItem = m_timers.schedule(afterOnboardingDelay, [this] {
        m_checkItem = 0;
        call(m_hooks.checkAfterOnboarding);
    });
}

} // namespace velarix
