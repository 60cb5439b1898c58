#pragma once

#include "Shell/ShellViews.h"
#include "Shell/TranslateSelection.h"
#include "platform/PlatformServices.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

namespace velarix {

class AccessibilityPermission;
class ActivationPolicyController;
class AppModel;
class AppSettings;
class Desktop;
class HotKeyManager;
class MenuBarController;
class OptionClickMenuManager;
class SettingsWindowController;
class ShellTimers;
class ShellWindows;

// Builds the running application on the desktop's seams and starts it in the launch order:
// accessory policy, window observers, the tray item (which brings up the settings and the
// application model), the online service's refresh, and the offline engines' clean-up.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    AppDelegate(PlatformServices platform, ShellViews views, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Asks the application to quit once the event loop turns (the tray's and menu's "Quit").
    static void terminateApplication();

    // `shownIcon`: the tray icon launching already put up (MenuBarController::showIcon()),
    // which the tray item takes over; without it the tray item shows its own.
    void applicationDidFinishLaunching(std::unique_ptr<QSystemTrayIcon> shownIcon = nullptr);
    // Velarix was launched again while it runs: front the onboarding panel when it is up,
    // else the Translation Window, else the settings window. Nothing new opens, except on a
    // desktop without a tray: with none of them visible, the settings window opens there, as
    // the user would otherwise have no way in.
    void applicationShouldHandleReopen();
    // The reopen rule on the given parts (the delegate applies it to its own).
    static void handleReopen(ShellWindows &windows, SettingsWindowController &settingsWindow, const Desktop &desktop);

    // The shell's parts, for the views the top of the application builds on them.
    const PlatformServices &platform() const { return m_platform; }
    ShellTimers &timers() const { return m_timers; }
    AppSettings &settings() const { return m_settings; }
    AccessibilityPermission &permission() const { return *m_permission; }
    ActivationPolicyController &policy() const { return *m_policy; }
    SettingsWindowController &settingsWindow() const { return *m_settingsWindow; }
    OptionClickMenuManager &optionClick() const { return *m_optionClick; }
    ShellWindows &windows() const { return *m_windows; }
    // Null until the tray item is built (at the end of launching).
    AppModel *model() const { return m_model.get(); }
    // The waits of the selection road from the next run on (a seam for tests).
    void setSelectionTimings(SelectionTimings timings) { m_selectionTimings = std::move(timings); }

private:
    void buildShell();
    // The tray item with the application model behind it.
    void buildMenuBar(std::unique_ptr<QSystemTrayIcon> shownIcon);

    PlatformServices m_platform;
    ShellViews m_views;
    ShellTimers &m_timers;
    AppSettings &m_settings;
    std::unique_ptr<AccessibilityPermission> m_permission;
    std::unique_ptr<ActivationPolicyController> m_policy;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<ShellWindows> m_windows;
    std::unique_ptr<HotKeyManager> m_hotKeys;
    std::unique_ptr<OptionClickMenuManager> m_optionClick;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<MenuBarController> m_menuBar;
    SelectionTimings m_selectionTimings;
};

} // namespace velarix
