/*
 * Builds the two exception types a request can end with: NetworkError for a failed transport and
 * JsonParseError for a body that cannot be parsed. Each fixes an English text in m_what for logs
 * when it is made. errorDescription instead uses the same English text, from englishText, as the
 * key it looks up in the interface language at the moment it is called. kindOf and
 * isTransportFailure turn QNetworkReply's codes into these kinds and into a usable-or-not verdict.
 */
#include "Services/Translation/NetworkError.h"

#include "Models/Localization.h"

namespace velarix {

// Only Kind::other puts its number into the log text; every other kind logs its English sentence
// alone. For example, Kind::other with code 99 logs "A network error occurred (code 99)."
NetworkError::NetworkError(Kind kind, int code)
    : m_kind(kind)
    , m_code(code)
{
    QString text = englishText(kind);
    if (kind == Kind::other)
        text = text.replace(QStringLiteral("%d"), QString::number(code));
    m_what = text.toUtf8();
}

// The engine name fills %@ through formatLocalized with the C locale, so the log text stays
// English. The code recorded is OperationCanceledError, the one an aborted reply reports.
NetworkError NetworkError::replyTooLarge(const QString &engine)
{
    NetworkError error(Kind::replyTooLarge, int(QNetworkReply::OperationCanceledError));
    error.m_engine = engine;
    error.m_what = formatLocalized(englishText(Kind::replyTooLarge), {engine}, QLocale::c()).toUtf8();
    return error;
}

// Four connection failures and three proxy failures all become cannotConnect. Any code not listed
// here becomes other and keeps its number for the text; that includes every content, protocol and
// server error.
NetworkError::Kind NetworkError::kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return Kind::timedOut;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Kind::cannotConnect;
    case QNetworkReply::HostNotFoundError:
        return Kind::hostNotFound;
    case QNetworkReply::RemoteHostClosedError:
        return Kind::connectionLost;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::secureConnectionFailed;
    case QNetworkReply::OperationCanceledError:
        return Kind::cancelled;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return Kind::redirectRefused;
    default:
        return Kind::other;
    }
}

bool NetworkError::isTransportFailure(QNetworkReply::NetworkError error)
{
    // QNetworkReply numbers connection errors from 1 to 99 and proxy errors from 101 to 199, so
    // 1..199 covers both. NoError (0), content errors (201 up), protocol errors (301 up) and
    // server errors (401 up) fall outside. ProtocolFailure and ProtocolUnknownError are added by
    // name.
    const int code = int(error);
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolFailure
        || error == QNetworkReply::ProtocolUnknownError;
}

QString NetworkError::englishText(Kind kind)
{
    switch (kind) {
    case Kind::timedOut:
        return QStringLiteral("The request timed out.");
    case Kind::cannotConnect:
        return QStringLiteral("Could not connect to the server.");
    case Kind::hostNotFound:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case Kind::connectionLost:
        return QStringLiteral("The network connection was lost.");
    case Kind::secureConnectionFailed:
        return QStringLiteral("A secure connection to the server could not be made.");
    case Kind::cancelled:
        return QStringLiteral("The request was cancelled.");
    case Kind::insecureAddress:
        return QStringLiteral("Keys are sent only over HTTPS or to this computer. Check the API address.");
    case Kind::redirectRefused:
        return QStringLiteral("The server redirected the request to an address that is not followed.");
    case Kind::replyTooLarge:
        return QStringLiteral("The answer from %@ was far too large and was not read.");
    case Kind::other:
        return QStringLiteral("A network error occurred (code %d).");
    }
    // Reached only for a value outside the enum, since every listed kind returns above.
    return {};
}

QString NetworkError::errorDescription() const
{
    // The English text is the lookup key. The two kinds with placeholders go through
    // localizedFormatFromDefaults, so the number or engine is put into the translated string
    // rather than the English one.
    const QString english = englishText(m_kind);
    if (m_kind == Kind::other)
        return localizedFormatFromDefaults(english, {m_code});
    if (m_kind == Kind::replyTooLarge)
        return localizedFormatFromDefaults(english, {m_engine});
    return localizedText(interfaceLanguageFromDefaults(), english);
}

JsonParseError::JsonParseError(QString parserMessage)
    : m_parserMessage(std::move(parserMessage))
{
    // The parser's message appears only in this log text; errorDescription leaves it out.
    m_what = (englishText() + QStringLiteral(" (") + m_parserMessage + QLatin1Char(')')).toUtf8();
}

QString JsonParseError::englishText()
{
    return QStringLiteral("The data couldn't be read because it isn't in the correct format.");
}

QString JsonParseError::errorDescription() const
{
    return localizedText(interfaceLanguageFromDefaults(), englishText());
}

} // namespace velarix
