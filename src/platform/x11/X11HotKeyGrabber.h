#pragma once

#include "platform/HotKeyGrabber.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyTable.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <memory>

namespace velarix {

// Hot keys as passive key grabs on the root window, one per combination of the lock
// modifiers so that Caps Lock or Num Lock do not disable them. When the keyboard mapping
// changes, a grab follows its key only where the key moved; the others stay as they are. While a window of ours records a chord, the whole keyboard can be
// held for it (an active grab) while it has the input focus: the focus events of Qt's own
// connection end the hold the moment the focus moves elsewhere.
class X11HotKeyGrabber final : public HotKeyGrabber,
                               private X11Connection::Listener,
                               private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // A null connection gives a grabber that registers nothing.
    explicit X11HotKeyGrabber(std::shared_ptr<X11Connection> connection, QObject *parent = nullptr);
    ~X11HotKeyGrabber() override;

    Result registerChord(quint32 id, quint32 keyCode, quint32 carbonModifiers) override;
    bool unregisterChord(quint32 id) override;
    void unregisterAll() override;
    QList<quint32> registeredIds() const override;
    bool isHeldByOther(quint32 keyCode, quint32 carbonModifiers) override;
    QList<Chord> keyStrokeChords() const override;
    // The keyboard is grabbed on Qt's own connection, whose windows receive the keys.
    bool holdKeyboard(QWindow *window) override;
    void releaseKeyboard() override;
    bool isHoldingKeyboard() const override { return m_holdingKeyboard; }

private:
    struct Grab {
        quint32 keyCode = 0;
        quint32 carbonModifiers = 0;
        unsigned keycode = 0;     // X keycode at the time of the grab
        unsigned modifiers = 0;   // X modifier state without lock bits
        bool held = false;        // pressed and not yet released (auto-repeat is ignored)
    };

    void handleXEvent(const XEvent &event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void ungrabKeyboard();
    bool grab(const Grab &grab);
    void ungrab(const Grab &grab);
    // An X keycode with a full modifier state (the lock bits included): one passive grab.
    using Variant = std::pair<unsigned, unsigned>;
    static QSet<Variant> variantsOf(const Grab &entry, const QList<unsigned> &locks);
    // Moves the grabs to where the hot keys' keys are under the new keyboard map.
    void followMappingChange();

    std::shared_ptr<X11Connection> m_connection;
    X11KeyMap m_keyMap;
    QList<unsigned> m_lockCombinations;  // the lock variants the grabs were made with
    QHash<quint32, Grab> m_grabs;
    bool m_holdingKeyboard = false;
    // The window the keyboard is held for, watched until releaseKeyboard(), and whether the
    // input focus is in it.
    QPointer<QWindow> m_holder;
    quint32 m_holderId = 0;
    bool m_holderFocused = false;
    bool m_filtering = false;
};

} // namespace velarix
