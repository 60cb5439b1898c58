#include "Shell/HotKeyManager.h"

#include "platform/HotKeyGrabber.h"

namespace velarix {

HotKeyManager::HotKeyManager(HotKeyGrabber &grabber, QObject *parent) : QObject(parent), m_grabber(grabber)
{
    // Another layout may put the copy and paste keystrokes on other keys.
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
    m_pairByHotKeyId.clear();
}

void HotKeyManager::registerHotKeys(const QList<LanguagePair> &pairs, const std::optional<KeyChord> &manualChord)
{
    installHandlerIfNeeded();
    m_pairs = pairs;
    m_manualChord = manualChord;
    unregisterAll();
    if (isSuspended())
        return;

    // Grabbed, one of these would catch the keystroke Velarix sends and take copy or paste
    // from every application: one found in the settings (an earlier version, a hand edit)
    // stays there, unused, until the user binds another.
    const QSet<KeyChord> keyStrokes = keyStrokeChords();
    QSet<QUuid> takenByOthers;
    QSet<QUuid> keyStrokePairs;
    for (qsizetype index = 0; index < pairs.size(); ++index) {
        const LanguagePair &pair = pairs.at(index);
        if (!pair.enabled || !pair.hotKey || !pair.hotKey->isUsableHotKey())
            continue;
        if (keyStrokes.contains(*pair.hotKey)) {
            keyStrokePairs.insert(pair.id);
            continue;
        }
        const auto id = quint32(index + 1);
        const HotKeyGrabber::Result result = m_grabber.registerChord(id, pair.hotKey->keyCode, pair.hotKey->carbonModifiers);
        if (result == HotKeyGrabber::Result::TakenByOther)
            takenByOthers.insert(pair.id);
        if (result != HotKeyGrabber::Result::Ok)
            continue;
        m_registered.append(id);
        m_pairByHotKeyId.insert(id, pair.id);
    }
    if (takenByOthers != m_takenByOthers) {
        m_takenByOthers = takenByOthers;
        Q_EMIT takenByOthersChanged();
    }
    if (keyStrokePairs != m_keyStrokePairs) {
        m_keyStrokePairs = keyStrokePairs;
        Q_EMIT keyStrokePairsChanged();
    }

    if (!manualChord || !manualChord->isUsableHotKey() || keyStrokes.contains(*manualChord))
        return;
    for (const LanguagePair &pair : pairs) {
        if (pair.enabled && pair.hotKey == manualChord)
            return;
    }
    if (m_grabber.registerChord(manualTranslationHotKeyId, manualChord->keyCode, manualChord->carbonModifiers)
        == HotKeyGrabber::Result::Ok)
        m_registered.append(manualTranslationHotKeyId);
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
