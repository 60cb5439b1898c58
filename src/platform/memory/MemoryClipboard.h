#pragma once

#include "platform/Clipboard.h"

#include <QPointer>

#include <functional>

namespace velarix {

class PasteOfferClock;

// A clipboard without a display. Tests play the other applications: writeAsOther() puts
// content there as another owner would, readAsOther() reads it as a pasting application does.
class MemoryClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit MemoryClipboard(QObject *parent = nullptr);
    ~MemoryClipboard() override;

    std::unique_ptr<ClipboardRead> readAll() override;
    std::unique_ptr<ClipboardRead> readText() override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void clear() override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, PasteOfferTimes times,
                                                      std::optional<quint64> target) override;
    void pasteKeystrokeGoesOut() override;
    void pasteTakeTimeFromNow(int takeTimeoutMs) override;
    bool ownsContent() const override { return m_ownedByUs && !m_content.isEmpty(); }
    bool knownEmpty() const override { return m_content.isEmpty(); }

    // The content now, as the tests look at it.
    ClipboardSnapshot snapshot() const { return m_content; }
    std::optional<QString> text() const { return m_content.text(); }

    void writeAsOther(const ClipboardSnapshot &content);
    // How long another owner is reported to take to answer a read (0 by default).
    void setOwnerAnswerNanoseconds(qint64 nanoseconds) { m_ownerAnswerNanoseconds = nanoseconds; }
    // When another owner answers a read: `deliver` is handed the answer, to call when the test
    // says; empty (the default): on the next turn of the event loop.
    void setOwnerAnswer(std::function<void(std::function<void()>)> deliver) { m_ownerAnswer = std::move(deliver); }
    // The data of one format as another application would receive it. `reader` names that
    // application by its window (a program has one window here); none: the paste's target.
    // A read of the text of a paste offer by its target, once the keystroke went out, takes
    // the offer.
    std::optional<QByteArray> readAsOther(const QString &mimeType, std::optional<quint64> reader = std::nullopt);

private:
    std::unique_ptr<ClipboardRead> startRead(const ClipboardSnapshot &content);
    void replace(const ClipboardSnapshot &content, bool ours);
    void endPasteOffer(bool taken);

    ClipboardSnapshot m_content;
    bool m_ownedByUs = false;
    qint64 m_ownerAnswerNanoseconds = 0;
    std::function<void(std::function<void()>)> m_ownerAnswer;
    QPointer<PendingOperation> m_pasteOffer;
    std::optional<quint64> m_offerTarget;
    bool m_offerKeystroke = false;
    PasteOfferClock *m_offerClock = nullptr;
};

} // namespace velarix
