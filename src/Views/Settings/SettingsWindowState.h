#pragma once

#include "Models/AppLanguage.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/ShellTimers.h"
#include "Views/Settings/SettingsCategory.h"
#include "Views/Settings/TranslationSettingsModel.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace velarix {

class AppModel;
class AppSettings;
class OptionClickMenuManager;
class SettingsWindowController;

// The shell's parts the settings window works on.
struct SettingsContext {
    AppSettings &settings;
    AppModel &model;
    AccessibilityPermission &permission;
    OptionClickMenuManager &optionClick;
    SettingsWindowController &controller;
    ShellTimers &timers;
};

// The settings window's logic and view state, without a widget: the selected category, the
// sheets' flags and the model list's state that the categories read and write by name, what
// the window does each time it comes on screen, its change handlers, the focus drop, the
// interface-language choice, and the Accessibility category's actions. It lives while the
// window stays open (the content is rebuilt around it when the interface language changes);
// a window opened again after a close starts from a new one.
class SettingsWindowState final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds focusDropRepeat{80};
    static constexpr std::chrono::milliseconds accessibilityRefreshRepeat{1500};
    static constexpr std::chrono::milliseconds resetDoneVisible{2000};

    // What the window does outside this object; each may be left empty.
    struct Hooks {
        // The key window's focused control gives up the keyboard focus.
        std::function<void()> clearKeyFocus;
        // Opens the Translation Window, or fronts it.
        std::function<void()> showManualWindow;
        // Forgets the saved window positions and centres the visible translation windows.
        std::function<void()> resetWindowLocations;
        // Asks a provider for its model list (the providers' real lists when empty).
        TranslationSettingsModel::ModelFetcher fetchModels;
    };

    SettingsWindowState(SettingsContext context, Hooks hooks, QObject *parent = nullptr);
    ~SettingsWindowState() override;

    const SettingsContext &context() const { return m_context; }

    // ---- view state ----------------------------------------------------------------------
    SettingsCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(SettingsCategory category);

    // The engine, key and model-list state, one instance for the whole window: the
    // Translation category edits it and the language pairs follow its verified key (their
    // prompt line). Made on first use; it outlives rebuilds of the content.
    TranslationSettingsModel &translation();

    // The sheets, each presented while its flag is set (the categories set them; the sheets
    // clear them).
    bool showGlobalPromptEditor() const { return m_showGlobalPromptEditor; }
    void setShowGlobalPromptEditor(bool show);
    bool showAPIKeyEditor() const { return m_showAPIKeyEditor; }
    void setShowAPIKeyEditor(bool show);
    bool showModelLicensesSheet() const { return m_showModelLicensesSheet; }
    void setShowModelLicensesSheet(bool show);
    bool showManualHotKeyBinder() const { return m_showManualHotKeyBinder; }
    void setShowManualHotKeyBinder(bool show);

    bool showsTranslationWindowsResetDone() const { return m_showsResetDone; }
    // The pending task that hides "Done" again (0: none).
    ShellTimers::Id translationWindowsResetDoneTask() const { return m_resetDoneTask; }

    // ---- the window ----------------------------------------------------------------------
    // Each time the content comes on screen: drops the focus, takes the shell's open request
    // (the Accessibility category when it asks for it or a prompt is pending after the
    // onboarding) and, while the permission is missing and no prompt is pending, schedules
    // the prompt; and asks for the model list, which checks the current key.
    void handleAppear();
    // The permission banner heads every category but Accessibility while the permission is
    // not granted.
    bool showsAccessibilityBanner() const;
    // The key window's focus goes now and once more 80 ms later.
    void dropFocus();
    void showManualWindow();
    // The interface-language pop-up's choice: a language other than the current one is
    // stored, the idle status relocalised and the focus dropped; the same one does nothing.
    void chooseAppLanguage(AppLanguage language);

    // Change handlers (run on a change only, never for the values the window opened with).
    // An open Translation Window and result window follow their size settings themselves;
    // the window only drops the focus after those changes.
    void hotKeysDidChange();
    void manualWindowSizeDidChange();
    void resultWindowSizeDidChange();
    void appDidBecomeActive();

    // ---- the Accessibility category ------------------------------------------------------
    void showAccessibilityCategory() { setSelectedCategory(SettingsCategory::accessibility); }
    // Asks for the permission, applies the Alt + right-click setting, refreshes the idle
    // status and the permission state (now and 1.5 s later).
    void requestAccessibilityPermission();
    void refreshAccessibilityStatus();
    void relaunchForAccessibility();
    void accessibilitySectionDidAppear();
    // Forgets the saved window positions, centres the visible translation windows and shows
    // "Done" for 2 s; a second reset meanwhile starts the 2 s again.
    void resetTranslationWindowsLocation();

Q_SIGNALS:
    void selectedCategoryChanged();
    void sheetFlagsChanged();
    void resetDoneChanged();

private:
    void hideResetDone();
    // Runs `work` after `delay` unless this object is gone by then.
    ShellTimers::Id later(std::chrono::milliseconds delay, std::function<void()> work);

    SettingsContext m_context;
    Hooks m_hooks;

    SettingsCategory m_selectedCategory = SettingsCategory::translation;
    TranslationSettingsModel *m_translation = nullptr;
    bool m_showGlobalPromptEditor = false;
    bool m_showAPIKeyEditor = false;
    bool m_showModelLicensesSheet = false;
    bool m_showManualHotKeyBinder = false;
    bool m_showsResetDone = false;
    ShellTimers::Id m_resetDoneTask = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velarix
