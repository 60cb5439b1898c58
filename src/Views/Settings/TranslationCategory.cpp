/*
 * Builds the Translation category's sections from a new view on the window state's single
 * translation model.
 */
#include "Views/Settings/SettingsSection.h"

#include "Views/Settings/SettingsView.h"
#include "Views/Settings/TranslationCategoryView.h"

namespace velarix {

SettingsSections translationCategorySections(SettingsView &view)
{
    // The view makes itself a child of its provider section, so once a form takes that section's
    // content the view goes with it.
    return (new TranslationCategoryView(view.state().translation()))->sections();
}

} // namespace velarix
