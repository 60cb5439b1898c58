#pragma once

#include "platform/x11/X11FakedKeys.h"

#include <QList>
#include <QObject>
#include <memory>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

class QSocketNotifier;

namespace velarix {

// A dedicated Xlib connection of the platform layer, apart from Qt's own. Events are read
// through a socket notifier on the GUI thread and handed to every listener.
class X11Connection final : public QObject {
    Q_OBJECT
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void handleXEvent(const XEvent &event) = 0;
    };

    // Opens the display Qt uses (or $DISPLAY); null when it cannot be opened.
    static std::shared_ptr<X11Connection> open();
    static std::shared_ptr<X11Connection> open(const QByteArray &displayName);
    ~X11Connection() override;

    Display *display() const { return m_display; }
    // The name the display was opened by (":99").
    QByteArray displayName() const;
    unsigned long root() const { return m_root; }

    // The key presses faked on behalf of this connection's users (X11KeySynth), for those who
    // watch the user's own presses on it (X11UserInput).
    X11FakedKeys &fakedKeys() { return m_fakedKeys; }

    void addListener(Listener *listener);
    void removeListener(Listener *listener);

    // The masks of the lock modifiers (Caps, Num, Scroll) as the modifier map has them now,
    // and every combination of them (0 first) for grabs that must work whatever is locked.
    unsigned numLockMask() const { return m_numLockMask; }
    unsigned scrollLockMask() const { return m_scrollLockMask; }
    unsigned lockMask() const;
    QList<unsigned> lockCombinations() const;
    void reloadModifierMap();

    // Handles whatever is queued (also events that an XSync read into Xlib's queue).
    void dispatchPending();
    // The same on the next turn of the event loop.
    void scheduleDispatch();

private:
    X11Connection(Display *display);

    Display *m_display = nullptr;
    unsigned long m_root = 0;
    unsigned m_numLockMask = 0;
    unsigned m_scrollLockMask = 0;
    QSocketNotifier *m_notifier = nullptr;
    QList<Listener *> m_listeners;
    X11FakedKeys m_fakedKeys;
};

// Catches the X errors of the requests made on one connection while it lives. `sync()`
// waits until the server has handled them and gives the first error code (0: none).
class X11ErrorTrap final {
public:
    explicit X11ErrorTrap(Display *display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap &) = delete;
    X11ErrorTrap &operator=(const X11ErrorTrap &) = delete;

    int sync();

private:
    Display *m_display;
    X11ErrorTrap *m_outer = nullptr;
    void (*m_previousHandler)() = nullptr;  // the Xlib error handler in force before
    int m_error = 0;

    friend struct X11ErrorTrapAccess;
};

} // namespace velarix
