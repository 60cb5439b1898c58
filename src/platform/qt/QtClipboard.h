#pragma once

#include "platform/Clipboard.h"
#include "platform/ClipboardReader.h"

#include <QPointer>

class QMimeData;
class QTimer;

namespace velarix {

class PasteOfferMimeData;

// The system clipboard through QClipboard (on X11 the CLIPBOARD selection). Content this
// object put there is read at once from its own record, other content of this process
// through QClipboard, another application's content through `reader`, which never lets the
// caller wait for that application (without a reader, QClipboard reads it, waiting).
class QtClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit QtClipboard(std::unique_ptr<ClipboardReader> reader = nullptr, QObject *parent = nullptr);
    ~QtClipboard() override;

    std::unique_ptr<ClipboardRead> readAll() override;
    std::unique_ptr<ClipboardRead> readText() override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void clear() override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, int timeoutMs) override;
    bool ownsContent() const override;

private:
    std::unique_ptr<ClipboardRead> startRead(bool textOnly);
    // Through QClipboard: at once for our own content, waiting for another owner.
    ClipboardSnapshot snapshotThroughQt(bool textOnly) const;
    // Puts `data` on the clipboard and keeps `content` as the record of it.
    void put(QMimeData *data, const ClipboardSnapshot &content);
    void onClipboardChanged();
    void endPasteOffer(bool taken);

    std::unique_ptr<ClipboardReader> m_reader;
    // What this object put on the clipboard, while it is still there.
    QPointer<QMimeData> m_ownData;
    ClipboardSnapshot m_ownContent;
    bool m_putting = false;
    QPointer<PendingOperation> m_pasteOffer;
    QPointer<PasteOfferMimeData> m_offerData;
    QTimer *m_pasteTimer = nullptr;
};

} // namespace velarix
