/*
 * Keeps registered hot keys as a map from id to a pair of key code and masked modifiers, and
 * counts every grab change. It refuses chords without modifiers, ids already in use, chords
 * registered under another id, and chords marked as held by others. Presses are emitted as
 * `pressed` on a later turn of the event loop.
 */
#include "platform/memory/MemoryHotKeyGrabber.h"

#include "platform/CarbonMask.h"

#include <QTimer>
#include <algorithm>

namespace velarix {

HotKeyGrabber::Result MemoryHotKeyGrabber::registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers)
{
    // Modifiers are masked with CarbonMask::all before any check, so bits outside the mask neither
    // count as a modifier nor tell chords apart.
    const std::pair<quint32, quint32> chord{keyCode, carbonModifiers & CarbonMask::all};
    if (chord.second == 0)
        return Result::NoModifier;
    if (m_chords.contains(id))
        return Result::IdInUse;
    for (auto it = m_chords.cbegin(); it != m_chords.cend(); ++it) {
        if (it.value() == chord)
            return Result::ChordInUse;
    }
    if (m_heldByOthers.contains(chord))
        return Result::TakenByOther;
    m_chords.insert(id, chord);
    ++m_grabChanges;
    return Result::Ok;
}

bool MemoryHotKeyGrabber::unregisterChord(quint32 id)
{
    if (m_chords.remove(id) == 0)
        return false;
    ++m_grabChanges;
    return true;
}

void MemoryHotKeyGrabber::unregisterAll()
{
    // Counts one change per chord dropped, so nothing is added when no chord is registered.
    m_grabChanges += int(m_chords.size());
    m_chords.clear();
}

QList<quint32> MemoryHotKeyGrabber::registeredIds() const
{
    QList<quint32> ids = m_chords.keys();
    // QHash keys come in no fixed order; sorting makes the list stable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool MemoryHotKeyGrabber::isHeldByOther(quint32 keyCode, quint32 carbonModifiers)
{
    return m_heldByOthers.contains({keyCode, carbonModifiers & CarbonMask::all});
}

bool MemoryHotKeyGrabber::holdKeyboard(QWindow *window)
{
    m_keyboardHolder = window;
    return window != nullptr;
}

bool MemoryHotKeyGrabber::press(quint32 id)
{
    if (!m_chords.contains(id))
        return false;
    // The id is checked only now; the queued emission still fires if the id is unregistered before
    // it runs.
    QTimer::singleShot(0, this, [this, id] { Q_EMIT pressed(id); });
    return true;
}

bool MemoryHotKeyGrabber::pressChord(quint32 keyCode, quint32 carbonModifiers)
{
    const std::pair<quint32, quint32> chord{keyCode, carbonModifiers & CarbonMask::all};
    // A linear search is enough, since registerChord() keeps each chord under at most one id.
    for (auto it = m_chords.cbegin(); it != m_chords.cend(); ++it) {
        if (it.value() == chord)
            return press(it.key());
    }
    return false;
}

void MemoryHotKeyGrabber::changeKeyboardMapping(std::optional<QList<Chord>> keyStrokeChords)
{
    m_keyStrokeChords = std::move(keyStrokeChords);
    // The signal is emitted even when the new chords equal the old ones.
    Q_EMIT keyboardMappingChanged();
}

} // namespace velarix
