/*
 * Assembles the shell from the platform services and the view factories, wires the parts together
 * and runs the launch sequence. applicationDidFinishLaunching first sets the accessory policy.
 * buildShell then creates the permission, policy, settings window controller, windows, hot keys
 * and option-click manager. The window observers go in next, and buildMenuBar adds the application
 * model and the tray item on top. The parts are owned by unique_ptr and passed to each other by
 * reference, so each must exist before any part that takes it.
 */
#include "Shell/AppDelegate.h"

#include "Models/AppSettings.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Services/Offline/LocalEngineManager.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Online/CloudflareLaunchRefresh.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/MenuBarController.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Shell/ShellLog.h"
#include "Shell/ShellTimers.h"
#include "Shell/ShellWindows.h"
#include "Shell/TranslateSelection.h"
#include "platform/KeyValueStore.h"

#include <QApplication>
#include <QMenu>

namespace velarix {

namespace {

QCoro::Task<void> refreshOnlineService(AppSettings &settings)
{
    try {
        // Any exception from the refresh is logged and swallowed, so a failed refresh never
        // reaches the launch code.
        co_await refreshCloudflareOnLaunch(settings);
    } catch (...) {
        qCInfo(lcShell) << "the online service could not be refreshed at launch";
    }
}

void popUpChoiceMenu(QPoint position, const QList<OptionClickMenuManager::MenuItem> &items,
                     std::function<void(const OptionClickMenuManager::MenuItem &)> choose)
{
    // The menu has no parent and deletes itself when closed; each action's connection uses the
    // menu as context, so the connection goes with it.
    auto *menu = new QMenu(QStringLiteral("Velarix"));
    menu->setObjectName(QStringLiteral("VelarixOptionClickMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.title);
        // The item and the callback are captured by value, so a choice still works after the items
        // list is gone.
        QObject::connect(action, &QAction::triggered, menu, [choose, item] { choose(item); });
    }
    menu->popup(position);
}

} // namespace

AppDelegate::AppDelegate(PlatformServices platform, ShellViews views, QObject *parent)
    : QObject(parent),
      m_platform(std::move(platform)),
      m_views(std::move(views)),
      m_timers(ShellTimers::system()),
      m_settings(AppSettings::shared())
{
}

void AppDelegate::terminateApplication()
{
    // Because the call is queued, quit runs only after the current handler returns to the event
    // loop. Being static, the function also serves as a plain function pointer for the permission
    // hooks and the tray item.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

AppDelegate::~AppDelegate()
{
    // The menu bar holds a reference to the model, and the model holds one to the windows, so they
    // are released in that order. The windows also go before the parts declared ahead of them.
    m_menuBar.reset();
    m_model.reset();
    m_windows.reset();
}

void AppDelegate::buildShell()
{
    m_permission = std::make_unique<AccessibilityPermission>(*m_platform.inputAccess, m_timers, KeyValueStore::shared(),
                                                             *m_platform.desktop);
    m_policy = std::make_unique<ActivationPolicyController>(*m_platform.desktop, m_timers);
    // The settings window controller takes the policy, so the policy must be built first.
    m_settingsWindow = std::make_unique<SettingsWindowController>(*m_policy, *m_platform.desktop, m_timers);
    // The views receive the delegate and reach the parts above through its accessors; the hot keys
    // and the option-click manager are built only after this line.
    m_windows = m_views.windows(*this);
    m_hotKeys = std::make_unique<HotKeyManager>(*m_platform.hotKeys);
    // The accessibility layer is reached at launch, so that the first hot key finds it ready:
    // as soon as the event loop runs (before the hot keys are registered), after the tray icon.
    m_timers.schedule(std::chrono::milliseconds(0), [probe = m_platform.focusProbe.get()] { probe->start(); });
    m_optionClick = std::make_unique<OptionClickMenuManager>(*m_platform.pointerHook, *m_permission, m_timers, m_settings);
    m_optionClick->setMenuPresenter(&popUpChoiceMenu);

    AccessibilityPermission::Hooks hooks;
    // The check on m_windows makes the hook answer false while the windows are not yet built or
    // already released.
    hooks.isOnboardingVisible = [this] { return m_windows && m_windows->isOnboardingVisible(); };
    hooks.openSettings = [this](SettingsSectionRequest request) { m_settingsWindow->openSettings(request); };
    hooks.quit = &AppDelegate::terminateApplication;
    m_permission->setHooks(std::move(hooks));
}

void AppDelegate::buildMenuBar(std::unique_ptr<QSystemTrayIcon> shownIcon)
{
    AppModel::SelectionRunner runner = [this](LanguagePair pair, TranslateOutputMode mode, bool autoReplace) {
        // The services are gathered afresh on each run, so timings set with setSelectionTimings
        // apply from the next run on.
        SelectionServices services{*m_platform.clipboard, *m_platform.keySynth, *m_platform.focusProbe,
                                   *m_permission,         m_timers,            m_settings,
                                   TranslationTrace::shared(), {}, m_selectionTimings, m_platform.terminals.get(),
                                   m_platform.programPing.get(), m_platform.userInput.get()};
        return translateSelection(std::move(pair), mode, autoReplace, services);
    };
    m_model = std::make_unique<AppModel>(m_settings, *m_hotKeys, *m_optionClick, *m_permission, m_timers, *m_windows,
                                         std::move(runner));
    m_model->setFocusProbe(m_platform.focusProbe.get());

    m_settingsWindow->setWindowFactory(
        [this]() -> QWidget * { return m_views.settingsWindow ? m_views.settingsWindow(*this) : nullptr; });
    connect(m_settingsWindow.get(), &SettingsWindowController::settingsDisappearedSignal, this,
            [this] { m_permission->clearPromptPending(); });

    // Access changes the platform reports, and the application coming to the front.
    connect(m_platform.inputAccess.get(), &InputAccess::stateChanged, this, [this] {
        // The model re-checks its state after its own delay, and the option-click manager is
        // re-checked after the same delay here.
        m_model->accessibilityNotificationArrived();
        m_timers.schedule(AppModel::accessibilityNotificationDelay, [this] { m_optionClick->recheckPermissions(); });
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_optionClick->recheckPermissions();
    });

    m_menuBar = std::make_unique<MenuBarController>(
        *m_model, m_settings, m_timers,
        [this]() -> QWidget * { return m_views.trayPanel ? m_views.trayPanel(*this) : nullptr; },
        &AppDelegate::terminateApplication, std::move(shownIcon));
}

void AppDelegate::applicationShouldHandleReopen()
{
    handleReopen(*m_windows, *m_settingsWindow, *m_platform.desktop);
}

void AppDelegate::handleReopen(ShellWindows &windows, SettingsWindowController &settingsWindow, const Desktop &desktop)
{
    // The windows are tried in order, stopping at the first one that is visible and brought to the
    // front. With a tray present, nothing opens when none of them is visible.
    if (windows.bringOnboardingToFrontIfVisible() || windows.bringManualWindowToFrontIfVisible()
        || settingsWindow.showSettingsIfVisible())
        return;
    if (!desktop.isSystemTrayAvailable()) {
        qCInfo(lcShell) << "reopened without a tray: opening the settings window";
        settingsWindow.openSettings(SettingsSectionRequest::none);
    }
}

void AppDelegate::applicationDidFinishLaunching(std::unique_ptr<QSystemTrayIcon> shownIcon)
{
    m_platform.desktop->setActivationPolicy(ActivationPolicy::Accessory);
    buildShell();
    m_policy->installWindowObservers();
    // The observers are installed before the model exists, so the onboarding window the model
    // opens on a later turn is already watched.
    buildMenuBar(std::move(shownIcon));
    refreshOnlineService(m_settings);
    removeLegacyModelFolders();
    GlossaryManager::removeInterruptedDownloads();
    stopAllSmartOfflineEngines();
    LocalEngineManager::standard().stop();
    LocalEngineManager::large().stop();
}

} // namespace velarix
