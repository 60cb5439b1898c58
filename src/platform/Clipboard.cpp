/*
 * Builds clipboard snapshots and completes clipboard reads: a read takes its result exactly once,
 * either at creation, at once with the signal, or on the next turn of the event loop.
 */
#include "platform/Clipboard.h"

#include <QTimer>

namespace velarix {

ClipboardSnapshot ClipboardSnapshot::pasteOffer(const QString &text)
{
    ClipboardSnapshot content;
    content.formats = {{QStringLiteral("text/plain"), text.toUtf8()},
                       {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")}};
    return content;
}

std::optional<QString> ClipboardSnapshot::text() const
{
    for (const Format &format : formats) {
        // A MIME type with parameters, such as "text/plain;charset=utf-8", counts too; the first
        // match wins and is decoded as UTF-8.
        if (format.mimeType == QLatin1String("text/plain") || format.mimeType.startsWith(QLatin1String("text/plain;")))
            return QString::fromUtf8(format.data);
    }
    return std::nullopt;
}

std::unique_ptr<ClipboardRead> ClipboardRead::finishedWith(ClipboardReadResult result)
{
    auto read = std::make_unique<ClipboardRead>();
    // m_scheduled set here makes later finish() and finishLater() calls return at once, and no
    // finished signal is ever emitted.
    read->m_scheduled = true;
    read->m_finished = true;
    read->m_result = std::move(result);
    return read;
}

void ClipboardRead::finish(ClipboardReadResult result)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    m_finished = true;
    m_result = std::move(result);
    Q_EMIT finished();
}

void ClipboardRead::finishLater(ClipboardReadResult result)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // m_scheduled blocks further calls at once, but isFinished stays false until the timer fires;
    // the timer is bound to this, so a destroyed read never fires.
    QTimer::singleShot(0, this, [this, result = std::move(result)]() mutable {
        m_finished = true;
        m_result = std::move(result);
        Q_EMIT finished();
    });
}

} // namespace velarix
