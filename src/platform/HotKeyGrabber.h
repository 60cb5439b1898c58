#pragma once

#include <QList>
#include <QObject>
#include <utility>

class QWindow;

namespace velarix {

// System-wide hot keys. A chord is a key position (macOS virtual key code, US ANSI layout)
// and a modifier mask (CarbonMask). Presses are delivered on the GUI thread with the id the
// chord was registered under.
class HotKeyGrabber : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Ok,
        IdInUse,          // this id is registered already
        ChordInUse,       // we hold this chord under another id
        TakenByOther,     // another client holds the chord
        UnknownKey,       // the key code has no key on this keyboard
        NoModifier,       // the mask holds none of the modifier bits
        Unavailable,      // no display / no backend
    };
    Q_ENUM(Result)

    // A chord as (key position, Carbon mask).
    using Chord = std::pair<quint32, quint32>;

    using QObject::QObject;

    virtual Result registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers) = 0;
    // False when the id was not registered.
    virtual bool unregisterChord(quint32 id) = 0;
    virtual void unregisterAll() = 0;
    virtual QList<quint32> registeredIds() const = 0;

    // True when another client holds the chord now, so that registering it would fail. Our
    // own registrations do not count.
    virtual bool isHeldByOther(quint32 keyCode, quint32 carbonModifiers) = 0;

    // The chords of the copy and paste keystrokes that Velarix sends (KeySynth), under the
    // keyboard layout in use now: as a hot key, one would catch Velarix's own keystroke and
    // take copy or paste from every application. They change with the layout
    // (keyboardMappingChanged).
    virtual QList<Chord> keyStrokeChords() const = 0;

    // Takes the whole keyboard for one of our own windows (an active grab, which wins over
    // every other client's hot keys), so that each chord pressed reaches that window, for as
    // long as that window has the input focus. False when it cannot be held now (the window
    // is not on screen yet, or another client holds the keyboard); the caller may try again.
    // From this call until releaseKeyboard() the window's focus is watched: the moment the
    // user turns to another window (a click, the window manager, another of our windows) the
    // hold ends by itself, and keyboardHolderFocusChanged says so, as it says when the focus
    // comes back (the caller may then hold the keyboard again).
    virtual bool holdKeyboard(QWindow *window) = 0;
    // Ends the hold and the watch.
    virtual void releaseKeyboard() = 0;
    virtual bool isHoldingKeyboard() const = 0;

Q_SIGNALS:
    void pressed(quint32 id);
    // The keyboard layout or modifier map changed: keyStrokeChords() may differ. Each grab has
    // followed its key by then; a hot key whose key is gone, or taken by another client where
    // it moved, is no longer registered.
    void keyboardMappingChanged();
    // The window given to holdKeyboard() lost the input focus, and with it the keyboard
    // (false), or has the focus again (true). Emitted as the desktop reports it, before the
    // key events that follow.
    void keyboardHolderFocusChanged(bool focused);
};

} // namespace velarix
