#include "VelarixApp.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Views/MenuBarView.h"
#include "Views/Settings/SettingsView.h"
#include "Views/WindowHost.h"
#include "Views/WindowOrigins.h"
#include "platform/PlatformServices.h"

namespace velarix {

namespace {

// The one place where the views meet the shell: the shell asks for its windows through these.
ShellViews applicationViews()
{
    ShellViews views;
    views.windows = [](AppDelegate &app) -> std::unique_ptr<ShellWindows> {
        auto host = std::make_unique<WindowHost>(app.settings(), *app.platform().desktop, app.policy(),
                                                 app.settingsWindow(), app.permission(), app.timers());
        host->setHotKeyTranslationRunning([&app] { return app.model() && app.model()->isBusy(); });
        return host;
    };
    views.trayPanel = [](AppDelegate &app) -> QWidget * {
        return new MenuBarView(
            app.settings(), *app.model(), app.optionClick(),
            [&app] { app.settingsWindow().openSettings(SettingsSectionRequest::none); }, &AppDelegate::terminateApplication);
    };
    views.settingsWindow = [](AppDelegate &app) -> QWidget * {
        SettingsWindowState::Hooks hooks;
        hooks.showManualWindow = [] { showManualWindow(); };
        hooks.resetWindowLocations = [] {
            forgetWindowOrigins();
            recenterManualWindow();
            recenterResultWindow();
        };
        return new SettingsView({app.settings(), *app.model(), app.permission(), app.optionClick(),
                                 app.settingsWindow(), app.timers()},
                                std::move(hooks));
    };
    return views;
}

} // namespace

VelarixApp::VelarixApp() = default;
VelarixApp::~VelarixApp() = default;

void VelarixApp::start()
{
    PlatformServices platform =
        PlatformServices::create([](const QString &english) { return localizedFormat(english); });
    m_delegate = std::make_unique<AppDelegate>(std::move(platform), applicationViews());
    m_delegate->applicationDidFinishLaunching();
}

} // namespace velarix
