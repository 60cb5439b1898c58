#pragma once

#include "platform/Clipboard.h"

#include <QPointer>

class QTimer;

namespace velarix {

class PasteOfferMimeData;

// The system clipboard through QClipboard (on X11 the CLIPBOARD selection).
class QtClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit QtClipboard(QObject *parent = nullptr);
    ~QtClipboard() override;

    ClipboardSnapshot snapshot() const override;
    void restore(const ClipboardSnapshot &snapshot) override;
    void clear() override;
    std::optional<QString> text() const override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, int timeoutMs) override;
    bool ownsContent() const override;

private:
    void onClipboardChanged();
    void endPasteOffer(bool taken);

    QPointer<PendingOperation> m_pasteOffer;
    QPointer<PasteOfferMimeData> m_offerData;
    QTimer *m_pasteTimer = nullptr;
};

} // namespace velarix
