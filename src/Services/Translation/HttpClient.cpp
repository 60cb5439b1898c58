#include "Services/Translation/HttpClient.h"

#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationLog.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <coroutine>
#include <memory>
#include <mutex>

namespace velarix {

Q_LOGGING_CATEGORY(lcTranslation, "app.quorbel.velarix.translation")

namespace {

std::atomic<qint64> g_timeoutCapMs{-1};

std::mutex g_hostLookupMutex;
HttpClient::HostLookup g_hostLookup;

HttpClient::HostLookup hostLookup()
{
    const std::lock_guard lock(g_hostLookupMutex);
    return g_hostLookup;
}

bool isLocalhostName(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

bool isPlainHttp(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

// The system resolver's answer for a host name, awaited without blocking the thread. Name it
// before awaiting it; the coroutine resumes from the event loop, never inside the lookup.
class SystemHostLookup final {
public:
    SystemHostLookup(QString host, std::chrono::milliseconds timeout)
        : m_host(std::move(host))
        , m_timeout(std::max(timeout, std::chrono::milliseconds(0)))
    {
    }
    ~SystemHostLookup()
    {
        if (m_id >= 0 && !m_done)
            QHostInfo::abortHostLookup(m_id);
    }
    SystemHostLookup(const SystemHostLookup &) = delete;
    SystemHostLookup &operator=(const SystemHostLookup &) = delete;

    struct Awaiter {
        SystemHostLookup &lookup;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { lookup.begin(handle); }
        QList<QHostAddress> await_resume() const { return lookup.m_addresses; }
    };
    Awaiter operator co_await() noexcept { return Awaiter{*this}; }
    bool timedOut() const { return m_timedOut; }

private:
    void begin(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { finish({}, true); });
        m_timer.start(m_timeout);
        m_id = QHostInfo::lookupHost(m_host, &m_context, [this](const QHostInfo &info) {
            finish(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>(), false);
        });
    }
    void finish(QList<QHostAddress> addresses, bool timedOut)
    {
        if (m_done)
            return;
        m_done = true;
        m_timer.stop();
        if (timedOut && m_id >= 0)
            QHostInfo::abortHostLookup(m_id);
        m_addresses = std::move(addresses);
        m_timedOut = timedOut;
        QMetaObject::invokeMethod(
            &m_context, [this] { std::exchange(m_handle, {}).resume(); }, Qt::QueuedConnection);
    }

    QString m_host;
    std::chrono::milliseconds m_timeout;
    QObject m_context;
    QTimer m_timer;
    std::coroutine_handle<> m_handle;
    int m_id = -1;
    bool m_done = false;
    bool m_timedOut = false;
    QList<QHostAddress> m_addresses;
};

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

bool HttpClient::isSafeForSecrets(const QUrl &url, const QList<QHostAddress> &resolved)
{
    if (!mayBeSafeForSecrets(url))
        return false;
    if (!isPlainHttp(url) || !QHostAddress(url.host()).isNull())
        return true; // https, or a loopback address as such
    // "localhost" is a name like any other: the hosts file may point it anywhere.
    return !resolved.isEmpty()
        && std::all_of(resolved.cbegin(), resolved.cend(), [](const QHostAddress &address) { return address.isLoopback(); });
}

bool HttpClient::mayBeSafeForSecrets(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    const QHostAddress address(host);
    if (!address.isNull())
        return address.isLoopback();
    return isLocalhostName(host);
}

void HttpClient::setHostLookup(HostLookup lookup)
{
    const std::lock_guard lock(g_hostLookupMutex);
    g_hostLookup = std::move(lookup);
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

namespace {

// QNetworkAccessManager belongs to one thread: one per thread that sends. A worker thread's
// goes when the thread ends.
thread_local std::unique_ptr<QNetworkAccessManager> t_manager;

// The main thread's goes while the application object is being destroyed, before it stops
// delivering events: the manager's HTTP thread is stopped and joined while its events can still
// be delivered. Left to the end of the process (or to the application object's children), that
// thread would go on dispatching while the application object goes away under it.
void dropMainThreadManager()
{
    t_manager.reset();
}

} // namespace

QNetworkAccessManager &HttpClient::networkManager()
{
    if (!t_manager) {
        t_manager = std::make_unique<QNetworkAccessManager>();
        QCoreApplication *app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread())
            qAddPostRoutine(dropMainThreadManager);
    }
    return *t_manager;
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
        if (sendSecrets && !mayBeSafeForSecrets(url)) {
            qCWarning(lcTranslation) << "refusing to send a key to an address that is neither https nor loopback:"
                                     << url.scheme() << url.host();
            throw NetworkError(NetworkError::Kind::insecureAddress);
        }
        // A key over plain http to a host name goes only where that name resolves, and only
        // when every address it has is this computer's: the connection is made to the address
        // found here, so no later lookup can send it elsewhere.
        QUrl connectTo = url;
        QByteArray hostHeader;
        if (sendSecrets && isPlainHttp(url) && QHostAddress(url.host()).isNull()) {
            QList<QHostAddress> addresses;
            if (const HostLookup lookup = hostLookup()) {
                addresses = lookup(url.host());
            } else {
                SystemHostLookup systemLookup(
                    url.host(), std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
                addresses = co_await systemLookup;
                if (systemLookup.timedOut())
                    throw NetworkError(NetworkError::Kind::timedOut, int(QNetworkReply::TimeoutError));
            }
            if (!isSafeForSecrets(url, addresses)) {
                qCWarning(lcTranslation) << "refusing to send a key over http to" << url.host()
                                         << "- it does not resolve to this computer alone";
                throw NetworkError(NetworkError::Kind::insecureAddress);
            }
            // Local servers mostly listen on 127.0.0.1 alone: its address goes first.
            const auto v4 = std::find_if(addresses.cbegin(), addresses.cend(), [](const QHostAddress &address) {
                return address.protocol() == QAbstractSocket::IPv4Protocol;
            });
            connectTo.setHost((v4 != addresses.cend() ? *v4 : addresses.first()).toString());
            hostHeader = url.host(QUrl::FullyEncoded).toUtf8();
            if (url.port() != -1)
                hostHeader += ':' + QByteArray::number(url.port());
        }

        QNetworkRequest networkRequest(connectTo);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!hostHeader.isEmpty())
            networkRequest.setRawHeader("Host", hostHeader);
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
        if (!isSameOrigin(url, target)) {
            if (request.keepsToItsOrigin) {
                qCWarning(lcTranslation) << "redirect to another origin not followed, status" << response.status;
                throw NetworkError(NetworkError::Kind::redirectRefused);
            }
            sendSecrets = false; // a key never follows a redirect to another origin
        }
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
        }
        url = target;
    }
}

} // namespace velarix
