#pragma once

#include "Shell/ShellTimers.h"
#include "Shell/TranslateOutputMode.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>

namespace velarix {

class AccessibilityPermission;
class AppSettings;
class PointerHook;
struct LanguagePair;

// The Alt + right-click menu of the enabled pairs. Listens while wanted and permitted, and
// retries every second while it is wanted but cannot listen.
class OptionClickMenuManager final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pollInterval{1000};
    // The menu's failure text when the click cannot be grabbed (English; the status line translates it).
    static constexpr char grabFailedText[] = "Alt + right-click is taken by another program";

    // One entry of the menu; a separator has no pair.
    struct MenuItem {
        QString title;
        QUuid pairId;
        QString modeRaw;  // "auto" or "window"
        bool isSeparator() const { return pairId.isNull(); }
    };
    // Shows the menu at a position (Qt logical coordinates); `choose` takes the chosen item.
    using MenuPresenter = std::function<void(QPoint position, const QList<MenuItem> &items,
                                             std::function<void(const MenuItem &)> choose)>;

    OptionClickMenuManager(PointerHook &hook, AccessibilityPermission &permission, ShellTimers &timers,
                           AppSettings &settings, QObject *parent = nullptr);
    ~OptionClickMenuManager() override;

    void setMenuPresenter(MenuPresenter presenter) { m_presenter = std::move(presenter); }

    void setEnabled(bool enabled);
    // Starts a fresh listener when wanted (after the permission state changed).
    void refresh();
    // After the permission may have changed (the application became active, an access change).
    void recheckPermissions();

    bool isListening() const { return m_isListening; }
    QString lastError() const { return m_lastError; }
    // Wanted, but another program holds Alt + right-click.
    bool isTakenByOther() const { return m_lastError == QLatin1String(grabFailedText); }
    bool wantEnabled() const { return m_wantEnabled; }
    bool isPolling() const { return m_pollTimer != 0; }

    // The items for the enabled pairs: "Translate %@" for each, a separator, then
    // "Translate %@ (window)" for each. Empty when no pair is enabled.
    QList<MenuItem> menuItems() const;
    void showMenu(QPoint position);
    void handleChoice(const QUuid &pairId, const QString &modeRaw);

    std::function<void(const LanguagePair &pair, TranslateOutputMode mode)> onSelect;
    // Asked at each click before the menu opens: true when the application took the click for
    // something else (the menu then stays closed).
    std::function<bool()> takeClick;

Q_SIGNALS:
    // The listener started from the retry timer.
    void didActivate();
    // isListening() or lastError() changed.
    void stateChanged();

private:
    // Emits stateChanged() when the state differs from `before` on leaving the scope.
    auto noticeChanges();
    void startTap();
    void stopTap();
    void startPolling();
    void stopPolling();
    void pollTick();

    PointerHook &m_hook;
    AccessibilityPermission &m_permission;
    ShellTimers &m_timers;
    AppSettings &m_settings;
    MenuPresenter m_presenter;

    bool m_isListening = false;
    bool m_tapStarted = false;
    QString m_lastError;
    bool m_wantEnabled = false;
    ShellTimers::Id m_pollTimer = 0;
};

} // namespace velarix
