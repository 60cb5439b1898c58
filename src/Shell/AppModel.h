#pragma once

#include "Models/LanguagePair.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/PressFocus.h"
#include "Shell/ShellTimers.h"
#include "Shell/TranslateOutputMode.h"
#include "Shell/TranslateSelectionResult.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class FocusProbe;
class HotKeyManager;
class OptionClickMenuManager;
class ShellWindows;

// The live state of the running application and the road from a trigger (a pair's hot key,
// the Alt + right-click menu, the Translation Window's hot key) to a finished translation:
// the double press, the busy flag, the status line, the error alert and the permission state.
// Main thread only.
class AppModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    static constexpr std::chrono::milliseconds doublePressWindow{1000};
    static constexpr std::chrono::milliseconds accessibilityRecheckInterval{3000};
    static constexpr std::chrono::milliseconds accessibilityNotificationDelay{800};

    // Runs one selection translation (translateSelection with the application's services).
    using SelectionRunner =
        std::function<QCoro::Task<TranslateSelectionResult>(LanguagePair pair, TranslateOutputMode mode, bool autoReplace)>;

    AppModel(AppSettings &settings, HotKeyManager &hotKeys, OptionClickMenuManager &optionClick,
             AccessibilityPermission &permission, ShellTimers &timers, ShellWindows &windows, SelectionRunner runner,
             QObject *parent = nullptr);
    ~AppModel() override;

    // The application's model (null before the shell built it).
    static AppModel *shared();

    QString status() const { return m_status; }
    bool isBusy() const { return m_isBusy; }
    std::optional<QString> lastError() const { return m_lastError; }
    AccessibilityPermission::State accessibilityState() const { return m_accessibilityState; }
    bool hasPendingPress(const QUuid &pairId) const { return m_pendingHotKey.contains(pairId); }

    // Where the input focus is (none set: never known, and every outcome of a press takes the
    // keyboard). A press notes the window that holds the focus; its result window and its
    // failure alert take the keyboard only while the focus is still there.
    void setFocusProbe(const FocusProbe *probe);

    void startHotKeys();
    void reloadHotKeys();
    // The global hot keys (a binding sheet suspends them while it is open).
    HotKeyManager &hotKeyManager() const { return m_hotKeys; }
    void handleHotKey(const QUuid &pairId);
    void handleOptionClickSelection(const LanguagePair &pair, TranslateOutputMode mode);
    void translate(const LanguagePair &pair, TranslateOutputMode mode);
    void refreshIdleStatus();
    void relocalizeIdleStatus();
    void refreshAccessibilityState();
    // The system reported an access change: re-check a moment later.
    void accessibilityNotificationArrived();
    void manualTranslationAction();

Q_SIGNALS:
    void statusChanged();
    void isBusyChanged();
    void lastErrorChanged();
    void accessibilityStateChanged();

private:
    void deferredStart();
    void onboardingOrAccessibilityAtLaunch();
    void startAccessibilityMonitoring();
    void scheduleAccessibilityRecheck();
    // The status line from its English wording, shown in the interface language and shown
    // again in the new one when the language changes. `textArguments`: the arguments are
    // English texts that are looked up too.
    void setStatus(const QString &english, const QVariantList &arguments = {}, bool textArguments = false);
    void retranslateStatus();
    void setBusy(bool busy);
    // A trigger while the failure alert is open brings the alert to the front instead (the run
    // it ends is still waiting for the user); true when it did.
    bool frontOpenAlert(const char *trigger);
    QCoro::Task<void> runTranslation(LanguagePair pair, TranslateOutputMode mode, bool autoReplace, PressFocus press);
    QString pairLabel(const LanguagePair &pair) const;
    bool isIdleMenuStatus() const;

    AppSettings &m_settings;
    HotKeyManager &m_hotKeys;
    OptionClickMenuManager &m_optionClick;
    AccessibilityPermission &m_permission;
    ShellTimers &m_timers;
    ShellWindows &m_windows;
    SelectionRunner m_runner;
    PressFocus::FocusWindow m_focusWindow;

    QString m_status;
    QString m_statusEnglish;
    QVariantList m_statusArguments;
    bool m_statusTextArguments = false;
    bool m_isBusy = false;
    std::optional<QString> m_lastError;
    AccessibilityPermission::State m_accessibilityState = AccessibilityPermission::State::Denied;
    bool m_hotKeysStarted = false;
    QHash<QUuid, ShellTimers::Id> m_pendingHotKey;
    ShellTimers::Id m_accessibilityTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velarix
