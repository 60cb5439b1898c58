#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace velarix {

// Deleter for a std::unique_ptr that holds a network reply: the reply may still be inside
// one of its own signals, so it goes with the event loop.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Time-outs of the translation service's requests.
inline constexpr std::chrono::milliseconds kTranslationRequestTimeout{180'000};
inline constexpr std::chrono::milliseconds kModelListTimeout{30'000};

// The most of an answer that is read. An answer can only bring back what its request asks
// for: a translation is a multiple of its input (a letter of Latin script may come back as
// a character of another script, three bytes in UTF-8 or six as a JSON escape, and a
// translation may run longer than its source), wrapped in the provider's envelope (ids,
// usage, a model's reasoning). So the bound is a small base for the envelope and for error
// pages, plus a generous multiple of every byte the request sends. An answer larger than
// that is no answer to the request and is not read to its end.
inline constexpr qint64 kReplyBaseBytes = qint64(1) * 1024 * 1024;
inline constexpr qint64 kReplyBytesPerRequestByte = 16;
// A model list does not follow from its request: the largest catalogues are a few megabytes.
inline constexpr qint64 kModelListReplyBytes = qint64(16) * 1024 * 1024;

// One HTTP request. Headers named in `secretHeaders` carry a key or token: the request is
// refused unless it goes to https or to plain http on this computer (see isSafeForSecrets), and
// a redirect to another origin is followed without them.
struct HttpRequest final {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QByteArray> secretHeaders;
    QByteArray body;
    // The longest the whole exchange may take, redirects included.
    std::chrono::milliseconds timeout = kTranslationRequestTimeout;
    // Who answers, as the user knows it ("Gemini", "DeepL"): named when an answer is refused.
    QString engine;
    // The most bytes of an answer's body that are read; 0 gives replyByteLimit()'s bound.
    qint64 maxReplyBytes = 0;
    // The request carries the user's text or says who the user is (an install id, a device
    // fingerprint): a redirect to another origin is not followed (NetworkError::redirectRefused),
    // so neither goes to a host the user did not choose, nor does its answer come back.
    bool keepsToItsOrigin = false;

    HttpRequest &header(const QByteArray &name, const QByteArray &value);
    // A header carrying a key or token.
    HttpRequest &secretHeader(const QByteArray &name, const QByteArray &value);
};

// A reply that arrived (any status).
struct HttpResponse final {
    // False when the answer did not come over HTTP (no status to check).
    bool isHttp = true;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QUrl url; // where the answer came from, after redirects

    // The value of a header (case-insensitive name); empty when absent.
    QByteArray header(const QByteArray &name) const;
};

// The one HTTP helper of the service: sends through a QNetworkAccessManager of the calling
// thread and awaits the reply with QCoro. A transport failure or an exceeded time-out throws
// NetworkError; a reply with any status is returned (see validateHTTP). An error reply that
// repeats a key the request carried comes back with the key replaced by "[redacted]".
// A body is read while it arrives and only up to replyByteLimit(): an answer that announces
// or sends more is aborted and fails with NetworkError::Kind::replyTooLarge.
class HttpClient final {
public:
    static QCoro::Task<HttpResponse> send(HttpRequest request);

    // Whether a key may go to `url`: true for https; for plain http, true when the host is a
    // loopback address (127.0.0.0/8, ::1), or is the name "localhost" and `resolved`, the
    // addresses it resolves to, is not empty and holds loopback addresses only.
    static bool isSafeForSecrets(const QUrl &url, const QList<QHostAddress> &resolved = {});
    // isSafeForSecrets before the name is looked up: also true for plain http to "localhost",
    // which send() resolves itself and reaches only at a loopback address it resolved to.
    static bool mayBeSafeForSecrets(const QUrl &url);
    // Looks up a host name for send(). Empty: the system's resolver (the hosts file, DNS).
    // Tests set one to stand in for a hosts file that points a name elsewhere.
    using HostLookup = std::function<QList<QHostAddress>(const QString &host)>;
    static void setHostLookup(HostLookup lookup);
    // Same scheme, host and port.
    static bool isSameOrigin(const QUrl &a, const QUrl &b);

    // Caps every time-out (tests use a short one so that a stalled server fails quickly);
    // std::nullopt removes the cap.
    static void setTimeoutCap(std::optional<std::chrono::milliseconds> cap);
    static std::chrono::milliseconds effectiveTimeout(std::chrono::milliseconds requested);

    // The bound on the answer's body of this request: its maxReplyBytes, else
    // kReplyBaseBytes plus kReplyBytesPerRequestByte for each byte it sends.
    static qint64 replyByteLimit(const HttpRequest &request);

    // Redirects followed per request at most.
    static constexpr int kMaxRedirects = 10;

    static QNetworkAccessManager &networkManager();

    // Opens a connection to the URL's host (TLS included for https) on the calling thread's
    // manager, so that a request sent soon after finds it ready. Sends nothing, and keeps
    // nothing once the connection is open (or could not be opened).
    static void preconnect(const QUrl &url);
};

} // namespace velarix
