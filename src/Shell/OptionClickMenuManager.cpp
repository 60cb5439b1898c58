/*
 * Keeps the Alt + right-click hook running while it is wanted. setEnabled records the wish and
 * tries to start the PointerHook. When permission or the grab fails, it stores an error text and
 * retries with a one-shot timer every pollInterval, emitting didActivate once the hook starts.
 * Each public state change runs under noticeChanges, so stateChanged fires at most once per call
 * and only on a real change. A click reaches showMenu through a queued call, which builds items
 * from the enabled pairs for the presenter. The chosen item comes back through another queued call
 * to handleChoice.
 */
#include "Shell/OptionClickMenuManager.h"

#include "Models/AppSettings.h"
#include "Models/LanguagePair.h"
#include "Models/Localization.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/ShellLog.h"
#include "platform/PointerHook.h"

#include <QScopeGuard>

namespace velarix {

OptionClickMenuManager::OptionClickMenuManager(PointerHook &hook, AccessibilityPermission &permission,
                                               ShellTimers &timers, AppSettings &settings, QObject *parent)
    : QObject(parent), m_hook(hook), m_permission(permission), m_timers(timers), m_settings(settings)
{
    connect(&m_hook, &PointerHook::altRightClicked, this, [this](QPoint position) {
        // The menu opens after the click was handed over, never inside its delivery.
        QMetaObject::invokeMethod(this, [this, position] { showMenu(position); }, Qt::QueuedConnection);
    });
}

OptionClickMenuManager::~OptionClickMenuManager()
{
    stopPolling();
}

auto OptionClickMenuManager::noticeChanges()
{
    // The listening flag and the error text are captured now and compared when the guard leaves
    // scope. Example: setEnabled(true) without permission goes from false/empty to
    // false/"Accessibility required", so it emits once.
    return qScopeGuard([this, listening = m_isListening, error = m_lastError] {
        if (listening != m_isListening || error != m_lastError)
            Q_EMIT stateChanged();
    });
}

void OptionClickMenuManager::setEnabled(bool enabled)
{
    const auto notice = noticeChanges();
    // The wish is stored first, because stopTap and startPolling both read it.
    m_wantEnabled = enabled;
    if (!enabled) {
        stopPolling();
        stopTap();
        return;
    }
    startTap();
    if (m_isListening)
        stopPolling();
    else
        startPolling();
}

void OptionClickMenuManager::startTap()
{
    // A hook that is already running is only marked as listening again; it is not restarted.
    if (m_tapStarted) {
        m_isListening = true;
        m_lastError.clear();
        return;
    }
    if (!m_permission.isWorking()) {
        m_isListening = false;
        m_lastError = localizedFormatFromDefaults(QStringLiteral("Accessibility required"));
        return;
    }
    // Every result other than Ok is reported as grabFailedText, which isTakenByOther() compares
    // against.
    if (m_hook.start() != PointerHook::Result::Ok) {
        m_isListening = false;
        m_lastError = QString::fromLatin1(grabFailedText);
        return;
    }
    m_tapStarted = true;
    m_isListening = true;
    m_lastError.clear();
}

void OptionClickMenuManager::stopTap()
{
    if (m_tapStarted) {
        m_hook.stop();
        m_tapStarted = false;
    }
    m_isListening = false;
    // The failure text survives a stop while the hook is still wanted, as inside refresh(). It is
    // cleared only when the user turned the feature off.
    if (!m_wantEnabled)
        m_lastError.clear();
}

void OptionClickMenuManager::startPolling()
{
    // Polling is cancelled instead when the hook is not wanted or already listening.
    if (!m_wantEnabled || m_isListening) {
        stopPolling();
        return;
    }
    // At most one timer is pending. Timers are one-shot, so pollTick schedules the next one
    // itself.
    if (m_pollTimer == 0)
        m_pollTimer = m_timers.schedule(pollInterval, [this] { pollTick(); });
}

void OptionClickMenuManager::stopPolling()
{
    if (m_pollTimer != 0) {
        m_timers.cancel(m_pollTimer);
        m_pollTimer = 0;
    }
}

void OptionClickMenuManager::pollTick()
{
    const auto notice = noticeChanges();
    // The timer that fired is spent. Clearing its id keeps isPolling() accurate and stops
    // stopPolling() from cancelling a dead id.
    m_pollTimer = 0;
    if (!m_wantEnabled || m_isListening)
        return;
    startTap();
    if (!m_isListening) {
        m_pollTimer = m_timers.schedule(pollInterval, [this] { pollTick(); });
        return;
    }
    // didActivate is emitted only on this retry path, not when setEnabled or refresh starts the
    // hook directly.
    Q_EMIT didActivate();
}

void OptionClickMenuManager::recheckPermissions()
{
    const auto notice = noticeChanges();
    if (!m_wantEnabled) {
        stopPolling();
        stopTap();
        return;
    }
    // A running hook is stopped only when permission no longer works; otherwise it is kept and the
    // error is cleared.
    if (m_tapStarted) {
        if (!m_permission.isWorking()) {
            stopTap();
            startPolling();
        } else {
            m_isListening = true;
            m_lastError.clear();
            stopPolling();
        }
        return;
    }
    startTap();
    if (m_isListening)
        stopPolling();
    else
        startPolling();
}

void OptionClickMenuManager::refresh()
{
    const auto notice = noticeChanges();
    if (!m_wantEnabled) {
        stopPolling();
        stopTap();
        return;
    }
    // Stopping first forces a fresh hook even when one is running; stopTap keeps the error because
    // the hook is still wanted.
    stopTap();
    startTap();
    if (m_isListening)
        stopPolling();
    else
        startPolling();
}

QList<OptionClickMenuManager::MenuItem> OptionClickMenuManager::menuItems() const
{
    const QList<LanguagePair> pairs = m_settings.enabledPairs();
    QList<MenuItem> items;
    if (pairs.isEmpty())
        return items;
    // Example label: "en → de".
    const auto label = [](const LanguagePair &pair) { return pair.source + QStringLiteral(" → ") + pair.target; };
    for (const LanguagePair &pair : pairs)
        items.append({localizedFormat(QStringLiteral("Translate %@"), {label(pair)}), pair.id, QStringLiteral("auto")});
    // A default MenuItem has a null pairId, so it reads as the separator. Two enabled pairs give
    // five items: two auto, the separator, two window.
    items.append(MenuItem{});
    for (const LanguagePair &pair : pairs)
        items.append({localizedFormat(QStringLiteral("Translate %@ (window)"), {label(pair)}), pair.id,
                      QStringLiteral("window")});
    return items;
}

void OptionClickMenuManager::showMenu(QPoint position)
{
    // takeClick is asked before any items are built.
    if (takeClick && takeClick())
        return;
    const QList<MenuItem> items = menuItems();
    if (items.isEmpty() || !m_presenter)
        return;
    m_presenter(position, items, [this](const MenuItem &item) {
        // The id and mode are copied out, because the queued call runs after choose returns, when
        // the item reference may be gone.
        const QUuid pairId = item.pairId;
        const QString modeRaw = item.modeRaw;
        QMetaObject::invokeMethod(this, [this, pairId, modeRaw] { handleChoice(pairId, modeRaw); },
                                  Qt::QueuedConnection);
    });
}

void OptionClickMenuManager::handleChoice(const QUuid &pairId, const QString &modeRaw)
{
    // The pair is looked up again by id among all pairs. A pair removed or disabled after the menu
    // opened is ignored.
    const QList<LanguagePair> pairs = m_settings.pairs();
    const auto found = std::find_if(pairs.cbegin(), pairs.cend(), [&](const LanguagePair &p) { return p.id == pairId; });
    if (found == pairs.cend() || !found->enabled)
        return;
    const TranslateOutputMode mode =
        modeRaw == QLatin1String("window") ? TranslateOutputMode::windowOnly : TranslateOutputMode::automatic;
    if (onSelect)
        onSelect(*found, mode);
}

} // namespace velarix
