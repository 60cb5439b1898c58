#pragma once

#include "Models/KeyChord.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace velarix {

// What the hot-key binding sheet does with the keys pressed in it: the draft chord, the line
// that guides the user and whether Save may hand the draft over. The sheet stores nothing;
// its caller stores what Save hands back.
class HotKeyBinder final : public QObject {
    Q_OBJECT
public:
    // `initial` is the chord bound now; a chord in `reserved` is used elsewhere and cannot
    // be saved, nor can the chords of the copy and paste keystrokes Velarix sends itself.
    HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, QObject *parent = nullptr);

    // The sheet came on screen: the draft is the bound chord and the hint the starting one.
    void begin();

    // A key pressed in the sheet (never a modifier key alone): the stored key code of the
    // key, none when no chord can name it, and the modifiers held. Returns false for Escape,
    // which goes on to cancel the sheet; every other key is consumed. A chord without Ctrl,
    // Alt or Super (Shift alone included) is refused and leaves the draft as it was. Return
    // without modifiers, which can never be a chord, asks for Save once a chord that can be
    // saved was captured since the sheet opened; before that it is refused like any plain key.
    bool keyDown(std::optional<quint32> keyCode, Qt::KeyboardModifiers modifiers);

    // Empties the draft, so that Save removes the binding.
    void clear();

    std::optional<KeyChord> draft() const { return m_draft; }
    QString hint() const { return m_hint; }
    // The hint is a warning while the draft is a reserved chord.
    bool isDraftReserved() const;
    // False while the draft is a chord that cannot be a hot key or is reserved.
    bool canSave() const;
    // The draft as the desktop names it, or "Listening…" when there is none.
    QString chordText() const;

    static constexpr quint32 escapeKeyCode = 53;
    static constexpr quint32 returnKeyCode = 36;
    static QString startHint();

Q_SIGNALS:
    void changed();
    // Return confirmed the captured chord: the sheet saves it as its Save button does.
    void saveRequested();

private:
    std::optional<KeyChord> m_initial;
    QSet<KeyChord> m_reserved;
    std::optional<KeyChord> m_draft;
    QString m_hint;
    // The draft is a chord pressed since the sheet opened (not the bound one, nor cleared).
    bool m_captured = false;
};

} // namespace velarix
