#pragma once

#include "platform/Clipboard.h"

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace velarix {

// Holds the CLIPBOARD selection for this process on an X connection and a thread of its own.
// The thread answers other applications' requests for the content (large formats in INCR
// chunks), tells when another application asks for the text and when another client takes
// the selection, and hands the content to the desktop's clipboard manager when the object
// goes. Taking or leaving the selection costs the caller no round trip to the server;
// `settle` is the one round trip for a caller whose next step needs the change in place.
class X11SelectionOwner final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        // Formats longer than this go in INCR chunks of this size (0: the largest request
        // the server accepts).
        qint64 chunkBytes = 0;
        // A requestor that does not take the next chunk within this time is given up.
        std::chrono::milliseconds transferTimeout { 5000 };
        // How long handing the content to a clipboard manager may hold up the object's end.
        std::chrono::milliseconds managerTimeout { 3000 };
    };

    // Connects to `displayName` (empty: $DISPLAY) on the owner's thread; the constructor does
    // not wait for the connection.
    explicit X11SelectionOwner(const QByteArray &displayName = {}, QObject *parent = nullptr);
    X11SelectionOwner(const QByteArray &displayName, Limits limits, QObject *parent = nullptr);
    // Hands what it still owns to the clipboard manager, if the desktop runs one.
    ~X11SelectionOwner() override;

    // Takes the selection with `content`: every request the server handles after this call
    // is answered from it. With `reportTextRequests`, `requested` tells of every request
    // another application makes of it, and whether it came from the program that made the
    // window `target` (none: any program counts as it). The number of this ownership (never
    // 0); 0 when there is no connection to the server.
    quint64 own(const ClipboardSnapshot &content, bool reportTextRequests, std::optional<quint64> target = {});
    // Takes the selection with `content` (leaves it without owner when `content` is empty)
    // unless another client took it at or after the server time `since`: the server refuses the
    // request then, and `lost` tells. Where the server has not yet told the time of our own last
    // change, it is taken as own() does.
    quint64 ownUnlessTakenSince(const ClipboardSnapshot &content, ServerTime since);
    // Leaves the selection without an owner, whoever holds it now. The number of this change
    // (never 0); 0 when there is no connection to the server.
    quint64 clear();
    // Marks the point, in the server's order of requests, where a keystroke to another
    // application goes out (called right before it is posted): the requests the server
    // handles from then on are reported as following it, until the selection is taken again.
    void markKeystroke();
    // Returns once the server has carried out every change asked for so far. The server
    // orders the requests of one connection only: a keystroke sent on another connection
    // right after `clear` may reach the application before the clear does, so that its copy
    // is cleared away.
    void settle();
    // True when, as far as the server has told this object's thread (which it tells of every
    // change of owner as it happens), nobody holds the selection. False when unsure.
    bool knownEmpty() const;
    // True when the server names this object as the selection's owner now: one round trip to
    // the server (no other application answers it), for the rare question that cannot wait
    // for the server's notice to reach the owner's thread.
    bool holdsNow() const;
    // The latest taking of the selection by another client after the change `change` (a number
    // own() or clear() returned), as far as the server has told the owner's thread; none when
    // there was none, or the thread has not yet been told of that change.
    std::optional<ClipboardTaking> takenSince(quint64 change) const;
    // Whether the server tells the owner's thread of every change of owner (XFixes).
    bool followsOwner() const;

Q_SIGNALS:
    // Another application asked `ownership` for its text (`text`), or for what it offers or
    // since when it holds the clipboard. `byTarget`: the request came from the program of the
    // ownership's target, through the X client that made the target window or through any
    // other client of the same process (a program may read the clipboard through a connection
    // of its own), as far as the server tells the processes of its clients. `afterKeystroke`:
    // the server handled the request after the latest markKeystroke() of this ownership.
    void requested(quint64 ownership, bool text, bool byTarget, bool afterKeystroke);
    // Another client took the selection while `ownership` held it.
    void lost(quint64 ownership);
    // The server told the owner's thread of a new owner of the selection (or of none);
    // knownEmpty() tells the new state.
    void ownerChanged();

private:
    class Worker;

    std::unique_ptr<Worker> m_worker;
};

} // namespace velarix
