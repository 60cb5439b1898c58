#pragma once

#include "platform/Clipboard.h"

#include <QPointer>

class QTimer;

namespace velarix {

// A clipboard without a display. Tests play the other applications: writeAsOther() puts
// content there as another owner would, readAsOther() reads it as a pasting application does.
class MemoryClipboard final : public Clipboard {
    Q_OBJECT
public:
    using Clipboard::Clipboard;
    ~MemoryClipboard() override;

    ClipboardSnapshot snapshot() const override { return m_content; }
    void restore(const ClipboardSnapshot &snapshot) override;
    void clear() override;
    std::optional<QString> text() const override;
    std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, int timeoutMs) override;
    bool ownsContent() const override { return m_ownedByUs && !m_content.isEmpty(); }

    void writeAsOther(const ClipboardSnapshot &content);
    // The data of one format as another application would receive it; a read of the text of
    // a paste offer completes that offer.
    std::optional<QByteArray> readAsOther(const QString &mimeType);

private:
    void replace(const ClipboardSnapshot &content, bool ours);
    void endPasteOffer(bool taken);

    ClipboardSnapshot m_content;
    bool m_ownedByUs = false;
    QPointer<PendingOperation> m_pasteOffer;
    QTimer *m_pasteTimer = nullptr;
};

} // namespace velarix
