#pragma once

#include "platform/ProgramPing.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace velarix {

// Pings through the window manager's protocol (_NET_WM_PING), on an X connection of its own
// whose events are read on the GUI thread. The ping goes to the program's window as a window
// manager sends it; the program answers to the root window, where this connection listens only
// while a ping waits. Each ping carries a stamp of its own, so that answers to concurrent pings
// and to the window manager's own pings are told apart.
class X11ProgramPing final : public ProgramPing {
    Q_OBJECT
public:
    // Connects to `displayName` (empty: $DISPLAY); without a display every ping is null.
    explicit X11ProgramPing(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~X11ProgramPing() override;

    // Two round trips to the X server: the window's protocols, and the ping's arrival.
    std::unique_ptr<PendingOperation> ping(quint64 window) override;

private:
    struct Waiting {
        QPointer<PendingOperation> operation;
        xcb_window_t window = XCB_NONE;
        uint32_t stamp = 0;
    };

    bool takesPings(xcb_window_t window);
    // Handles every event read so far (also those a round trip read into xcb's queue).
    void dispatch();
    void handle(const xcb_generic_event_t *event);
    // Ends the waiting pings that `matches`, with `ok`.
    template <typename Matches> void finishWaiting(Matches matches, bool ok);
    // Drops the pings whose callers dropped them.
    void forgetDropped();
    // Listens where the pings waiting now need it, and nowhere else.
    void followWaiting();

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_protocolsAtom = XCB_NONE;
    xcb_atom_t m_pingAtom = XCB_NONE;
    QSocketNotifier *m_notifier = nullptr;
    QList<Waiting> m_waiting;
    bool m_rootFollowed = false;
    // The pinged windows whose destruction this connection hears of now.
    QSet<xcb_window_t> m_followed;
    uint32_t m_nextStamp = 0;
};

} // namespace velarix
