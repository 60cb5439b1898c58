#pragma once

#include "platform/Clipboard.h"

#include <QPointer>

#include <functional>

namespace velarix {

class PasteOfferClock;

// A clipboard without a display. Tests play the other applications: writeAsOther() puts
// content there as another owner would, readAsOther() reads it as a pasting application does.
// Each change of owner, this process's own included, is announced as a display server does:
// on a later turn of the event loop, in order (`changed`, knownEmpty() and
// takenSinceOurChange() follow the announcements, the content itself changes at once).
class MemoryClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit MemoryClipboard(QObject *parent = nullptr);
    ~MemoryClipboard() override;

    std::unique_ptr<ClipboardRead> readAll() override;
    std::unique_ptr<ClipboardRead> readText() override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void restoreUnlessTakenSince(const ClipboardSnapshot &snapshot, ServerTime since) override;
    void clear() override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, PasteOfferTimes times,
                                                      std::optional<quint64> target) override;
    void pasteKeystrokeGoesOut() override;
    void pasteTakeTimeFromNow(int takeTimeoutMs) override;
    bool ownsContent() const override { return m_ownedByUs && !m_content.isEmpty(); }
    bool knownEmpty() const override { return !ownsContent() && m_announcedEmpty; }
    std::optional<ClipboardTaking> takenSinceOurChange() const override;
    bool tellsTakings() const override { return true; }

    // The content now, as the tests look at it.
    ClipboardSnapshot snapshot() const { return m_content; }
    std::optional<QString> text() const { return m_content.text(); }

    void writeAsOther(const ClipboardSnapshot &content);
    // How long another owner is reported to take to answer a read (0 by default).
    void setOwnerAnswerNanoseconds(qint64 nanoseconds) { m_ownerAnswerNanoseconds = nanoseconds; }
    // When another owner answers a read: `deliver` is handed the answer, to call when the test
    // says; empty (the default): on the next turn of the event loop.
    void setOwnerAnswer(std::function<void(std::function<void()>)> deliver) { m_ownerAnswer = std::move(deliver); }
    // When a change of owner is announced: `deliver` is handed the announcement, to call when
    // the test says (announcements keep their order whatever order they are called in); empty
    // (the default): on the next turn of the event loop.
    void setAnnouncer(std::function<void(std::function<void()>)> deliver) { m_announcer = std::move(deliver); }
    // The data of one format as another application would receive it. `reader` names that
    // application by its window (a program has one window here); none: the paste's target.
    // A read of the text of a paste offer by its target, once the keystroke went out, takes
    // the offer.
    std::optional<QByteArray> readAsOther(const QString &mimeType, std::optional<quint64> reader = std::nullopt);

Q_SIGNALS:
    // The content changed, by this process or another owner: emitted at once, before the
    // change is announced (`changed`), for a test that looks at when the clipboard was touched.
    void replaced();

private:
    std::unique_ptr<ClipboardRead> startRead(const ClipboardSnapshot &content);
    void replace(const ClipboardSnapshot &content, bool ours);
    void endPasteOffer(bool taken);
    // Takes up the oldest change not announced yet.
    void announce();

    struct Announcement {
        bool ours = false;
        bool empty = false;
        ServerTime time = 0;
        quint64 afterChange = 0;  // our last change before it
    };
    QList<Announcement> m_unannounced;
    // When another owner last put content there.
    ServerTime m_otherWriteTime = 0;
    bool m_announcedEmpty = true;
    // Our changes so far, and the latest taking by another owner as announced.
    quint64 m_ourChanges = 0;
    std::optional<ClipboardTaking> m_taking;
    quint64 m_takingAfterChange = 0;
    quint64 m_takings = 0;
    ClipboardSnapshot m_content;
    bool m_ownedByUs = false;
    qint64 m_ownerAnswerNanoseconds = 0;
    std::function<void(std::function<void()>)> m_ownerAnswer;
    std::function<void(std::function<void()>)> m_announcer;
    QPointer<PendingOperation> m_pasteOffer;
    std::optional<quint64> m_offerTarget;
    bool m_offerKeystroke = false;
    PasteOfferClock *m_offerClock = nullptr;
};

} // namespace velarix
