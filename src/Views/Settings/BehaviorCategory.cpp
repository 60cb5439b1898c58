#include "Views/Settings/SettingsSection.h"

namespace velarix {

SettingsSections behaviorCategorySections(SettingsView &)
{
    return {};
}

} // namespace velarix
