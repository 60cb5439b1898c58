#pragma once

#include <QString>
#include <array>
#include <optional>

namespace velarix {

// The entries of the settings window's sidebar, in sidebar order. View state only, never
// stored.
enum class SettingsCategory { translation, languages, behavior, accessibility, general };

inline constexpr std::array<SettingsCategory, 5> allSettingsCategories = {
    SettingsCategory::translation, SettingsCategory::languages, SettingsCategory::behavior,
    SettingsCategory::accessibility, SettingsCategory::general};

// The case name ("translation").
QString rawValue(SettingsCategory category);
std::optional<SettingsCategory> settingsCategoryFromRawValue(const QString &raw);

// The sidebar title and the detail column's subtitle, in the interface language stored under
// "vx.appLanguage" at the moment of the call (the system language when missing or unknown).
QString settingsCategoryTitle(SettingsCategory category);
QString settingsCategorySubtitle(SettingsCategory category);
// The names of the desktop icons that stand for the category, best first.
QStringList settingsCategoryIconNames(SettingsCategory category);

} // namespace velarix
