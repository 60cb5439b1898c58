#include "VelarixApp.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/MenuBarController.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Shell/ShellLog.h"
#include "Views/MenuBarView.h"
#include "Views/Settings/SettingsView.h"
#include "Views/WindowHost.h"
#include "Views/WindowOrigins.h"
#include "platform/DesktopColorScheme.h"
#include "platform/PlatformServices.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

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

constexpr std::chrono::milliseconds kPrepareFirstWindowDelay{500};

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    const char byte = char(signal);
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void stopOfflineEngines()
{
    // Only engines that exist have servers to stop.
    if (!OfflineEngineGroup::sharedExists())
        return;
    OfflineEngineGroup &group = OfflineEngineGroup::shared();
    group.stopAll();
    group.stopLegacyEngines();
    group.waitForStoppedServers();
}

} // namespace

VelarixApp::VelarixApp() = default;
VelarixApp::~VelarixApp() = default;

void VelarixApp::start()
{
    installQuitSteps();
    // The tray icon goes up first: the desktop's seams, the settings and the shell are built
    // while the user already sees it.
    launch(MenuBarController::showIcon());
}

QCoro::Task<void> VelarixApp::launch(std::unique_ptr<QSystemTrayIcon> icon)
{
    QPointer<VelarixApp> self(this);
    // The first window (the onboarding opens at once on a first launch) is drawn in the
    // desktop's scheme, not in the platform's and then again in the desktop's.
    DesktopColorScheme &desktop = DesktopColorScheme::shared();
    if (!desktop.hasAnswered()) {
        const auto answered = co_await qCoro(&desktop, &DesktopColorScheme::answered, firstSchemeAnswerBound);
        if (!answered)
            qCInfo(lcShell) << "the desktop's colour scheme did not come in time; starting without it";
    }
    if (!self)
        co_return;
    PlatformServices platform =
        PlatformServices::create([](const QString &english) { return localizedFormat(english); });
    m_delegate = std::make_unique<AppDelegate>(std::move(platform), applicationViews());
    m_delegate->applicationDidFinishLaunching(std::move(icon));
    // Once launching has settled, the fonts the tray panel needs are loaded ahead of its first
    // opening (a click on the icon would otherwise wait for them).
    QTimer::singleShot(kPrepareFirstWindowDelay, m_delegate.get(), &MenuBarView::prepareFirstOpening);
}

void VelarixApp::reopen()
{
    if (m_delegate)
        m_delegate->applicationShouldHandleReopen();
}

void VelarixApp::installQuitSteps()
{
    static bool installed = false;
    auto *app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = true;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stopOfflineEngines);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        qCWarning(lcShell) << "termination signals: no socket pair";
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char byte = 0;
        if (::read(signalPipe[1], &byte, 1) == 1) {
            qCInfo(lcShell) << "signal" << int(byte) << "received; quitting";
            QCoreApplication::quit();
        }
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace velarix
