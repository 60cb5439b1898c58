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

std::unique_ptr<PendingOperation> MemoryClipboard::setTextForPaste(const QString &text, PasteOfferTimes times,
                                                                  std::optional<quint64> target)
{
    replace(ClipboardSnapshot::pasteOffer(text), true);

    auto operation = std::make_unique<PendingOperation>();
    m_pasteOffer = operation.get();
    m_offerTarget = target;
    m_offerTimes = times;
    m_offerKeystroke = false;
    m_offerTaken = false;
    m_pasteTimer = new QTimer(this);
    m_pasteTimer->setSingleShot(true);
    connect(m_pasteTimer, &QTimer::timeout, this, [this] { endPasteOffer(m_offerTaken); });
    m_pasteTimer->start(times.takeTimeoutMs);
    return operation;
}

void MemoryClipboard::pasteKeystrokeGoesOut()
{
    if (m_pasteOffer)
        m_offerKeystroke = true;
}

void MemoryClipboard::writeAsOther(const ClipboardSnapshot &content)
{
    replace(content, false);
}

std::optional<QByteArray> MemoryClipboard::readAsOther(const QString &mimeType, std::optional<quint64> reader)
{
    for (const auto &format : m_content.formats) {
        if (format.mimeType != mimeType)
            continue;
        const bool target = !reader || !m_offerTarget || *reader == *m_offerTarget;
        if (mimeType == kTextPlain && m_pasteOffer && m_offerKeystroke && target)
            offerAsked();
        return format.data;
    }
    return std::nullopt;
}

void MemoryClipboard::offerAsked()
{
    if (m_offerTimes.quietMs <= 0) {
        endPasteOffer(true);
        return;
    }
    if (!std::exchange(m_offerTaken, true)) {
        if (m_offerTimes.askBoundMs > 0)
            m_pasteTimer->start(m_offerTimes.askBoundMs);
        else
            m_pasteTimer->stop();
    }
    if (!m_quietTimer) {
        m_quietTimer = new QTimer(this);
        m_quietTimer->setSingleShot(true);
        connect(m_quietTimer, &QTimer::timeout, this, [this] { endPasteOffer(true); });
    }
    m_quietTimer->start(m_offerTimes.quietMs);
}

void MemoryClipboard::replace(const ClipboardSnapshot &content, bool ours)
{
    // Whatever replaces a paste offer ends it: taken when the target had read it.
    endPasteOffer(m_offerTaken);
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
    if (m_quietTimer) {
        m_quietTimer->deleteLater();
        m_quietTimer = nullptr;
    }
    m_offerTaken = false;
    m_offerKeystroke = false;
    m_offerTarget.reset();
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
}

} // namespace velarix
