#include "Views/Settings/SettingsSection.h"

#include "Views/Settings/SettingsView.h"
#include "Views/Settings/TranslationCategoryView.h"

namespace velarix {

// The category view brings its own section boxes (their headers come and go with the provider),
// so it stands in the form as one section without a header of the form's own.
SettingsSections translationCategorySections(SettingsView &view)
{
    return {{QString(), new TranslationCategoryView(view.state().translation()), QString(), {}}};
}

} // namespace velarix
