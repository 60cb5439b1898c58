#pragma once

#include "platform/Clipboard.h"
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11SelectionOwner.h"

#include <QPointer>

namespace velarix {

class PasteOfferClock;

// The CLIPBOARD selection of an X11 session. Another application's content is read by an
// `X11ClipboardReader`; what this object puts there is served by an `X11SelectionOwner`. Each
// has a connection and a thread of its own, so the GUI thread never waits for another
// application. Content this object put there is read from its own record. Clearing and the
// paste offer, which a keystroke to another application follows, return once the server has
// carried them out (one round trip); restoring costs no round trip.
class X11Clipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit X11Clipboard(const QByteArray &displayName = {}, QObject *parent = nullptr);
    X11Clipboard(const QByteArray &displayName, X11ClipboardReader::Limits readLimits,
                 X11SelectionOwner::Limits ownLimits, QObject *parent = nullptr);
    ~X11Clipboard() override;

    std::unique_ptr<ClipboardRead> readAll() override;
    std::unique_ptr<ClipboardRead> readText() override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void restoreUnlessTakenSince(const ClipboardSnapshot &snapshot, ServerTime since) override;
    void clear() override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, PasteOfferTimes times,
                                                      std::optional<quint64> target) override;
    void pasteKeystrokeGoesOut() override;
    void pasteTakeTimeFromNow(int takeTimeoutMs) override;
    bool ownsContent() const override;
    bool knownEmpty() const override;
    std::optional<ClipboardTaking> takenSinceOurChange() const override;
    bool tellsTakings() const override;

private:
    std::unique_ptr<ClipboardRead> startRead(bool textOnly);
    void own(const ClipboardSnapshot &content, bool pasteOffer, std::optional<quint64> target = {});
    // Another client holds the clipboard now.
    void loseContent();
    void endPasteOffer(bool taken);
    // Another application asked the paste offer for something.
    void offerAsked(bool text, bool byTarget, bool afterKeystroke);

    X11ClipboardReader *m_reader = nullptr;
    X11SelectionOwner *m_owner = nullptr;
    // The ownership in force (0 while another client holds the clipboard) and its content.
    quint64 m_ownership = 0;
    ClipboardSnapshot m_ownContent;
    // The number of our latest change of the clipboard (taken or left without owner).
    quint64 m_lastChange = 0;
    QPointer<PendingOperation> m_pasteOffer;
    quint64 m_offerOwnership = 0;
    PasteOfferClock *m_offerClock = nullptr;
};

} // namespace velarix
