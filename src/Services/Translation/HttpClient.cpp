#include "Services/Translation/HttpClient.h"

#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationLog.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace velarix {

Q_LOGGING_CATEGORY(lcTranslation, "app.quorbel.velarix.translation")

namespace {

std::atomic<qint64> g_timeoutCapMs{-1};

// Shorter secrets are not looked for in replies (they would match ordinary words).
constexpr qsizetype kMinimumRedactedLength = 8;
const QByteArray kRedacted = "[redacted]";

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// How much of an answer the transport holds for us at most before it waits for us to read:
// the body is taken in pieces of about this size while it arrives.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// The body of one answer, read while it arrives and no further than `limit`.
struct BoundedBody final {
    explicit BoundedBody(qint64 limit)
        : limit(limit)
    {
    }

    const qint64 limit;
    QByteArray bytes;
    bool tooLarge = false;

    // Takes what has arrived; past the bound (or a Content-Length above it) the reply is
    // aborted and nothing more is kept.
    void take(QNetworkReply *reply)
    {
        if (tooLarge)
            return;
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (bytes.size() + available > limit) {
            refuse(reply);
            return;
        }
        bytes.append(reply->read(available));
    }

    void checkAnnouncedLength(QNetworkReply *reply)
    {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > limit)
            refuse(reply);
    }

    void refuse(QNetworkReply *reply)
    {
        tooLarge = true;
        bytes = QByteArray();
        reply->abort();
    }
};

QString engineName(const HttpRequest &request)
{
    return request.engine.isEmpty() ? request.url.host() : request.engine;
}

// The secrets a request carries: each secret header's value and its last word (the key of
// "Bearer <key>" or "DeepL-Auth-Key <key>").
QList<QByteArray> secretValues(const HttpRequest &request)
{
    QList<QByteArray> values;
    for (const auto &[name, value] : request.headers) {
        if (!request.secretHeaders.contains(name))
            continue;
        const QByteArray trimmed = value.trimmed();
        const QByteArray lastWord = trimmed.mid(trimmed.lastIndexOf(' ') + 1);
        for (const QByteArray &secret : {trimmed, lastWord}) {
            if (secret.size() >= kMinimumRedactedLength && !values.contains(secret))
                values.append(secret);
        }
    }
    // Longest first, so that a whole header value goes before the key inside it.
    std::sort(values.begin(), values.end(), [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
    return values;
}

} // namespace

HttpRequest &HttpRequest::header(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

HttpRequest &HttpRequest::secretHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    secretHeaders.append(name);
    return *this;
}

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpClient::isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

bool HttpClient::isSafeForSecrets(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void HttpClient::setTimeoutCap(std::optional<std::chrono::milliseconds> cap)
{
    g_timeoutCapMs.store(cap ? cap->count() : -1);
}

std::chrono::milliseconds HttpClient::effectiveTimeout(std::chrono::milliseconds requested)
{
    const qint64 cap = g_timeoutCapMs.load();
    if (cap >= 0 && cap < requested.count())
        return std::chrono::milliseconds(cap);
    return requested;
}

qint64 HttpClient::replyByteLimit(const HttpRequest &request)
{
    if (request.maxReplyBytes > 0)
        return request.maxReplyBytes;
    return kReplyBaseBytes + kReplyBytesPerRequestByte * qint64(request.body.size());
}

void HttpClient::preconnect(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return;
    // What QNetworkAccessManager::connectToHost() does, but with the warm-up's reply in our
    // hands: the manager keeps the replies it makes itself until it goes, and ours lives as
    // long as Velarix. The reply finishes once the connection is open (or has failed).
    QUrl target;
    target.setHost(url.host());
    QNetworkRequest request;
    if (url.scheme() == QLatin1String("https")) {
        target.setScheme(QStringLiteral("preconnect-https"));
        target.setPort(url.port(443));
        // Requests may speak HTTP/2 (allowed by default): offer it here too, so that the
        // request can take this connection whichever protocol the host picks.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
        request.setSslConfiguration(ssl);
    } else if (url.scheme() == QLatin1String("http")) {
        target.setScheme(QStringLiteral("preconnect-http"));
        target.setPort(url.port(80));
    } else {
        return;
    }
    request.setUrl(target);
    QNetworkReply *reply = networkManager().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

QNetworkAccessManager &HttpClient::networkManager()
{
    // QNetworkAccessManager belongs to one thread: one per thread that sends.
    thread_local QNetworkAccessManager *manager = nullptr;
    if (!manager) {
        manager = new QNetworkAccessManager;
        QCoreApplication *app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread())
            manager->setParent(app);
    }
    return *manager;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + effectiveTimeout(request.timeout);

    QUrl url = request.url;
    QByteArray method = request.method.toUpper();
    QByteArray body = request.body;
    bool sendSecrets = !request.secretHeaders.isEmpty();
    const qint64 replyLimit = replyByteLimit(request);

    for (int redirects = 0;; ++redirects) {
        if (sendSecrets && !isSafeForSecrets(url)) {
            qCWarning(lcTranslation) << "refusing to send a key to an address that is neither https nor loopback:"
                                     << url.scheme() << url.host();
            throw NetworkError(NetworkError::Kind::insecureAddress);
        }

        QNetworkRequest networkRequest(url);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto &[name, value] : request.headers) {
            if (!sendSecrets && request.secretHeaders.contains(name))
                continue;
            networkRequest.setRawHeader(name, value);
        }

        QNetworkAccessManager &manager = networkManager();
        std::unique_ptr<QNetworkReply, DeleteLater> reply(
            body.isEmpty() && method == "GET" ? manager.get(networkRequest)
                                              : manager.sendCustomRequest(networkRequest, method, body));

        // The body is taken while it arrives, so that the transport never holds more than its
        // read buffer, and an answer past the bound is cut off as soon as it shows. The
        // transport takes the read buffer's size only from a request that is under way, and a
        // request with a body gets under way on the next turn of the event loop: the size is
        // given again then (a size given before is lost, and the transport reads without end
        // whenever the event loop is busy).
        QNetworkReply *const raw = reply.get();
        raw->setReadBufferSize(kReadBufferBytes);
        QMetaObject::invokeMethod(
            raw, [raw] { raw->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
        const auto bounded = std::make_shared<BoundedBody>(replyLimit);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw,
                         [raw, bounded] { bounded->checkAnnouncedLength(raw); });
        QObject::connect(raw, &QIODevice::readyRead, raw, [raw, bounded] { bounded->take(raw); });

        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const bool finished = remaining.count() > 0 && co_await qCoro(reply.get()).waitForFinished(remaining);
        if (!bounded->tooLarge && finished)
            bounded->take(raw); // what came with the end of the answer
        if (bounded->tooLarge) {
            qCWarning(lcTranslation) << "answer larger than" << replyLimit << "bytes; not read further";
            throw NetworkError::replyTooLarge(engineName(request));
        }
        if (!finished) {
            reply->abort();
            throw NetworkError(NetworkError::Kind::timedOut, int(QNetworkReply::TimeoutError));
        }

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        if (!statusAttribute.isValid() || NetworkError::isTransportFailure(error)) {
            if (error == QNetworkReply::NoError && !statusAttribute.isValid()) {
                // Answered without HTTP (no status to check).
                HttpResponse response;
                response.isHttp = false;
                response.body = std::move(bounded->bytes);
                response.url = url;
                co_return response;
            }
            // errorString() names the address (and so a key in a query): log the code only.
            qCInfo(lcTranslation) << "request failed with transport error" << int(error);
            throw NetworkError(NetworkError::kindOf(error), int(error));
        }

        HttpResponse response;
        response.status = statusAttribute.toInt();
        response.body = std::move(bounded->bytes);
        // A server that echoes the request in an error (a proxy's error page, say) must not put
        // the key into an error text.
        if (sendSecrets && (response.status < 200 || response.status > 299)) {
            for (const QByteArray &secret : secretValues(request))
                response.body.replace(secret, kRedacted);
        }
        response.url = url;
        for (const auto &pair : reply->rawHeaderPairs())
            response.headers.append(pair);

        const QByteArray location = response.header("Location");
        if (!isRedirectStatus(response.status) || location.isEmpty())
            co_return response;

        const QUrl target = url.resolved(QUrl::fromEncoded(location));
        const QString scheme = target.scheme().toLower();
        if (redirects >= kMaxRedirects || !target.isValid()
            || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            || (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                && scheme != QLatin1String("https"))) {
            qCWarning(lcTranslation) << "redirect not followed, status" << response.status;
            throw NetworkError(NetworkError::Kind::redirectRefused);
        }
        if (!isSameOrigin(url, target))
            sendSecrets = false; // a key never follows a redirect to another origin
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
        }
        url = target;
    }
}

} // namespace velarix
