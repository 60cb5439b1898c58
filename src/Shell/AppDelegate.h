#pragma once

#include "platform/PlatformServices.h"

#include <QObject>
#include <memory>

namespace velarix {

class AccessibilityPermission;
class ActivationPolicyController;
class AppModel;
class AppSettings;
class HotKeyManager;
class MenuBarController;
class OptionClickMenuManager;
class SettingsWindowController;
class ShellTimers;
class WindowHost;

// Builds the running application on the desktop's seams and starts it in the launch order:
// accessory policy, window observers, the tray item (which brings up the settings and the
// application model), the online service's refresh, and the offline engines' clean-up.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(PlatformServices platform, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Velarix was launched again while it runs: front the onboarding panel when it is up,
    // else the Translation Window, else the settings window; open nothing new.
    void applicationShouldHandleReopen();

    AppModel *model() const { return m_model.get(); }
    const PlatformServices &platform() const { return m_platform; }

private:
    void buildShell();
    // The tray item with the application model behind it.
    void buildMenuBar();

    PlatformServices m_platform;
    ShellTimers &m_timers;
    AppSettings &m_settings;
    std::unique_ptr<AccessibilityPermission> m_permission;
    std::unique_ptr<ActivationPolicyController> m_policy;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<WindowHost> m_windows;
    std::unique_ptr<HotKeyManager> m_hotKeys;
    std::unique_ptr<OptionClickMenuManager> m_optionClick;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<MenuBarController> m_menuBar;
};

} // namespace velarix
