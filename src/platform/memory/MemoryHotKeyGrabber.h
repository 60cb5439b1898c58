#pragma once

#include "platform/HotKeyGrabber.h"
#include "platform/KeyStroke.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <utility>

namespace velarix {

// Hot keys without a display. Tests press a registered id with press(), and mark chords as
// held by another client with holdByOther().
class MemoryHotKeyGrabber final : public HotKeyGrabber {
    Q_OBJECT
public:
    using HotKeyGrabber::HotKeyGrabber;

    Result registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers) override;
    bool unregisterChord(quint32 id) override;
    void unregisterAll() override;
    QList<quint32> registeredIds() const override;
    bool isHeldByOther(quint32 keyCode, quint32 carbonModifiers) override;
    // Those of a US layout, unless a test set others.
    QList<Chord> keyStrokeChords() const override { return m_keyStrokeChords.value_or(usLayoutKeyStrokeChords()); }
    bool holdKeyboard(QWindow *window) override;
    void releaseKeyboard() override { m_keyboardHolder = nullptr; }
    bool isHoldingKeyboard() const override { return m_keyboardHolder != nullptr; }

    // The chord registered under `id`, or (0, 0) when none.
    std::pair<quint32, quint32> chordOf(quint32 id) const { return m_chords.value(id); }
    void holdByOther(quint32 keyCode, quint32 carbonModifiers) { m_heldByOthers.insert({keyCode, carbonModifiers}); }
    // The window that holds the keyboard, null when none.
    QWindow *keyboardHolder() const { return m_keyboardHolder; }
    // Emits `pressed` on the next turn of the event loop, as a real key press would arrive;
    // false (and nothing emitted) when no chord is registered under the id.
    bool press(quint32 id);
    // Presses whatever id holds this chord; false when none does.
    bool pressChord(quint32 keyCode, quint32 carbonModifiers);
    // Another keyboard layout: its copy and paste keystrokes (none: a US layout's), told
    // as a mapping change is.
    void changeKeyboardMapping(std::optional<QList<Chord>> keyStrokeChords);
    // How often a chord was registered or let go of so far.
    int grabChanges() const { return m_grabChanges; }

private:
    QHash<quint32, std::pair<quint32, quint32>> m_chords;
    QSet<std::pair<quint32, quint32>> m_heldByOthers;
    QWindow *m_keyboardHolder = nullptr;
    std::optional<QList<Chord>> m_keyStrokeChords;
    int m_grabChanges = 0;
};

} // namespace velarix
