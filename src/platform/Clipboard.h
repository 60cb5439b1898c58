#pragma once

#include "platform/PendingOperation.h"
#include "platform/UserInput.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace velarix {

// Every format of the clipboard content at one moment, in the order the owner offered them.
struct ClipboardSnapshot final {
    struct Format {
        QString mimeType;
        QByteArray data;
        bool operator==(const Format &) const = default;
    };
    QList<Format> formats;

    // What a paste offer puts there: the text, marked so that clipboard managers leave it
    // out of their history.
    static ClipboardSnapshot pasteOffer(const QString &text);

    bool isEmpty() const { return formats.isEmpty(); }
    // The plain text ("text/plain", UTF-8), none when the content has no text form.
    std::optional<QString> text() const;
    bool operator==(const ClipboardSnapshot &) const = default;
};

// What one read of the clipboard gave.
struct ClipboardReadResult final {
    // The formats read: every format for a whole read, the plain text alone for a text read.
    ClipboardSnapshot content;
    // False when the clipboard's owner did not answer every request in time: `content` holds
    // what came before the deadline.
    bool complete = true;
    // How long the read waited for another application (the clipboard's owner) to answer;
    // 0 when the content was this process's own or nobody owned the clipboard.
    qint64 ownerWaitNanoseconds = 0;
};

// Another program took the clipboard.
struct ClipboardTaking final {
    // Grows by one with each taking: a later taking has a larger serial.
    quint64 serial = 0;
    // When the display server made the program the clipboard's owner.
    ServerTime serverTime = 0;
    bool operator==(const ClipboardTaking &) const = default;
};

// How long a paste offer lasts.
struct PasteOfferTimes final {
    // NOLINTNEXTLINE(google-explicit-constructor): a bare time to be taken reads naturally.
    PasteOfferTimes(int takeTimeoutMs, int quietMs = 0, int askBoundMs = 0)
        : takeTimeoutMs(takeTimeoutMs), quietMs(quietMs), askBoundMs(askBoundMs) {}
    // How long the text waits to be taken, counted from the paste keystroke
    // (Clipboard::pasteKeystrokeGoesOut), and from the offer until the keystroke goes out: a
    // busy program answers the keystroke late.
    int takeTimeoutMs;
    // Once taken, the offer ends when nobody has asked for it for this long (a program may
    // read the clipboard more than once for one paste); 0: at the first request.
    int quietMs;
    // ... and this long after the first request at the latest (0: no bound besides `quietMs`).
    int askBoundMs;
};

// A read of the clipboard: the caller never waits while another application answers. A read
// of content this process holds itself is finished when it is handed out (no signal); any
// other read finishes within a bounded time, with `finished` emitted from the event loop,
// never inside the call that started it. The caller owns the object.
class ClipboardRead final : public QObject {
    Q_OBJECT
public:
    explicit ClipboardRead(QObject *parent = nullptr) : QObject(parent) {}

    // A read that is finished already.
    static std::unique_ptr<ClipboardRead> finishedWith(ClipboardReadResult result);

    bool isFinished() const { return m_finished; }
    // Meaningful once finished.
    const ClipboardReadResult &result() const { return m_result; }

    // Completes the read now, from a callback of the event loop; later calls are ignored.
    void finish(ClipboardReadResult result);
    // Completes the read on the next turn of the event loop; later calls are ignored.
    void finishLater(ClipboardReadResult result);

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
    bool m_scheduled = false;
    ClipboardReadResult m_result;
};

// The general clipboard.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts reading every format of the current content (the backup of the user's
    // clipboard).
    virtual std::unique_ptr<ClipboardRead> readAll() = 0;
    // Starts reading the plain text of the current content alone.
    virtual std::unique_ptr<ClipboardRead> readText() = 0;
    // Puts every saved format back; an empty snapshot leaves the clipboard cleared.
    virtual void restore(const ClipboardSnapshot &snapshot) = 0;
    // The same, unless another program took the clipboard at or after the display server's
    // time `since` (the user's own copy, made after their press at `since`, which the display
    // server may not have told of yet, or which their program claims a little later under the
    // time of that press): the clipboard then stays as it is.
    virtual void restoreUnlessTakenSince(const ClipboardSnapshot &snapshot, ServerTime since)
    {
        Q_UNUSED(since);
        restore(snapshot);
    }
    virtual void clear() = 0;
    // Offers the text for one paste into `target` (a top-level window as
    // FocusProbe::focusWindow() names it; none: whichever program pastes). The text is marked
    // as transient so that clipboard managers do not record it. The operation succeeds once
    // the target has taken the text and has then stopped asking for it (see PasteOfferTimes),
    // and fails when our content was replaced before the text was taken or the time to take it
    // passed. Only reads by the program that made `target`, and only once the paste keystroke
    // goes out (pasteKeystrokeGoesOut), take the offer: other programs that read every new
    // content (clipboard histories) neither start nor end it. Where the backend cannot tell
    // who reads, any program's reads after the keystroke count.
    virtual std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, PasteOfferTimes times,
                                                              std::optional<quint64> target) = 0;
    // The paste keystroke of the offer in force goes out now: called right before it is
    // posted. The time to take the offer starts again from here. Without an offer, nothing.
    virtual void pasteKeystrokeGoesOut() = 0;
    // The offer in force waits `takeTimeoutMs` from now to be taken, whatever was left of its
    // time before (what the paste's target tells of itself moves the end). Nothing once it was
    // taken, or without an offer.
    virtual void pasteTakeTimeFromNow(int takeTimeoutMs) = 0;
    // True while the clipboard holds content this process put there.
    virtual bool ownsContent() const = 0;
    // True when the clipboard is known to hold nothing: nobody has put anything there since it
    // was emptied. False when it holds something, or when that is not known.
    virtual bool knownEmpty() const { return false; }
    // The latest taking of the clipboard by another program since this process last changed it
    // (emptied it, restored content or offered a paste), as far as the display server has told
    // (it tells each change of owner in order, ours among them, and `changed` follows); none
    // when nobody else has taken it since, or the backend cannot tell. This process's own
    // changes are never a taking, whenever their notice comes.
    virtual std::optional<ClipboardTaking> takenSinceOurChange() const { return std::nullopt; }
    // Whether takenSinceOurChange() tells (the display server tells this process of every change
    // of owner).
    virtual bool tellsTakings() const { return false; }

Q_SIGNALS:
    // The content, or who holds it, changed; emitted from the event loop, or inside a call of
    // this object that changed it.
    void changed();
};

} // namespace velarix
