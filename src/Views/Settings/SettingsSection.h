#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace velarix {

class SettingsView;

// One section of a category's form: an optional header, its content and an optional footer
// (texts already in the interface language). `didAppear` runs each time the section comes on
// screen.
struct SettingsSection {
    QString header;
    QWidget *content = nullptr;
    QString footer;
    std::function<void()> didAppear;
};
using SettingsSections = QList<SettingsSection>;

// Each category's sections, in order, built for the window (its state, the shell's parts).
// Each category has a file of its own; the window shows them under the permission banner.
SettingsSections translationCategorySections(SettingsView &view);    // TranslationCategory.cpp
SettingsSections languagesCategorySections(SettingsView &view);      // LanguagesCategory.cpp
SettingsSections behaviorCategorySections(SettingsView &view);       // BehaviorCategory.cpp
SettingsSections accessibilityCategorySections(SettingsView &view);  // AccessibilityCategory.cpp
SettingsSections aboutCategorySections(SettingsView &view);          // AboutCategory.cpp

} // namespace velarix
