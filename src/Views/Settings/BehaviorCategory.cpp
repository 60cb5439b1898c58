/*
 * Builds the Behavior category: one BehaviorSettings, given reactions that reach the option-click
 * manager, the model and the window state, is shared by the Behavior and Translation Windows
 * sections.
 */
#include "Views/Settings/SettingsSection.h"

#include "Models/Localization.h"
#include "Shell/AppModel.h"
#include "Shell/OptionClickMenuManager.h"
#include "Views/Settings/BehaviorSection.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/TranslationWindowsSection.h"

namespace velarix {

SettingsSections behaviorCategorySections(SettingsView &view)
{
    const SettingsContext &context = view.context();
    SettingsWindowState *state = &view.state();
    BehaviorSettings::Reactions reactions;
    OptionClickMenuManager *optionClick = &context.optionClick;
    AppModel *model = &context.model;
    // The reactions capture raw pointers, so the manager, the model and the window state must
    // outlive this BehaviorSettings.
    reactions.setOptionClickMenuEnabled = [optionClick](bool on) { optionClick->setEnabled(on); };
    reactions.refreshIdleStatus = [model] { model->refreshIdleStatus(); };
    reactions.showManualWindow = [state] { state->showManualWindow(); };
    reactions.optionClick = optionClick;

    // Created without a parent; it gets one only after the windows section exists.
    auto *behavior = new BehaviorSettings(context.settings, reactions);
    auto *switches = new BehaviorSection(*behavior);
    auto *windows = new TranslationWindowsSection(*behavior, &context.model.hotKeyManager());
    // The rules live as long as the category's form, which holds both sections.
    behavior->setParent(windows);

    return {
        {L("Behavior"), switches, QString(), {}},
        {L("Translation Windows"), windows, QString(), {}},
    };
}

} // namespace velarix
