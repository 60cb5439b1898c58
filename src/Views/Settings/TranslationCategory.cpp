#include "Views/Settings/SettingsSection.h"

namespace velarix {

SettingsSections translationCategorySections(SettingsView &)
{
    return {};
}

} // namespace velarix
