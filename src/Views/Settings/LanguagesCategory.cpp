#include "Views/Settings/SettingsSection.h"

namespace velarix {

SettingsSections languagesCategorySections(SettingsView &)
{
    return {};
}

} // namespace velarix
