#pragma once

#include <QList>
#include <QObject>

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

    using QObject::QObject;

    virtual Result registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers) = 0;
    // False when the id was not registered.
    virtual bool unregisterChord(quint32 id) = 0;
    virtual void unregisterAll() = 0;
    virtual QList<quint32> registeredIds() const = 0;

Q_SIGNALS:
    void pressed(quint32 id);
};

} // namespace velarix
