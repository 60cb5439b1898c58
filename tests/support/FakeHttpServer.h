#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <optional>

class QSslCertificate;
class QSslKey;
class QTcpServer;
class QTcpSocket;

namespace velarix::test {

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;                              // "GET", "POST", ...
    QString path;                                   // decoded path, without the query
    QString query;                                  // the raw query, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;   // in arrival order, names as sent
    QByteArray body;

    // The value of a header (case-insensitive name); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QUrlQuery queryItems() const { return QUrlQuery(query); }
};

// What the fake server does with a request.
struct FakeResponse {
    enum class Action {
        Respond, // send status, headers and body
        // Close the connection without answering. QNetworkAccessManager sends a request once
        // more when its connection closes before any byte of the answer came, so a dropped
        // request usually shows up twice in the log (answer the second one as you like with
        // routeSequence()).
        Drop,
        Stall,   // keep the connection open and never answer
    };

    Action action = Action::Respond;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait this long before answering (or dropping).
    std::chrono::milliseconds delay{0};
    // When set, the answer is held back: the server hands `hold` the function that sends it
    // (after `delay`), for the test to call when it likes (nothing happens once the
    // connection is gone).
    std::function<void(std::function<void()> answer)> hold;

    // A streamed body, for large downloads: called with the offset of the next chunk, gives
    // the next chunk, or an empty array at the end. With `streamSize` >= 0 that size is sent
    // as Content-Length, otherwise the connection is closed after the last chunk.
    std::function<QByteArray(qint64 offset)> stream;
    qint64 streamSize = -1;
    // Close the connection after this many body bytes (a transfer cut off midway); -1: never.
    qint64 dropAfterBytes = -1;
    // Stop sending after this many body bytes and keep the connection open; -1: never.
    qint64 stallAfterBytes = -1;
    // When set, the body goes out one byte per interval (a server that trickles, never quite
    // silent).
    std::chrono::milliseconds trickleInterval{0};

    static FakeResponse json(int status, const QByteArray &body);
    static FakeResponse text(int status, const QByteArray &body);
    static FakeResponse redirect(int status, const QString &location);
    static FakeResponse drop();
    static FakeResponse stall();
    // The file's bytes, read in chunks while sending (Content-Length = file size).
    static FakeResponse file(const QString &path);
    // `size` bytes produced by `chunk` (offset → bytes).
    static FakeResponse generated(qint64 size, std::function<QByteArray(qint64 offset)> chunk);

    FakeResponse &withHeader(const QByteArray &name, const QByteArray &value);
    FakeResponse &withDelay(std::chrono::milliseconds d);
};

// An HTTP/1.1 server on 127.0.0.1 and a free port, for tests. Requests are matched first by
// the handler (when it answers), then by the scripted routes (method + path); anything else
// gets 404. Every request is logged. Bodies are read by Content-Length; connections are kept
// alive unless the client or a response closes them.
class FakeHttpServer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::optional<FakeResponse>(const RecordedRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    // An HTTPS server with this certificate and key (see TestCertificate.h for one the
    // client trusts); baseUrl() is then "https://127.0.0.1:<port>".
    FakeHttpServer(const QSslCertificate &certificate, const QSslKey &key, QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or https) without a trailing slash.
    QUrl baseUrl() const;
    // The base address followed by `pathAndQuery` (which begins with "/").
    QString url(const QString &pathAndQuery) const;

    // Answers every request to method + path with `response`.
    void route(const QByteArray &method, const QString &path, FakeResponse response);
    // Answers successive requests with the responses in turn; the last one repeats.
    void routeSequence(const QByteArray &method, const QString &path, QList<FakeResponse> responses);
    void clearRoutes();
    // A handler for dynamic answers; returning std::nullopt falls through to the routes.
    void setHandler(Handler handler);
    // Told, for each answer, how long the server took from the first byte of the request
    // reaching it to the last byte of the answer leaving it (its whole share of an exchange).
    void setAnswerObserver(std::function<void(std::chrono::nanoseconds)> observer);

    QList<RecordedRequest> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    int requestCount(const QByteArray &method, const QString &path) const;
    RecordedRequest lastRequest() const;
    void clearRequests() { m_requests.clear(); }
    // Connections accepted so far (to see keep-alive at work).
    int connectionCount() const { return m_connectionCount; }

Q_SIGNALS:
    void requestReceived(const velarix::test::RecordedRequest &request);

private:
    struct Connection;
    struct Route {
        QList<FakeResponse> responses;
        int served = 0;
    };

    void listen();
    void onNewConnection();
    void onReadyRead(Connection *connection);
    void processBuffer(Connection *connection);
    FakeResponse responseFor(const RecordedRequest &request);
    void startResponse(Connection *connection, const FakeResponse &response, bool keepAlive);
    void pump(Connection *connection);
    void finishResponse(Connection *connection);
    void closeConnection(Connection *connection);

    QTcpServer *m_server = nullptr;
    QString m_scheme = QStringLiteral("http");
    QHash<QString, Route> m_routes;
    Handler m_handler;
    std::function<void(std::chrono::nanoseconds)> m_answerObserver;
    QList<RecordedRequest> m_requests;
    int m_connectionCount = 0;
};

} // namespace velarix::test
