#pragma once

#include <QString>
#include <QStringDecoder>

namespace velarix {

// The tail of a server's output. Chunks are decoded as one UTF-8 stream, so a character split
// between two chunks is kept whole; a chunk holding invalid UTF-8 is dropped whole. Once the
// text reaches more than the limit, it is cut to its last `limit` characters.
class ServerLogBuffer final {
public:
    static constexpr int kDefaultLimit = 20000;

    explicit ServerLogBuffer(int limit = kDefaultLimit);

    void append(const QByteArray &chunk);
    void clear();
    const QString &text() const { return m_text; }

private:
    void cut();

    int m_limit;
    QStringDecoder m_decoder;
    QString m_text;
};

} // namespace velarix
