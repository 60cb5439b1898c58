#pragma once

#include "Models/KeyChord.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace velarix {

// What the hot-key binding sheet does with the keys pressed in it: the draft chord, the line
// that guides the user and whether Save may hand the draft over. The sheet stores nothing;
// its caller stores what Save hands back.
class HotKeyBinder final : public QObject {
    Q_OBJECT
public:
    // What the desktop says about a chord; a check left empty answers as a US layout does
    // (the keystroke chords) and as a desktop where no other program holds a chord.
    struct Checks {
        // The chords of the copy and paste keystrokes Velarix sends, under the layout in use.
        std::function<QSet<KeyChord>()> keyStrokeChords;
        // True when another program holds the chord, so that it would not work as a hot key.
        std::function<bool(const KeyChord &)> heldByOther;
    };

    // `initial` is the chord bound now; a chord in `reserved` is used elsewhere and cannot
    // be saved, nor can the chords of the copy and paste keystrokes Velarix sends itself,
    // nor a chord that another program holds.
    HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, QObject *parent = nullptr);
    HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, Checks checks, QObject *parent = nullptr);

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
    // The hint is a warning while the draft is a reserved chord, or one that another program
    // held when it was pressed.
    bool isDraftReserved() const;
    bool isDraftHeldByOther() const { return m_draft && m_draftHeldByOther; }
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
    QSet<KeyChord> keyStrokeChords() const;

    std::optional<KeyChord> m_initial;
    QSet<KeyChord> m_reserved;
    Checks m_checks;
    bool m_draftHeldByOther = false;
    std::optional<KeyChord> m_draft;
    QString m_hint;
    // The draft is a chord pressed since the sheet opened (not the bound one, nor cleared).
    bool m_captured = false;
};

} // namespace velarix
