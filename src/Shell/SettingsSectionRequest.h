#pragma once

namespace velarix {

// The section a request to open the settings window asks for.
enum class SettingsSectionRequest {
    none,           // whatever section the window would show anyway
    accessibility,  // the Accessibility section
};

} // namespace velarix
