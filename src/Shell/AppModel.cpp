/*
 * Turns triggers into translation runs and keeps the status line, busy flag, last error and
 * accessibility state that the interface reads. Hot keys and the Alt + right-click menu reach the
 * model through callbacks that startHotKeys installs. handleHotKey may hold a press for
 * doublePressWindow to see whether a second one follows. translate starts runTranslation, which
 * awaits the selection runner and then shows the result window or, on failure, the error alert
 * with its permission choices. Deferred work goes through ShellTimers with a weak reference to
 * m_alive, so callbacks that fire after destruction do nothing.
 */
#include "Shell/AppModel.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Shell/ErrorDescription.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/ShellLog.h"
#include "Shell/ShellWindows.h"
#include "platform/FocusProbe.h"

#include <QGuiApplication>
#include <QWindow>

namespace velarix {

namespace {

// The first model constructed becomes the shared one, and only that model clears it when
// destroyed.
AppModel *g_sharedModel = nullptr;

// This is the English wording of the idle status. m_status holds the localized text, so checks
// compare against both forms.
const QString kReady = QStringLiteral("Ready");
// "Alt", a non-breaking hyphen and "menu": the prefix of the menu's status texts.
const QString kMenuPrefix = QStringLiteral("Alt‑menu");

} // namespace

AppModel::AppModel(AppSettings &settings, HotKeyManager &hotKeys, OptionClickMenuManager &optionClick,
                   AccessibilityPermission &permission, ShellTimers &timers, ShellWindows &windows,
                   SelectionRunner runner, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_hotKeys(hotKeys),
      m_optionClick(optionClick),
      m_permission(permission),
      m_timers(timers),
      m_windows(windows),
      m_runner(std::move(runner))
{
    if (!g_sharedModel)
        g_sharedModel = this;
    setStatus(kReady);
    m_accessibilityState = m_permission.currentState();

    std::weak_ptr<bool> alive = m_alive;
    // Hot keys and the option-click menu start on the next turn of the loop, after the constructor
    // and its caller have returned.
    m_timers.schedule(std::chrono::milliseconds(0), [this, alive] {
        if (alive.lock())
            deferredStart();
    });
    connect(&m_optionClick, &OptionClickMenuManager::didActivate, this, &AppModel::refreshIdleStatus);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &AppModel::retranslateStatus);
    startAccessibilityMonitoring();
    qCInfo(lcAccessibility, "launch state: %s", qPrintable(accessibilityStateName(m_accessibilityState)));
    // On first use the onboarding window opens; after that, the launch permission check runs
    // instead.
    m_timers.schedule(std::chrono::milliseconds(0), [this, alive] {
        if (alive.lock())
            onboardingOrAccessibilityAtLaunch();
    });
}

AppModel::~AppModel()
{
    // Pending single presses and the recheck timer are cancelled here; any other scheduled
    // callback finds m_alive expired and returns.
    for (ShellTimers::Id id : std::as_const(m_pendingHotKey))
        m_timers.cancel(id);
    if (m_accessibilityTimer)
        m_timers.cancel(m_accessibilityTimer);
    if (g_sharedModel == this)
        g_sharedModel = nullptr;
}

AppModel *AppModel::shared()
{
    return g_sharedModel;
}

void AppModel::deferredStart()
{
    startHotKeys();
    m_optionClick.setEnabled(m_settings.optionRightClickMenu());
    refreshIdleStatus();
}

void AppModel::onboardingOrAccessibilityAtLaunch()
{
    if (!m_settings.hasSeenOnboarding())
        m_windows.showOnboardingWindow();
    else
        m_permission.checkOnLaunch();
}

void AppModel::startAccessibilityMonitoring()
{
    // Application activation and window focus: the user may come back from granting access.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshAccessibilityState();
        });
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
            if (window)
                refreshAccessibilityState();
        });
    }
    scheduleAccessibilityRecheck();
}

void AppModel::scheduleAccessibilityRecheck()
{
    std::weak_ptr<bool> alive = m_alive;
    m_accessibilityTimer = m_timers.schedule(accessibilityRecheckInterval, [this, alive] {
        if (!alive.lock())
            return;
        // The id is cleared when the timer fires, so the destructor never cancels a timer that
        // already ran; the call below then stores the next id.
        m_accessibilityTimer = 0;
        refreshAccessibilityState();
        scheduleAccessibilityRecheck();
    });
}

void AppModel::accessibilityNotificationArrived()
{
    std::weak_ptr<bool> alive = m_alive;
    m_timers.schedule(accessibilityNotificationDelay, [this, alive] {
        if (alive.lock())
            refreshAccessibilityState();
    });
}

void AppModel::setStatus(const QString &english, const QVariantList &arguments, bool textArguments)
{
    m_statusEnglish = english;
    m_statusArguments = arguments;
    m_statusTextArguments = textArguments;
    retranslateStatus();
}

void AppModel::retranslateStatus()
{
    // The arguments are localized on a copy, so m_statusArguments keeps the English text and a
    // later language change can translate them again.
    QVariantList arguments = m_statusArguments;
    if (m_statusTextArguments) {
        for (QVariant &argument : arguments)
            argument = localizedFormat(argument.toString());
    }
    const QString status = localizedFormat(m_statusEnglish, arguments);
    // statusChanged is emitted only when the shown text actually changes.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void AppModel::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    Q_EMIT isBusyChanged();
}

QString AppModel::pairLabel(const LanguagePair &pair) const
{
    // For example, short labels "A" and "B" give "A-B".
    return languageShortLabel(pair.source) + QLatin1Char('-') + languageShortLabel(pair.target);
}

void AppModel::setFocusProbe(const FocusProbe *probe)
{
    // The probe is kept by raw pointer inside the callback, so it must outlive the model. With no
    // probe, the focus window stays empty.
    m_focusWindow = probe ? PressFocus::FocusWindow([probe] { return probe->focusWindow(); }) : PressFocus::FocusWindow();
}

void AppModel::startHotKeys()
{
    // The callbacks are installed only once; every call registers the hot keys again from the
    // current settings.
    if (!m_hotKeysStarted) {
        m_hotKeysStarted = true;
        QPointer<AppModel> self(this);
        // The managers keep these callbacks, so each one holds a QPointer and does nothing once
        // the model is gone.
        m_hotKeys.onHotKey = [self](const QUuid &id) {
            if (self)
                self->handleHotKey(id);
        };
        m_hotKeys.onManualTranslationHotKey = [self] {
            if (self)
                self->manualTranslationAction();
        };
        m_optionClick.onSelect = [self](const LanguagePair &pair, TranslateOutputMode mode) {
            if (self)
                self->handleOptionClickSelection(pair, mode);
        };
        // Returns true when an open alert was brought to the front, and false once the model is
        // gone.
        m_optionClick.takeClick = [self] { return self && self->frontOpenAlert("Alt + right-click"); };
    }
    reloadHotKeys();
}

void AppModel::reloadHotKeys()
{
    m_hotKeys.registerHotKeys(m_settings.pairs(), m_settings.manualTranslationHotKey());
}

bool AppModel::frontOpenAlert(const char *trigger)
{
    if (!m_windows.bringTranslationAlertToFrontIfOpen())
        return false;
    qCInfo(lcShell, "%s while the failure alert is open: the alert is brought to the front", trigger);
    return true;
}

void AppModel::handleHotKey(const QUuid &pairId)
{
    if (frontOpenAlert("pair hot key"))
        return;
    const QList<LanguagePair> pairs = m_settings.pairs();
    const auto found = std::find_if(pairs.cbegin(), pairs.cend(), [&](const LanguagePair &p) { return p.id == pairId; });
    // An unknown or disabled pair is ignored.
    if (found == pairs.cend() || !found->enabled)
        return;
    const LanguagePair pair = *found;

    // This branch applies only when auto-replace and the double-press setting are both on. For
    // example, a first press at 0 ms stores a timer set for 1000 ms. A second press of the same
    // pair at 400 ms finds that timer, cancels it and translates in autoAndWindow mode. With no
    // second press, the timer fires at 1000 ms and translates in automatic mode.
    if (m_settings.autoReplace() && m_settings.doubleHotKeyWindow()) {
        if (const auto pending = m_pendingHotKey.constFind(pairId); pending != m_pendingHotKey.constEnd()) {
            m_timers.cancel(*pending);
            m_pendingHotKey.remove(pairId);
            setStatus(QStringLiteral("Hotkey ×2 → %@"), {pairLabel(pair)});
            translate(pair, TranslateOutputMode::autoAndWindow);
            return;
        }
        std::weak_ptr<bool> alive = m_alive;
        const ShellTimers::Id id = m_timers.schedule(doublePressWindow, [this, alive, pair] {
            if (!alive.lock())
                return;
            m_pendingHotKey.remove(pair.id);
            setStatus(QStringLiteral("Hotkey → %@"), {pairLabel(pair)});
            translate(pair, TranslateOutputMode::automatic);
        });
        // Pending presses are keyed by pair, so presses of two different pairs each wait on their
        // own timer.
        m_pendingHotKey.insert(pairId, id);
        return;
    }
    setStatus(QStringLiteral("Hotkey → %@"), {pairLabel(pair)});
    translate(pair, TranslateOutputMode::automatic);
}

void AppModel::handleOptionClickSelection(const LanguagePair &pair, TranslateOutputMode mode)
{
    if (frontOpenAlert("Alt + right-click menu"))
        return;
    setStatus(QStringLiteral("Alt‑click → %@"), {pairLabel(pair)});
    translate(pair, mode);
}

void AppModel::translate(const LanguagePair &pair, TranslateOutputMode mode)
{
    // Only one run happens at a time: a trigger that arrives during a run is dropped, not queued.
    if (m_isBusy) {
        qCInfo(lcShell, "trigger dropped: a translation is running");
        return;
    }
    setBusy(true);
    setStatus(QStringLiteral("Translating %@…"), {pairLabel(pair)});
    // Starting a new run clears the previous error.
    if (m_lastError) {
        m_lastError.reset();
        Q_EMIT lastErrorChanged();
    }
    // The press is made where the focus is now: the copy keystroke goes there.
    PressFocus press(m_focusWindow);
    press.notePress();
    // Nobody holds the task: it runs to its end on its own.
    runTranslation(pair, mode, m_settings.autoReplace(), std::move(press));
}

QCoro::Task<void> AppModel::runTranslation(LanguagePair pair, TranslateOutputMode mode, bool autoReplace,
                                           PressFocus press)
{
    QPointer<AppModel> self(this);
    // The exception is kept as a pointer because the failure path below uses co_await, which C++
    // does not allow inside a catch handler.
    std::exception_ptr failure;
    TranslateSelectionResult result;
    try {
        result = co_await m_runner(pair, mode, autoReplace);
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed while the runner was awaited; in that case nothing is
    // touched.
    if (!self)
        co_return;

    // The user may have gone on to another window while the translation ran, and be typing
    // there: what the press shows then leaves them the keyboard.
    const auto takesFocus = [&press](const char *outcome) {
        const bool takes = press.outcomeTakesFocus();
        if (!takes)
            qCInfo(lcShell, "the focus left the window of the press: the %s shows without the keyboard", outcome);
        return takes;
    };
    if (!failure && result.focusMoved && result.original.isEmpty()) {
        // Nothing was copied: the user went on to another window before the copy keystroke
        // could reach the window of the press. Nothing was translated, and there is nothing to
        // show: the status goes back to idle.
        qCInfo(lcShell, "the focus left the window of the press before the copy: nothing was translated");
        setStatus(kReady);
        refreshIdleStatus();
        setBusy(false);
        co_return;
    }
    if (!failure) {
        // A paste that did not happen leaves the keyboard too: the user may be typing in the
        // program that did not take it.
        const bool withoutFocus = result.focusMoved || result.notPasted || result.unconfirmed;
        if (result.notPasted)
            qCInfo(lcShell, "the translation was not pasted: the result window shows it without the keyboard");
        if (result.showWindow && !withoutFocus && takesFocus("result window")) {
            // Asked again as the window is about to take the keyboard.
            m_windows.setOutcomeFocusCheck([press] { return press.outcomeTakesFocus(); });
            m_windows.showResultWindow(result.original, result.translated, result.diagnostics);
        } else if (result.showWindow) {
            m_windows.showResultWindowWithoutFocus(result.original, result.translated, result.diagnostics);
        }
        // A failed paste takes precedence: notPasted gives "Not pasted", otherwise replaced gives
        // "Done", and otherwise the status is "Translated".
        const QString outcome = result.notPasted ? QStringLiteral("Not pasted · %@")
                                : result.replaced ? QStringLiteral("Done · %@")
                                                  : QStringLiteral("Translated · %@");
        setStatus(outcome, {pairLabel(pair)});
        setBusy(false);
        co_return;
    }

    // The access state is re-read before "Error" is set, so its idle-status refresh runs first.
    // "Error" then stays, because refreshIdleStatus replaces only idle texts.
    refreshAccessibilityState();
    const QString description = errorDescription(failure);
    qCInfo(lcShell) << "translation failed:" << description;
    m_lastError = description;
    Q_EMIT lastErrorChanged();
    setStatus(QStringLiteral("Error"));

    bool offerPermission = false;
    try {
        // The exception is rethrown only to classify it. Only a TranslationError of kind
        // accessibilityDenied offers permission in the alert; anything else is swallowed here.
        std::rethrow_exception(failure);
    } catch (const TranslationError &error) {
        offerPermission = error.kind() == TranslationError::Kind::accessibilityDenied;
    } catch (...) {
    }
    TranslationAlertChoice choice = TranslationAlertChoice::dismissed;
    if (takesFocus("failure alert")) {
        m_windows.setOutcomeFocusCheck([press] { return press.outcomeTakesFocus(); });
        choice = co_await m_windows.presentTranslationError(description, offerPermission);
    } else {
        choice = co_await m_windows.presentTranslationErrorWithoutFocus(description, offerPermission);
    }
    // The model may also be destroyed while the alert is open.
    if (!self)
        co_return;
    if (choice == TranslationAlertChoice::requestPermission)
        m_permission.requestPrompt();
    else if (choice == TranslationAlertChoice::relaunch)
        m_permission.relaunch();
    // The busy flag stays set while the alert is open, so any trigger in the meantime either
    // brings the alert to the front or is dropped.
    setBusy(false);
}

bool AppModel::isIdleMenuStatus() const
{
    // Compares the shown text with the English prefix.
    return m_status.startsWith(kMenuPrefix);
}

void AppModel::refreshIdleStatus()
{
    const QString ready = localizedFormat(kReady);
    // With the Alt menu off, only an idle menu text or "Ready" is reset to "Ready".
    if (!m_settings.optionRightClickMenu()) {
        if (isIdleMenuStatus() || m_status == ready)
            setStatus(kReady);
        return;
    }
    // When the menu is not listening, an accessibility error in English, in the interface language
    // or from the defaults gets the waiting text. Any other non-empty error is shown, with the
    // error text itself localized.
    if (!m_optionClick.isListening()) {
        // Only an idle status gives way: an outcome such as "Error" stays.
        if (m_status != ready && m_status != kReady && !isIdleMenuStatus())
            return;
        const QString error = m_optionClick.lastError();
        if (error == QLatin1String("Accessibility required")
            || error == localizedFormat(QStringLiteral("Accessibility required"))
            || error == localizedFormatFromDefaults(QStringLiteral("Accessibility required")))
            setStatus(QStringLiteral("Alt‑menu: waiting for Accessibility…"));
        else if (!error.isEmpty())
            setStatus(QStringLiteral("Alt‑menu: %@"), {error}, true);
        return;
    }
    // When the menu is listening, an idle status turns into "Alt‑menu: active", while an outcome
    // such as "Done" is kept.
    if (m_status == ready || m_status == kReady || isIdleMenuStatus())
        setStatus(QStringLiteral("Alt‑menu: active"));
}

void AppModel::relocalizeIdleStatus()
{
    if (m_status != kReady && m_status != localizedFormat(kReady) && !isIdleMenuStatus()) {
        // The status may be "Ready" of the previous language.
        bool readyOfOtherLanguage = false;
        for (AppLanguage language : allAppLanguages)
            readyOfOtherLanguage = readyOfOtherLanguage || m_status == localizedText(language, kReady);
        if (!readyOfOtherLanguage)
            return;
    }
    // The refresh sets the menu's idle text. With the menu off, "Ready" is set again here, because
    // refreshIdleStatus leaves a "Ready" in the previous language untouched.
    refreshIdleStatus();
    if (!m_settings.optionRightClickMenu())
        setStatus(kReady);
}

void AppModel::refreshAccessibilityState()
{
    const AccessibilityPermission::State state = m_permission.currentState();
    // Nothing happens when the state is unchanged, so the periodic rechecks cost only a single
    // read.
    if (state == m_accessibilityState)
        return;
    qCInfo(lcAccessibility, "state changed: %s", qPrintable(accessibilityStateName(state)));
    m_accessibilityState = state;
    Q_EMIT accessibilityStateChanged();
    m_optionClick.refresh();
    refreshIdleStatus();
}

void AppModel::manualTranslationAction()
{
    // If the failure alert is open, it is brought to the front instead of opening the Translation
    // Window.
    if (frontOpenAlert("Translation Window hot key"))
        return;
    m_windows.showManualWindow();
}

} // namespace velarix
