#include "Services/Offline/ServerLogBuffer.h"

#include <QTextBoundaryFinder>

namespace velarix {

ServerLogBuffer::ServerLogBuffer(int limit)
    : m_limit(limit)
    , m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
{
    clear();
}

void ServerLogBuffer::clear()
{
    m_text.clear();
    m_decoder = QStringDecoder(QStringDecoder::Utf8);
}

void ServerLogBuffer::append(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    QString decoded = m_decoder.decode(chunk);
    if (m_decoder.hasError()) {
        // Not UTF-8: the chunk is dropped and decoding starts afresh with the next one.
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        return;
    }
    m_text += decoded;
    cut();
}

void ServerLogBuffer::cut()
{
    // Counting user-perceived characters is only needed once the UTF-16 length exceeds the
    // limit (a character is at least one UTF-16 unit).
    if (m_text.size() <= m_limit)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.toEnd();
    int kept = 0;
    qsizetype position = m_text.size();
    while (kept < m_limit) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous < 0)
            return;
        position = previous;
        ++kept;
    }
    if (position > 0)
        m_text = m_text.mid(position);
}

} // namespace velarix
