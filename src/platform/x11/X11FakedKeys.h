#pragma once

#include <QList>
#include <QtGlobal>

namespace velarix {

// The key presses this process fakes (through XTEST), noted as they go out, so that whoever
// watches every device's presses can leave them out: the display server reports them as it
// reports anyone's, and the device they come from (XTEST's) is also the one other programs
// fake through. GUI thread only.
class X11FakedKeys final {
public:
    // A press of `keycode` is about to go out.
    void pressed(unsigned keycode);
    // The server has handled every press noted so far (a round trip on the connection they
    // went out on came back after them).
    void settled() { m_settledUpTo = m_next; }

    // A press of `keycode` was seen: true, and the note taken, when it is one of ours.
    bool take(unsigned keycode);

    // The notes settled by now: once a round trip of the watcher made after this came back
    // and what it read was handled, every settled press has been seen, and a note still left
    // of them was of a press the server never reported (dropForgotten()).
    quint64 settledUpTo() const { return m_settledUpTo; }
    void dropForgotten(quint64 settledUpTo);

    int size() const { return int(m_notes.size()); }

private:
    struct Note {
        quint64 sequence;
        unsigned keycode;
    };
    // Presses noted and not seen yet, oldest first; a bound in case nobody watches.
    static constexpr int kMaxNotes = 64;
    QList<Note> m_notes;
    quint64 m_next = 0;
    quint64 m_settledUpTo = 0;
};

} // namespace velarix
