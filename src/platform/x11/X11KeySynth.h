#pragma once

#include "platform/KeyStroke.h"
#include "platform/KeySynth.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyTable.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <memory>

typedef struct xcb_connection_t xcb_connection_t;

namespace velarix {

class PreciseTimer;

// Copy and paste keystrokes through XTest into the window that has the focus.
class X11KeySynth final : public KeySynth, private X11Connection::Listener {
    Q_OBJECT
public:
    struct Timing {
        int pollIntervalMs = 10;   // how often the held keys are looked at
        int releaseWaitMs = 350;   // how long the user may take to let go of the hot key
        int holdMs = 15;           // how long the key stays down (some applications miss
                                   // a press of zero length)
    };

    explicit X11KeySynth(std::shared_ptr<X11Connection> connection, QObject *parent = nullptr);
    X11KeySynth(std::shared_ptr<X11Connection> connection, Timing timing, QObject *parent = nullptr);
    ~X11KeySynth() override;

    std::unique_ptr<PendingOperation> post(Command command, std::optional<quint64> into = std::nullopt) override;
    // Without a display nothing is known of the keyboard: true, and the keystroke's own
    // failure tells.
    bool hasKeysFor(Command command) override;

    bool hasXTest() const { return m_hasXTest; }
    // WM_CLASS (class, then instance name) of the window that has the focus; empty when none.
    QStringList focusedWindowClass() const;

private:
    struct Job {
        Command command;
        QPointer<PendingOperation> operation;
        std::optional<quint64> into;
    };

    void startNext();
    void waitForRelease();
    // The keys held down, the window with the focus and the active keyboard group, asked in
    // one round trip (with the focus's class when the focus has not moved since the last look).
    struct Look {
        QList<unsigned> keysDown;
        unsigned focus = 0;  // none
        QStringList focusClass;
        int group = 0;
    };
    // Sends the keystroke of the first job (`guarded`: under the server grab, which it ends).
    void sendStroke(const Look &look, bool guarded);
    // Reads what choosing the keys needs from the Xlib connection (the keyboard map).
    void prepareKeys();
    // Lets go of the stroke's keys, and returns once the server has taken them.
    void releaseStroke();
    // `now` only from a callback of the event loop (never inside post()).
    enum class Finish { later, now };
    void finishJob(bool ok, Finish when = Finish::later);
    Look look() const;
    QStringList windowClass(unsigned focus) const;
    // The window whose program the focus `focus` is in: it, or the active window when no
    // window has the focus itself.
    unsigned programWindow(unsigned focus) const;
    void fakeKey(unsigned keycode, bool press);
    void handleXEvent(const XEvent &event) override;
    // Whether the keyboard focus, on `focus` now, is in the top-level window `top` (it or a
    // window below it; when no program's window has the focus itself, the window the window
    // manager calls active), asked on the connection that sends the keys.
    bool focusIsIn(quint64 top, unsigned focus) const;

    std::shared_ptr<X11Connection> m_connection;
    xcb_connection_t *m_query = nullptr;  // the looks (held keys, focus, window classes) and the keys
    unsigned m_activeWindowAtom = 0;
    unsigned m_pidAtom = 0;
    unsigned m_stateAtom = 0;
    // The last focus whose class was found, and the window (it or an ancestor) that had it.
    mutable unsigned m_lastFocus = 0;
    mutable unsigned m_lastClassWindow = 0;
    Timing m_timing;
    bool m_hasXTest = false;
    QList<Job> m_jobs;
    bool m_running = false;
    QElapsedTimer m_waitClock;
    qint64 m_heldSinceNs = -1;  // on m_waitClock: the end of the first look that saw keys down
    QList<unsigned> m_pressedKeys;  // keys of the stroke being sent, in press order
    X11StrokeKeys m_strokeKeys;
    PreciseTimer *m_timer = nullptr;
};

} // namespace velarix
