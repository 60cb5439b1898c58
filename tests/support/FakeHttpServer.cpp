/*
 * Serves scripted HTTP/1.1 answers on a local port, over plain TCP or TLS, for tests of a network
 * client. Each accepted socket gets a Connection that buffers its bytes. processBuffer() parses
 * one request at a time, records it and picks a FakeResponse from the handler or the routes; after
 * an optional hold or delay startResponse() writes the head. pump() then sends the body as the
 * socket drains, applying trickle, stall and drop limits, and finishResponse() closes or moves on
 * to the next buffered request, so requests on one connection are answered in order.
 */
#include "FakeHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace velarix::test {

namespace {

// Body bytes sent per write, and the queued bytes pump() allows in the socket before waiting for
// bytesWritten; a file stream also reads at most one chunk at a time.
constexpr qint64 kChunkSize = 64 * 1024;
constexpr qint64 kMaxPendingWrite = 256 * 1024;
// A buffer longer than this with no blank line ending the head gets its connection closed.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

// Codes not listed get the generic phrase "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Methods are upper-cased so "get" and "GET" share a route; paths match exactly, without their
// query.
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

// 1xx, 204 and 304 answers carry no body, so startResponse() sends none and announces no
// Content-Length.
bool statusHasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

// Names compare case-insensitively; the first matching entry wins, and a missing header gives an
// empty array.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

FakeResponse FakeResponse::json(int status, const QByteArray &body)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    return r;
}

FakeResponse FakeResponse::text(int status, const QByteArray &body)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.headers.append({QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")});
    return r;
}

FakeResponse FakeResponse::redirect(int status, const QString &location)
{
    FakeResponse r;
    r.status = status;
    r.headers.append({QByteArray("Location"), location.toUtf8()});
    return r;
}

FakeResponse FakeResponse::drop()
{
    FakeResponse r;
    r.action = Action::Drop;
    return r;
}

FakeResponse FakeResponse::stall()
{
    FakeResponse r;
    r.action = Action::Stall;
    return r;
}

// The opened file lives in a shared pointer owned by the stream function, so copies of the
// response share one file position. Each call seeks only when the asked offset differs from that
// position and returns at most one chunk. A failed seek returns empty, which pump() treats as the
// producer running dry. An unopenable file becomes a 404 text answer.
FakeResponse FakeResponse::file(const QString &path)
{
    auto device = std::make_shared<QFile>(path);
    FakeResponse r;
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/octet-stream")});
    if (!device->open(QIODevice::ReadOnly)) {
        r.status = 404;
        r.body = "no such file";
        return r;
    }
    r.streamSize = device->size();
    r.stream = [device](qint64 offset) -> QByteArray {
        if (device->pos() != offset && !device->seek(offset))
            return {};
        return device->read(kChunkSize);
    };
    return r;
}

// The chunk function gets the offset of the next body byte; pump() truncates longer chunks to what
// it wants, and an empty chunk ends the body.
FakeResponse FakeResponse::generated(qint64 size, std::function<QByteArray(qint64)> chunk)
{
    FakeResponse r;
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/octet-stream")});
    r.streamSize = size;
    r.stream = std::move(chunk);
    return r;
}

FakeResponse &FakeResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

FakeResponse &FakeResponse::withDelay(std::chrono::milliseconds d)
{
    delay = d;
    return *this;
}

// One accepted connection with its read buffer and the response being sent.
struct FakeHttpServer::Connection : QObject {
    explicit Connection(QTcpSocket *s, QObject *parent)
        : QObject(parent)
        , socket(s)
    {
        socket->setParent(this);
    }

    // Reparented to the connection, so deleting the connection deletes its socket too.
    QTcpSocket *socket;
    QByteArray buffer;
    QElapsedTimer requestClock; // from the first byte of the request being served
    bool busy = false;   // a request is being answered; later ones wait in the buffer
    bool closing = false;

    // The response in progress.
    FakeResponse response;
    bool keepAlive = true;
    qint64 bodyLength = 0;   // bytes the body has in total (-1: until the stream ends)
    qint64 sent = 0;         // body bytes written so far
    bool streamEnded = false;
    bool trickleWaiting = false; // a trickled byte went out; the next one waits for its time
};

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    listen();
}

FakeHttpServer::FakeHttpServer(const QSslCertificate &certificate, const QSslKey &key, QObject *parent)
    : QObject(parent)
    , m_scheme(QStringLiteral("https"))
{
    auto *server = new QSslServer(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    server->setSslConfiguration(tls);
    m_server = server;
    listen();
}

void FakeHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which port() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
    // A TLS connection is pending only once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer()
{
    m_server->close();
}

bool FakeHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(port()));
}

QString FakeHttpServer::url(const QString &pathAndQuery) const
{
    return baseUrl().toString() + pathAndQuery;
}

void FakeHttpServer::route(const QByteArray &method, const QString &path, FakeResponse response)
{
    // Replaces any earlier route for the same method and path and restarts its served count.
    m_routes.insert(routeKey(method, path), Route{{std::move(response)}, 0});
}

// Responses are served in order, and the last repeats once they run out.
void FakeHttpServer::routeSequence(const QByteArray &method, const QString &path, QList<FakeResponse> responses)
{
    Q_ASSERT(!responses.isEmpty());
    m_routes.insert(routeKey(method, path), Route{std::move(responses), 0});
}

void FakeHttpServer::clearRoutes()
{
    m_routes.clear();
}

void FakeHttpServer::setAnswerObserver(std::function<void(std::chrono::nanoseconds)> observer)
{
    m_answerObserver = std::move(observer);
}

void FakeHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

int FakeHttpServer::requestCount(const QByteArray &method, const QString &path) const
{
    int count = 0;
    for (const auto &request : m_requests) {
        // Recorded methods are stored upper-cased, so the asked method is upper-cased too; the
        // path excludes the query.
        if (request.method == method.toUpper() && request.path == path)
            ++count;
    }
    return count;
}

RecordedRequest FakeHttpServer::lastRequest() const
{
    return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last();
}

void FakeHttpServer::onNewConnection()
{
    // Drains every pending socket, since one signal may stand for several connections.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        auto *connection = new Connection(socket, this);
        connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::bytesWritten, connection, [this, connection] { pump(connection); });
        // A peer disconnect marks the connection closing so pending timers and pumps stop, and
        // deletes it later together with its socket.
        connect(socket, &QTcpSocket::disconnected, connection, [connection] {
            connection->closing = true;
            connection->deleteLater();
        });
        if (socket->bytesAvailable() > 0) // arrived with the TLS handshake
            onReadyRead(connection);
    }
}

void FakeHttpServer::onReadyRead(Connection *connection)
{
    // The clock starts only with the first byte of a fresh request; bytes arriving during a
    // response do not restart it.
    if (connection->buffer.isEmpty() && !connection->busy)
        connection->requestClock.start();
    connection->buffer.append(connection->socket->readAll());
    processBuffer(connection);
}

void FakeHttpServer::processBuffer(Connection *connection)
{
    if (connection->busy || connection->closing)
        return;
    // Nothing is parsed until the whole head, ended by a blank line, has arrived.
    const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (connection->buffer.size() > kMaxHeaderBytes)
            closeConnection(connection);
        return;
    }
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3) {
        closeConnection(connection);
        return;
    }

    RecordedRequest request;
    request.method = requestLine.at(0).toUpper();
    const QByteArray target = requestLine.at(1);
    const QByteArray version = requestLine.at(2);
    const qsizetype q = target.indexOf('?');
    // The path is percent-decoded; the query is kept as sent.
    request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    qint64 contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines with no name before a colon are skipped; when Content-Length repeats, the last
        // value wins.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headerEnd + 4;
    // The head stays buffered while the body is incomplete and is parsed again on the next read.
    // Example: the head ends at 100, so bodyStart is 104, and Content-Length 10 needs 114 bytes
    // buffered.
    if (connection->buffer.size() - bodyStart < contentLength)
        return; // wait for the rest of the body
    request.body = connection->buffer.mid(bodyStart, contentLength);
    connection->buffer.remove(0, bodyStart + contentLength);

    const QByteArray connectionHeader = request.header("Connection").toLower();
    // HTTP/1.0 closes unless it asks for keep-alive; later versions stay open unless they ask to
    // close.
    const bool keepAlive = version == "HTTP/1.0" ? connectionHeader == "keep-alive" : connectionHeader != "close";

    // The request is recorded and announced before the answer is chosen, so it counts even when
    // the answer is dropped or stalled.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
    const FakeResponse response = responseFor(request);

    // Until finishResponse() no further request is parsed on this connection.
    connection->busy = true;
    // A hold hands the test a release function; the copy has its hold cleared so it is not held
    // again, and the QPointer makes a release after the connection is gone do nothing. Any delay
    // counts from the release.
    if (response.hold) {
        FakeResponse held = response;
        held.hold = nullptr;
        response.hold([this, alive = QPointer<Connection>(connection), held, keepAlive] {
            if (!alive)
                return;
            if (held.delay.count() > 0)
                QTimer::singleShot(held.delay, alive.data(), [this, connection = alive.data(), held, keepAlive] {
                    startResponse(connection, held, keepAlive);
                });
            else
                startResponse(alive.data(), held, keepAlive);
        });
    } else if (response.delay.count() > 0) {
        // The timer is parented to the connection, so it is dropped along with it.
        QTimer::singleShot(response.delay, connection, [this, connection, response, keepAlive] {
            startResponse(connection, response, keepAlive);
        });
    } else {
        startResponse(connection, response, keepAlive);
    }
}

FakeResponse FakeHttpServer::responseFor(const RecordedRequest &request)
{
    // A handler's answer wins; no value falls back to the routes, and an unrouted request gets a
    // 404 naming its method and path.
    if (m_handler) {
        if (std::optional<FakeResponse> answer = m_handler(request))
            return *answer;
    }
    auto it = m_routes.find(routeKey(request.method, request.path));
    if (it == m_routes.end())
        return FakeResponse::text(404, "no route for " + request.method + ' ' + request.path.toUtf8());
    Route &route = it.value();
    // With three responses, served counts 0, 1, 2, 3, 4 pick indexes 0, 1, 2, 2, 2.
    const int index = std::min<int>(route.served, int(route.responses.size()) - 1);
    ++route.served;
    return route.responses.at(index);
}

void FakeHttpServer::startResponse(Connection *connection, const FakeResponse &response, bool keepAlive)
{
    // A held or delayed answer may start after the connection began closing.
    if (connection->closing)
        return;
    switch (response.action) {
    case FakeResponse::Action::Drop:
        closeConnection(connection);
        return;
    case FakeResponse::Action::Stall:
        return; // stays busy: nothing more is answered on this connection
    case FakeResponse::Action::Respond:
        break;
    }

    connection->response = response;
    connection->sent = 0;
    connection->streamEnded = false;
    connection->trickleWaiting = false;
    const bool noBody = statusHasNoBody(response.status);
    // A negative streamSize marks an unknown length; the body then runs until the stream returns
    // empty.
    if (response.stream)
        connection->bodyLength = noBody ? 0 : response.streamSize;
    else
        connection->bodyLength = noBody ? 0 : response.body.size();
    // A body of unknown length ends when the connection closes.
    connection->keepAlive = keepAlive && connection->bodyLength >= 0;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (connection->bodyLength >= 0 && !statusHasNoBody(response.status))
        head += "Content-Length: " + QByteArray::number(connection->bodyLength) + "\r\n";
    head += connection->keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    connection->socket->write(head);
    pump(connection);
}

void FakeHttpServer::pump(Connection *connection)
{
    if (!connection->busy || connection->closing || connection->response.action != FakeResponse::Action::Respond)
        return;
    const FakeResponse &response = connection->response;
    QTcpSocket *socket = connection->socket;
    // Writes while fewer than kMaxPendingWrite bytes are queued; bytesWritten calls pump() again
    // as they drain.
    while (socket->bytesToWrite() < kMaxPendingWrite) {
        const bool finished = connection->bodyLength >= 0 ? connection->sent >= connection->bodyLength
                                                          : connection->streamEnded;
        if (finished) {
            // With an observer the timing waits until every byte has left the socket, so it covers
            // the whole answer.
            if (m_answerObserver && socket->bytesToWrite() > 0)
                return; // timed: told again once the rest has left
            if (m_answerObserver && connection->requestClock.isValid())
                m_answerObserver(std::chrono::nanoseconds(connection->requestClock.nsecsElapsed()));
            connection->requestClock.invalidate();
            finishResponse(connection);
            return;
        }
        // Drop and stall limits cut the body at an exact byte count, and room is clamped below so
        // no chunk crosses them.
        if (response.dropAfterBytes >= 0 && connection->sent >= response.dropAfterBytes) {
            closeConnection(connection);
            return;
        }
        if (response.stallAfterBytes >= 0 && connection->sent >= response.stallAfterBytes)
            return; // keep the connection, send nothing more

        qint64 room = kChunkSize;
        // Trickling sends one byte and arms a timer; later passes return until it fires, so a 10
        // ms interval sends a 100-byte body over about a second.
        if (response.trickleInterval.count() > 0) {
            if (connection->trickleWaiting)
                return;
            room = 1;
            connection->trickleWaiting = true;
            QTimer::singleShot(response.trickleInterval, connection, [this, connection] {
                connection->trickleWaiting = false;
                pump(connection);
            });
        }
        if (connection->bodyLength >= 0)
            room = std::min(room, connection->bodyLength - connection->sent);
        if (response.dropAfterBytes >= 0)
            room = std::min(room, response.dropAfterBytes - connection->sent);
        if (response.stallAfterBytes >= 0)
            room = std::min(room, response.stallAfterBytes - connection->sent);

        QByteArray chunk;
        if (response.stream) {
            chunk = response.stream(connection->sent);
            if (chunk.isEmpty()) {
                if (connection->bodyLength >= 0) {
                    // The producer ran dry before the announced length: cut the transfer.
                    closeConnection(connection);
                    return;
                }
                // The next pass sees streamEnded and finishes the response.
                connection->streamEnded = true;
                continue;
            }
            chunk.truncate(room);
        } else {
            // mid() stops at the end of the body, so the last chunk may be short.
            chunk = response.body.mid(connection->sent, room);
        }
        socket->write(chunk);
        connection->sent += chunk.size();
    }
}

void FakeHttpServer::finishResponse(Connection *connection)
{
    connection->busy = false;
    // Resetting the response also releases its stream function and anything that function holds.
    connection->response = FakeResponse{};
    // A kept-alive connection parses its next buffered request from the event loop, not inside the
    // current pump() call.
    if (!connection->keepAlive) {
        closeConnection(connection);
        return;
    }
    // Answer a request that arrived while this one was being served.
    QTimer::singleShot(0, connection, [this, connection] { processBuffer(connection); });
}

// Repeat calls do nothing once closing is set. When the socket is already unconnected after
// disconnectFromHost, the connection is deleted here; otherwise the disconnected handler deletes
// it once the written bytes are gone.
void FakeHttpServer::closeConnection(Connection *connection)
{
    if (connection->closing)
        return;
    // A graceful close: bytes already written still reach the client.
    connection->closing = true;
    connection->socket->disconnectFromHost();
    if (connection->socket->state() == QAbstractSocket::UnconnectedState)
        connection->deleteLater();
}

} // namespace velarix::test
