/*
 * Holds the settings window's view state and its actions: the selected category, four sheet flags,
 * the "Done" notice after a reset, and a TranslationSettingsModel made on first use. It reacts to
 * AppSettings change signals and to application activation by reloading hot keys, refreshing the
 * accessibility state or dropping key focus. Delayed work goes through `later`, which schedules on
 * the context's timers. Emitted signals (selectedCategoryChanged, sheetFlagsChanged,
 * resetDoneChanged) fire only on real changes.
 */
#include "Views/Settings/SettingsWindowState.h"

#include "Models/AppSettings.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Shell/AppModel.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"

#include <QGuiApplication>

namespace velarix {

SettingsWindowState::SettingsWindowState(SettingsContext context, Hooks hooks, QObject *parent)
    : QObject(parent), m_context(context), m_hooks(std::move(hooks))
{
    AppSettings &settings = m_context.settings;
    // The settings signal changes only, so the values the window opened with run nothing.
    connect(&settings, &AppSettings::pairsChanged, this, &SettingsWindowState::hotKeysDidChange);
    connect(&settings, &AppSettings::manualTranslationHotKeyChanged, this, &SettingsWindowState::hotKeysDidChange);
    connect(&settings, &AppSettings::manualWindowSizeChanged, this, &SettingsWindowState::manualWindowSizeDidChange);
    connect(&settings, &AppSettings::resultWindowSizeChanged, this, &SettingsWindowState::resultWindowSizeDidChange);
    // Under a plain QCoreApplication the cast yields null, and activation is then not watched.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                appDidBecomeActive();
        });
    }
}

SettingsWindowState::~SettingsWindowState()
{
    // The pending hide task is cancelled here; even without this, the guard in `later` would keep
    // it from running once the state is gone.
    if (m_resetDoneTask)
        m_context.timers.cancel(m_resetDoneTask);
}

ShellTimers::Id SettingsWindowState::later(std::chrono::milliseconds delay, std::function<void()> work)
{
    std::weak_ptr<bool> alive = m_alive;
    // The task holds only a weak_ptr to m_alive, so work scheduled by a state that has since been
    // destroyed finds nothing to lock and does nothing.
    return m_context.timers.schedule(delay, [alive, work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

void SettingsWindowState::setSelectedCategory(SettingsCategory category)
{
    // Choosing the category already selected emits nothing, so listeners do no work for a no-op.
    if (category == m_selectedCategory)
        return;
    m_selectedCategory = category;
    Q_EMIT selectedCategoryChanged();
}

TranslationSettingsModel &SettingsWindowState::translation()
{
    // The model is built on first use and parented to this state, so it is deleted along with it;
    // it fetches models through hooks.fetchModels.
    if (!m_translation)
        m_translation = new TranslationSettingsModel(m_context.settings, OfflineEngineGroup::shared(), m_hooks.fetchModels, this);
    return *m_translation;
}

namespace {
bool assignFlag(bool &flag, bool value)
{
    // Reports whether the value changed, so each setter emits sheetFlagsChanged only on a real
    // change: setting a flag true twice emits once.
    if (flag == value)
        return false;
    flag = value;
    return true;
}
} // namespace

void SettingsWindowState::setShowGlobalPromptEditor(bool show)
{
    if (assignFlag(m_showGlobalPromptEditor, show))
        Q_EMIT sheetFlagsChanged();
}

void SettingsWindowState::setShowAPIKeyEditor(bool show)
{
    if (assignFlag(m_showAPIKeyEditor, show))
        Q_EMIT sheetFlagsChanged();
}

void SettingsWindowState::setShowModelLicensesSheet(bool show)
{
    if (assignFlag(m_showModelLicensesSheet, show))
        Q_EMIT sheetFlagsChanged();
}

void SettingsWindowState::setShowManualHotKeyBinder(bool show)
{
    if (assignFlag(m_showManualHotKeyBinder, show))
        Q_EMIT sheetFlagsChanged();
}

void SettingsWindowState::handleAppear()
{
    dropFocus();
    AccessibilityPermission &permission = m_context.permission;
    const SettingsSectionRequest request = m_context.controller.takeSettingsOpenRequest();
    // Either an open request taken from the controller or a pending permission prompt opens the
    // window on the Accessibility category.
    if (request != SettingsSectionRequest::none || permission.promptPending())
        setSelectedCategory(SettingsCategory::accessibility);
    // A prompt is scheduled only when access is not granted and none is already pending, so
    // reopening the window while a prompt waits does not schedule a second.
    if (m_context.model.accessibilityState() != AccessibilityPermission::State::Granted && !permission.promptPending())
        permission.schedulePrompt();
    // The key is checked whichever category opens first: the pairs' prompt line needs it.
    translation().startLoadingModels(false);
}

bool SettingsWindowState::showsAccessibilityBanner() const
{
    // Example: access denied with Translation selected gives true; the same with Accessibility
    // selected gives false.
    return m_context.model.accessibilityState() != AccessibilityPermission::State::Granted
        && m_selectedCategory != SettingsCategory::accessibility;
}

void SettingsWindowState::dropFocus()
{
    // Without a clearKeyFocus hook nothing runs, not even the delayed repeat.
    if (!m_hooks.clearKeyFocus)
        return;
    m_hooks.clearKeyFocus();
    // The hook runs once now and once more after focusDropRepeat. The repeat goes through `later`,
    // so it is skipped if the state is gone by then.
    later(focusDropRepeat, m_hooks.clearKeyFocus);
}

void SettingsWindowState::showManualWindow()
{
    if (m_hooks.showManualWindow)
        m_hooks.showManualWindow();
}

void SettingsWindowState::chooseAppLanguage(AppLanguage language)
{
    // Choosing the current language again stores nothing, relocalizes nothing and keeps focus.
    if (language == m_context.settings.appLanguage())
        return;
    m_context.settings.setAppLanguage(language);
    m_context.model.relocalizeIdleStatus();
    dropFocus();
}

void SettingsWindowState::hotKeysDidChange()
{
    // Both the pairs and the manual hot key signal land here, so either change reloads the model's
    // hot keys.
    m_context.model.reloadHotKeys();
    dropFocus();
}

void SettingsWindowState::manualWindowSizeDidChange()
{
    dropFocus();
}

void SettingsWindowState::resultWindowSizeDidChange()
{
    dropFocus();
}

void SettingsWindowState::appDidBecomeActive()
{
    m_context.model.refreshAccessibilityState();
}

void SettingsWindowState::requestAccessibilityPermission()
{
    m_context.permission.requestPrompt();
    // After the prompt is requested, the option-click menu is set from its setting and the idle
    // status is refreshed before the accessibility state is read.
    m_context.optionClick.setEnabled(m_context.settings.optionRightClickMenu());
    m_context.model.refreshIdleStatus();
    refreshAccessibilityStatus();
}

void SettingsWindowState::refreshAccessibilityStatus()
{
    m_context.model.refreshAccessibilityState();
    // The state is read now and again after accessibilityRefreshRepeat; `later` keeps the captured
    // `this` from being used after destruction.
    later(accessibilityRefreshRepeat, [this] { m_context.model.refreshAccessibilityState(); });
}

void SettingsWindowState::relaunchForAccessibility()
{
    m_context.permission.relaunch();
}

void SettingsWindowState::accessibilitySectionDidAppear()
{
    m_context.model.refreshAccessibilityState();
}

void SettingsWindowState::resetTranslationWindowsLocation()
{
    if (m_hooks.resetWindowLocations)
        m_hooks.resetWindowLocations();
    // resetDoneChanged fires only when the notice first appears; a reset while "Done" already
    // shows emits nothing.
    if (!m_showsResetDone) {
        m_showsResetDone = true;
        Q_EMIT resetDoneChanged();
    }
    // The earlier hide task is dropped, not run early: it leaves the notice to this reset's
    // own task, so "Done" stays its full 2 s after every reset.
    if (m_resetDoneTask)
        m_context.timers.cancel(m_resetDoneTask);
    // Example: resets at 0 s and 1.5 s cancel the first task, so "Done" hides at 1.5 s plus
    // resetDoneVisible.
    m_resetDoneTask = later(resetDoneVisible, [this] { hideResetDone(); });
}

void SettingsWindowState::hideResetDone()
{
    // The id is cleared first, so neither the destructor nor the next reset cancels a task that
    // has already run.
    m_resetDoneTask = 0;
    if (!m_showsResetDone)
        return;
    m_showsResetDone = false;
    Q_EMIT resetDoneChanged();
}

} // namespace velarix
