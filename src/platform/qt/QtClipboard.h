#pragma once

#include "platform/Clipboard.h"

#include <QPointer>

class QMimeData;

namespace velarix {

class PasteOfferClock;
class PasteOfferMimeData;

// The system clipboard through QClipboard, where no clipboard of the platform layer's own
// serves (an X11 session has `X11Clipboard`). Content this object put there is read at once
// from its own record; anything else through QClipboard, which waits for the application
// that holds it.
class QtClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit QtClipboard(QObject *parent = nullptr);
    ~QtClipboard() override;

    std::unique_ptr<ClipboardRead> readAll() override;
    std::unique_ptr<ClipboardRead> readText() override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void clear() override;
    // Qt does not tell which program reads: the target is not known, and any program's
    // reads after the keystroke take the offer.
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, PasteOfferTimes times,
                                                      std::optional<quint64> target) override;
    void pasteKeystrokeGoesOut() override;
    void pasteTakeTimeFromNow(int takeTimeoutMs) override;
    bool ownsContent() const override;

private:
    std::unique_ptr<ClipboardRead> startRead(bool textOnly);
    ClipboardSnapshot snapshotThroughQt(bool textOnly) const;
    // Puts `data` on the clipboard and keeps `content` as the record of it.
    void put(QMimeData *data, const ClipboardSnapshot &content);
    void onClipboardChanged();
    void endPasteOffer(bool taken);

    // What this object put on the clipboard, while it is still there.
    QPointer<QMimeData> m_ownData;
    ClipboardSnapshot m_ownContent;
    bool m_putting = false;
    QPointer<PendingOperation> m_pasteOffer;
    QPointer<PasteOfferMimeData> m_offerData;
    PasteOfferClock *m_offerClock = nullptr;
};

} // namespace velarix
