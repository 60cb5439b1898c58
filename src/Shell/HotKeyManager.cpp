#include "Shell/HotKeyManager.h"

#include "platform/HotKeyGrabber.h"

#include <algorithm>

namespace velarix {

HotKeyManager::HotKeyManager(HotKeyGrabber &grabber, QObject *parent) : QObject(parent), m_grabber(grabber)
{
    // Another layout may put the copy and paste keystrokes on other keys. The grabber has
    // moved the grabs that must move: only a pair whose chord became or stopped being one of
    // those keystrokes changes here.
    connect(&m_grabber, &HotKeyGrabber::keyboardMappingChanged, this, [this] {
        if (m_installed && !isSuspended())
            registerHotKeys(m_pairs, m_manualChord);
    });
    connect(&m_grabber, &HotKeyGrabber::keyboardHolderFocusChanged, this, &HotKeyManager::keyboardHolderFocusChanged);
}

QSet<KeyChord> HotKeyManager::keyStrokeChords() const
{
    QSet<KeyChord> chords;
    for (const auto &[keyCode, modifiers] : m_grabber.keyStrokeChords())
        chords.insert(KeyChord{keyCode, modifiers});
    return chords;
}

bool HotKeyManager::isHeldByOther(const KeyChord &chord) const
{
    return m_grabber.isHeldByOther(chord.keyCode, chord.carbonModifiers);
}

bool HotKeyManager::holdKeyboard(QWindow *window) const
{
    return m_grabber.holdKeyboard(window);
}

void HotKeyManager::releaseKeyboard() const
{
    m_grabber.releaseKeyboard();
}

bool HotKeyManager::isHoldingKeyboard() const
{
    return m_grabber.isHoldingKeyboard();
}

void HotKeyManager::installHandlerIfNeeded()
{
    if (m_installed)
        return;
    // The press is acted on in a later turn of the event loop, never inside the delivery.
    connect(&m_grabber, &HotKeyGrabber::pressed, this, &HotKeyManager::dispatchHotKey, Qt::QueuedConnection);
    m_installed = true;
}

void HotKeyManager::unregisterAll()
{
    for (quint32 id : std::as_const(m_registered))
        m_grabber.unregisterChord(id);
    m_registered.clear();
    m_registeredChords.clear();
    m_pairByHotKeyId.clear();
}

void HotKeyManager::registerHotKeys(const QList<LanguagePair> &pairs, const std::optional<KeyChord> &manualChord)
{
    installHandlerIfNeeded();
    m_pairs = pairs;
    m_manualChord = manualChord;
    if (isSuspended()) {
        unregisterAll();
        return;
    }

    // What should be registered, in order; of several ids with one chord, the first has it. A
    // chord of Velarix's own copy and paste keystrokes never is: grabbed, it would catch the
    // keystroke Velarix sends and take copy or paste from every application. One found in the
    // settings (an earlier version, a hand edit) stays there, unused, until the user binds
    // another.
    const QSet<KeyChord> keyStrokes = keyStrokeChords();
    QList<std::pair<quint32, KeyChord>> wanted;
    QHash<quint32, QUuid> pairByHotKeyId;
    QSet<QUuid> keyStrokePairs;
    const auto isWanted = [&wanted](const KeyChord &chord) {
        return std::any_of(wanted.cbegin(), wanted.cend(), [&chord](const auto &entry) { return entry.second == chord; });
    };
    for (qsizetype index = 0; index < pairs.size(); ++index) {
        const LanguagePair &pair = pairs.at(index);
        if (!pair.enabled || !pair.hotKey || !pair.hotKey->isUsableHotKey())
            continue;
        if (keyStrokes.contains(*pair.hotKey)) {
            keyStrokePairs.insert(pair.id);
            continue;
        }
        if (isWanted(*pair.hotKey))
            continue;
        const auto id = quint32(index + 1);
        wanted.append({id, *pair.hotKey});
        pairByHotKeyId.insert(id, pair.id);
    }
    const bool manualIsAPairsChord = std::any_of(pairs.cbegin(), pairs.cend(), [&manualChord](const LanguagePair &pair) {
        return pair.enabled && pair.hotKey == manualChord;
    });
    if (manualChord && manualChord->isUsableHotKey() && !keyStrokes.contains(*manualChord) && !manualIsAPairsChord
        && !isWanted(*manualChord))
        wanted.append({manualTranslationHotKeyId, *manualChord});

    // A registration whose chord stays is left as it is (a change of keyboard layout, another
    // pair edited): its hot key keeps working throughout. The others go before the new ones
    // come, so that a chord may pass from one id to another.
    const QList<quint32> held = m_grabber.registeredIds();
    for (auto it = m_registeredChords.begin(); it != m_registeredChords.end();) {
        const auto stays = std::find_if(wanted.cbegin(), wanted.cend(), [&it](const auto &entry) {
            return entry.first == it.key() && entry.second == it.value();
        });
        if (stays != wanted.cend() && held.contains(it.key())) {
            ++it;
            continue;
        }
        m_grabber.unregisterChord(it.key());
        it = m_registeredChords.erase(it);
    }
    QSet<QUuid> takenByOthers;
    m_registered.clear();
    for (const auto &[id, chord] : std::as_const(wanted)) {
        if (!m_registeredChords.contains(id)) {
            const HotKeyGrabber::Result result = m_grabber.registerChord(id, chord.keyCode, chord.carbonModifiers);
            if (result == HotKeyGrabber::Result::TakenByOther && pairByHotKeyId.contains(id))
                takenByOthers.insert(pairByHotKeyId.value(id));
            if (result != HotKeyGrabber::Result::Ok) {
                pairByHotKeyId.remove(id);
                continue;
            }
            m_registeredChords.insert(id, chord);
        }
        m_registered.append(id);
    }
    m_pairByHotKeyId = pairByHotKeyId;
    if (takenByOthers != m_takenByOthers) {
        m_takenByOthers = takenByOthers;
        Q_EMIT takenByOthersChanged();
    }
    if (keyStrokePairs != m_keyStrokePairs) {
        m_keyStrokePairs = keyStrokePairs;
        Q_EMIT keyStrokePairsChanged();
    }
}

void HotKeyManager::suspend()
{
    if (m_suspensions++ == 0)
        unregisterAll();
}

void HotKeyManager::resume()
{
    if (m_suspensions == 0 || --m_suspensions > 0)
        return;
    if (m_installed)
        registerHotKeys(m_pairs, m_manualChord);
}

void HotKeyManager::dispatchHotKey(quint32 id)
{
    // A press that was on its way when the hot keys were suspended is dropped.
    if (isSuspended())
        return;
    if (id == manualTranslationHotKeyId) {
        if (onManualTranslationHotKey)
            onManualTranslationHotKey();
        return;
    }
    const auto found = m_pairByHotKeyId.constFind(id);
    if (found == m_pairByHotKeyId.constEnd() || !onHotKey)
        return;
    onHotKey(*found);
}

} // namespace velarix
