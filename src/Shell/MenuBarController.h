#pragma once

#include "Shell/ShellTimers.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace velarix {

class AppModel;
class AppSettings;

// The tray item: the icon (pulsing while a translation runs), its context menu (Quit, in the
// interface language as it changes) and the tray panel it toggles.
class MenuBarController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pulseInterval{700};
    static constexpr double dimmedOpacity = 0.25;

    // Builds the tray panel on first use.
    using PanelFactory = std::function<QWidget *()>;

    // `shownIcon`, when given, is the icon showIcon() put up earlier in launching; the
    // controller takes it over instead of showing one of its own.
    MenuBarController(AppModel &model, AppSettings &settings, ShellTimers &timers, PanelFactory panelFactory, std::function<void()> quit,
                      std::unique_ptr<QSystemTrayIcon> shownIcon = nullptr, QObject *parent = nullptr);
    ~MenuBarController() override;

    // Puts the tray icon up on its own, before the rest of the application is built, so that
    // the user sees it as early as possible. Shown even without a tray: Qt docks a visible
    // icon once a tray appears (a panel that starts after Velarix at login).
    static std::unique_ptr<QSystemTrayIcon> showIcon();

    void togglePanel();
    bool isDimmed() const { return m_dimmed; }
    const QSystemTrayIcon *trayIcon() const { return m_tray; }
    QWidget *panel() const { return m_panel; }

private:
    void onBusyChanged();
    void pulse();
    void applyIcon();
    void retranslate();

    AppModel &m_model;
    ShellTimers &m_timers;
    PanelFactory m_panelFactory;
    QIcon m_icon;
    QIcon m_dimmedIcon;
    QSystemTrayIcon *m_tray = nullptr;
    std::unique_ptr<QMenu> m_contextMenu;
    QAction *m_quitAction = nullptr;
    QPointer<QWidget> m_panel;
    bool m_dimmed = false;
    ShellTimers::Id m_pulseTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velarix
