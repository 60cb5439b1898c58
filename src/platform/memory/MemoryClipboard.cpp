#include "platform/memory/MemoryClipboard.h"

#include <QTimer>

namespace velarix {

namespace {

const QString kTextPlain = QStringLiteral("text/plain");

} // namespace

MemoryClipboard::~MemoryClipboard() = default;

void MemoryClipboard::restore(const ClipboardSnapshot &snapshot)
{
    replace(snapshot, true);
}

void MemoryClipboard::clear()
{
    replace({}, true);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::readAll()
{
    return startRead(m_content);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::readText()
{
    ClipboardSnapshot text;
    if (const auto plain = m_content.text())
        text.formats.append({kTextPlain, plain->toUtf8()});
    return startRead(text);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::startRead(const ClipboardSnapshot &content)
{
    // Our own content is at hand; another owner answers on a later turn of the event loop.
    if (m_ownedByUs || m_content.isEmpty())
        return ClipboardRead::finishedWith({content, true, 0});
    auto read = std::make_unique<ClipboardRead>();
    read->finishLater({content, true, m_ownerAnswerNanoseconds});
    return read;
}

std::unique_ptr<PendingOperation> MemoryClipboard::setTextForPaste(const QString &text, PasteOfferTimes times)
{
    replace(ClipboardSnapshot::pasteOffer(text), true);

    auto operation = std::make_unique<PendingOperation>();
    m_pasteOffer = operation.get();
    m_pasteTimer = new QTimer(this);
    m_pasteTimer->setSingleShot(true);
    connect(m_pasteTimer, &QTimer::timeout, this, [this] { endPasteOffer(false); });
    m_pasteTimer->start(times.takeTimeoutMs);
    return operation;
}

void MemoryClipboard::writeAsOther(const ClipboardSnapshot &content)
{
    replace(content, false);
}

std::optional<QByteArray> MemoryClipboard::readAsOther(const QString &mimeType)
{
    for (const auto &format : m_content.formats) {
        if (format.mimeType != mimeType)
            continue;
        if (mimeType == kTextPlain && m_ownedByUs)
            endPasteOffer(true);
        return format.data;
    }
    return std::nullopt;
}

void MemoryClipboard::replace(const ClipboardSnapshot &content, bool ours)
{
    // Whatever replaces a paste offer before it was taken ends it unsuccessfully.
    endPasteOffer(false);
    m_content = content;
    m_ownedByUs = ours;
    Q_EMIT changed();
}

void MemoryClipboard::endPasteOffer(bool taken)
{
    if (m_pasteTimer) {
        m_pasteTimer->deleteLater();
        m_pasteTimer = nullptr;
    }
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
}

} // namespace velarix
