#include "platform/memory/MemoryClipboard.h"

#include <QTimer>

namespace velarix {

namespace {

const QString kTextPlain = QStringLiteral("text/plain");
const QString kManagerHint = QStringLiteral("x-kde-passwordManagerHint");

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

std::optional<QString> MemoryClipboard::text() const
{
    for (const auto &format : m_content.formats) {
        if (format.mimeType == kTextPlain || format.mimeType.startsWith(kTextPlain + QLatin1Char(';')))
            return QString::fromUtf8(format.data);
    }
    return std::nullopt;
}

std::unique_ptr<PendingOperation> MemoryClipboard::setTextForPaste(const QString &text, int timeoutMs)
{
    ClipboardSnapshot content;
    content.formats.append({kTextPlain, text.toUtf8()});
    content.formats.append({kManagerHint, QByteArrayLiteral("secret")});
    replace(content, true);

    auto operation = std::make_unique<PendingOperation>();
    m_pasteOffer = operation.get();
    m_pasteTimer = new QTimer(this);
    m_pasteTimer->setSingleShot(true);
    connect(m_pasteTimer, &QTimer::timeout, this, [this] { endPasteOffer(false); });
    m_pasteTimer->start(timeoutMs);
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
