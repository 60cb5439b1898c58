/*
 * Notes faked presses in order with rising sequence numbers, keeping at most 64; take() removes
 * the oldest note of a keycode, and dropForgotten() removes those below a settled mark.
 */
#include "platform/x11/X11FakedKeys.h"

namespace velarix {

void X11FakedKeys::pressed(unsigned keycode)
{
    if (m_notes.size() >= kMaxNotes)
        m_notes.removeFirst();
    m_notes.append({m_next++, keycode});
}

bool X11FakedKeys::take(unsigned keycode)
{
    for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
        if (it->keycode == keycode) {
            m_notes.erase(it);
            return true;
        }
    }
    return false;
}

void X11FakedKeys::dropForgotten(quint64 settledUpTo)
{
    m_notes.removeIf([settledUpTo](const Note &note) { return note.sequence < settledUpTo; });
}

} // namespace velarix
