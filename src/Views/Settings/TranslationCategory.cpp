#include "Views/Settings/SettingsSection.h"

#include "Services/Offline/OfflineEngineGroup.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/TranslationCategoryView.h"
#include "Views/Settings/TranslationSettingsModel.h"

namespace velarix {

// The category view brings its own section boxes (their headers come and go with the provider),
// so it stands in the form as one section without a header of the form's own.
SettingsSections translationCategorySections(SettingsView &view)
{
    auto *model = new TranslationSettingsModel(view.context().settings, OfflineEngineGroup::shared());
    auto *content = new TranslationCategoryView(*model);
    model->setParent(content);
    return {{QString(), content, QString(), {}}};
}

} // namespace velarix
