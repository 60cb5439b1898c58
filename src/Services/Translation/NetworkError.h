#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <exception>

namespace velarix {

// A failure of the transport: no answer, a cut connection, a time-out, a refused address.
// Its texts never contain the address, so a key carried in an address cannot leak into an
// alert or a log line.
class NetworkError final : public std::exception {
public:
    enum class Kind {
        timedOut,
        cannotConnect,
        hostNotFound,
        connectionLost,
        secureConnectionFailed,
        cancelled,
        // A key or token was about to go to an address other than https or loopback http.
        insecureAddress,
        // A redirect that is not followed (https to http, too many, unknown scheme).
        redirectRefused,
        // An answer larger than any real one: aborted, not read to its end.
        replyTooLarge,
        other,
    };

    // `code` is the transport's own error number (QNetworkReply::NetworkError), kept for logs.
    explicit NetworkError(Kind kind, int code = 0);
    // replyTooLarge, naming who sent the answer ("Gemini", "DeepL").
    static NetworkError replyTooLarge(const QString &engine);

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    // The engine named in the text (replyTooLarge); empty otherwise.
    const QString &engine() const { return m_engine; }

    // The user text in the interface language stored under "vx.appLanguage".
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

    static QString englishText(Kind kind);

    // The kind of a failure that QNetworkReply reports.
    static Kind kindOf(QNetworkReply::NetworkError error);
    // Errors of the connection itself (or a proxy, or a garbled answer): whatever arrived is
    // not a whole answer, even when a status line came first. Errors of the HTTP layer (a 400
    // is reported as an "invalid operation", a 404 as "content not found") leave the reply usable.
    static bool isTransportFailure(QNetworkReply::NetworkError error);

private:
    Kind m_kind;
    int m_code;
    QString m_engine;
    QByteArray m_what;
};

// A reply body that is not JSON. The parser's own explanation is kept for logs.
class JsonParseError final : public std::exception {
public:
    explicit JsonParseError(QString parserMessage);

    const QString &parserMessage() const { return m_parserMessage; }
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

    static QString englishText();

private:
    QString m_parserMessage;
    QByteArray m_what;
};

} // namespace velarix
