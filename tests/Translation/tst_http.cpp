/*
 * Checks the translation HTTP client against in-process fake servers. It covers status validation
 * and error-body trimming, request and reply round trips, connection reuse and preconnect,
 * time-outs, and how transport failures map to network error kinds. It also covers where secret
 * headers may travel (HTTPS, loopback, a resolved localhost), how redirects are followed or
 * refused, how reply size bounds are kept, and how long network managers live. A raw-socket peer
 * running on its own thread measures how much of an answer the client takes while its event loop
 * is held. The client's static timeout cap and host lookup are shared by all tests, so init and
 * cleanup reset them around each one; main runs either the test suite or, given a flag, a child
 * run that this suite launches.
 */
#include "support/FakeHttpServer.h"
#include "support/AwaitTask.h"
#include "support/TestCertificate.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/ValidateHTTP.h"
#include "support/StateWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

// The most the kernel may hold of one loopback connection: the sender's and the receiver's
// socket buffers at their largest.
qint64 kernelSocketBufferBytes()
{
    // Sums the third field of each file, the largest buffer the kernel may grow to; for example
    // "4096 131072 6291456" adds 6291456. Any unreadable file or odd format gives -1, which the
    // caller rejects as not positive.
    qint64 total = 0;
    for (const char *path : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // simplified() folds the tabs and the trailing newline into single spaces, so a
        // well-formed file splits into exactly three fields.
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() != 3)
            return -1;
        total += fields.last().toLongLong();
    }
    return total;
}

// A peer that answers one request with a long body sent without a length, from a thread of
// its own and through a plain socket, so that it goes on sending while the client's event
// loop is held, and counts what the kernel took from it. It tells when it has sent all, when
// the connection closed, and when the client has stopped taking bytes: no send has gone
// through for `kHeldBack` (a client starved by a loaded machine may look held back then too,
// which only lets a test pass; it never makes one fail).
class StreamingPeer final {
public:
    // sending is the starting state and is set again whenever a send goes through; heldBack comes
    // after kHeldBackMs without room; sentAll once every answer byte was taken; closed when the
    // accept or a socket call fails or the client goes away.
    enum class State { sending, heldBack, sentAll, closed };
    static constexpr int kHeldBackMs = 1000;

    // The listener binds the loopback address with port zero, so the kernel picks a free port,
    // which getsockname then reads back. If any step fails, the constructor returns with m_port
    // still 0 and no thread, and url() then carries port 0, which the test rejects.
    explicit StreamingPeer(qint64 answerBytes)
        : m_answerBytes(answerBytes)
    {
        // SOCK_CLOEXEC keeps the listening socket out of any process this test binary starts, such
        // as the child run of managersGoWithTheirThreads.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0 || ::pipe(m_wake) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread starts only after every setup step succeeded, so the destructor joins only
        // when there is a thread to stop.
        m_thread = std::thread([this] { serve(); });
    }
    // One byte written to the wake pipe makes any await in the peer thread return false, so serve
    // or stream unwinds wherever it is blocked; only then are the descriptors closed, because the
    // thread may still be polling them.
    ~StreamingPeer()
    {
        if (m_thread.joinable()) {
            const char byte = 0;
            (void)!::write(m_wake[1], &byte, 1);
            m_thread.join();
        }
        for (int fd : {m_listener, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }

    // The path is never checked by the peer, which answers whatever request arrives first.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1/translate").arg(m_port)); }
    bool requestArrived() const { return m_requestArrived.load(); }
    // Counts body bytes only; the response head is tracked apart in stream, so a comparison with a
    // byte bound is not skewed by the head.
    qint64 sent() const { return m_sent.load(); }

    // Blocks the calling thread (its event loop does not run) until the state is one of `states`.
    State waitFor(std::initializer_list<State> states)
    {
        // The predicate is checked before the first wait, so a state already reached returns at
        // once; setState changes the state under the same mutex, so no change is missed between
        // the check and the wait.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return std::find(states.begin(), states.end(), m_state) != states.end(); });
        return m_state;
    }

private:
    // The notification is sent after the lock is released, so a woken waiter does not block at
    // once on a mutex still held.
    void setState(State state)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_state = state;
        }
        m_changed.notify_all();
    }

    // Waits for `events` on `fd`; false when woken to stop (or after `timeoutMs`, with `timedOut`).
    bool await(int fd, short events, int timeoutMs = -1, bool *timedOut = nullptr)
    {
        // The second entry is the read end of the wake pipe, which the destructor writes to in
        // order to stop the thread.
        pollfd fds[2] = {{fd, events, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (timedOut)
            *timedOut = ready == 0;
        // A wake signal wins even when `fd` is ready at the same moment; a poll error also returns
        // false, with `timedOut` left false.
        return ready > 0 && !(fds[1].revents & POLLIN);
    }

    // Only one connection is accepted. If the peer is stopped before a client connects, it returns
    // without touching the state.
    void serve()
    {
        if (!await(m_listener, POLLIN))
            return;
        // The accepted socket is non-blocking, so a full send buffer shows as EAGAIN instead of
        // blocking the thread, which is how stream tells that the client stopped taking bytes.
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return setState(State::closed);
        stream(fd);
        ::close(fd);
    }

    void stream(int fd)
    {
        // The request: its head, then as many bytes as it announces.
        QByteArray request;
        char buffer[64 * 1024];
        qsizetype headEnd = -1;
        qint64 bodyLength = 0;
        // Reads until the blank line is found and the buffer holds the head, the four bytes of
        // CRLF CRLF and the announced body; with the head ending at index 100 and Content-Length
        // 2, that is 106 bytes.
        while (headEnd < 0 || request.size() < headEnd + 4 + bodyLength) {
            if (!await(fd, POLLIN))
                return;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return setState(State::closed);
            request.append(buffer, got);
            // The head is parsed once, on the first read that holds the blank line. The header
            // name is matched in any case, and its value starts after the 15 characters of
            // "content-length:"; trimmed() drops the carriage return that splitting on '\n' leaves
            // behind.
            if (headEnd < 0 && (headEnd = request.indexOf("\r\n\r\n")) >= 0) {
                for (const QByteArray &line : request.left(headEnd).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        bodyLength = line.mid(15).trimmed().toLongLong();
                }
            }
        }
        // Set before any answer byte is sent; the test pumps its event loop until this is true and
        // only then holds it.
        m_requestArrived = true;

        // No Content-Length and Connection: close, so the client learns the body's end only when
        // the socket closes and can apply only its streamed bound, not reject by an announced
        // size.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
        const QByteArray filler(64 * 1024, 'a');
        // Head bytes still to send; while any are left, sends come from the head and are not added
        // to m_sent.
        qint64 headLeft = head.size();
        while (m_sent.load() < m_answerBytes) {
            const char *data = headLeft > 0 ? head.constData() + (head.size() - headLeft) : filler.constData();
            // A body send is at most 64 KiB and never passes the answer's size: an answer of 100
            // KiB goes as 64 KiB, then 36 KiB, give or take partial sends.
            const qint64 size = headLeft > 0 ? headLeft : std::min<qint64>(filler.size(), m_answerBytes - m_sent.load());
            // MSG_NOSIGNAL turns a write to a connection the client has closed into an EPIPE error
            // instead of a SIGPIPE that would end the whole test process.
            const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (written > 0) {
                if (headLeft > 0)
                    headLeft -= written;
                else
                    m_sent += written;
                // After a held-back spell, the first send that goes through moves the state back
                // to sending; the state is set only when it changes, so waiters are not woken on
                // every send.
                if (m_state != State::sending)
                    setState(State::sending);
                continue;
            }
            // EAGAIN, EWOULDBLOCK and a zero-byte send fall through to waiting for room; any other
            // error, such as the client closing after it cut the answer off, means closed.
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return setState(State::closed);
            bool timedOut = false;
            if (await(fd, POLLOUT, kHeldBackMs, &timedOut))
                continue;
            // Not timed out and not ready means the wake pipe fired, or poll failed: stop without
            // a new state.
            if (!timedOut)
                return;
            // A whole kHeldBackMs passed with no room in the socket, so the client counts as held
            // back; the peer then waits for room with no limit, or for the wake signal.
            setState(State::heldBack);
            if (!await(fd, POLLOUT))
                return;
        }
        // Reached only if the client took every answer byte; a client that keeps to its bound
        // closes first, and that ends in closed.
        setState(State::sentAll);
    }

    const qint64 m_answerBytes;
    int m_listener = -1;
    // Read and write ends of the pipe the destructor uses to stop the peer thread.
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    std::atomic<bool> m_requestArrived{false};
    // Written by the peer thread and read by the test thread while the peer runs, hence atomic.
    std::atomic<qint64> m_sent{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex for the test thread's waitFor; setState is the only writer and runs on
    // the peer thread.
    State m_state = State::sending;
    std::thread m_thread;
};

} // namespace

class HttpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void validateHTTPStatusEdges_data();
    void validateHTTPStatusEdges();
    void validateHTTPBodyIsCutByUserPerceivedCharacters_data();
    void validateHTTPBodyIsCutByUserPerceivedCharacters();
    void validateHTTPPassesANonHttpAnswer();

    void sendsMethodHeadersAndBodyAndReadsTheReply();
    void keepsTheConnectionAliveAcrossRequests();
    void preconnectOpensTheConnectionTheRequestUses();
    void stalledServerFailsWithTheTimeOut();
    void slowAnswersWithinTheTimeOutArrive_data();
    void slowAnswersWithinTheTimeOutArrive();
    void transportFailuresBecomeNetworkErrors_data();
    void transportFailuresBecomeNetworkErrors();
    void keysGoOnlyToHttpsOrLoopback_data();
    void keysGoOnlyToHttpsOrLoopback();
    void localhostCarriesAKeyOnlyWhereItResolves_data();
    void localhostCarriesAKeyOnlyWhereItResolves();
    void localhostIsLookedUpByTheSystem();
    void sameOriginRedirectKeepsTheKey();
    void crossOriginRedirectDropsTheKey();
    void requestsThatKeepToTheirOriginRefuseOtherOrigins_data();
    void requestsThatKeepToTheirOriginRefuseOtherOrigins();
    void httpsNeverRedirectsToPlainHttp_data();
    void httpsNeverRedirectsToPlainHttp();
    void postRedirectsFollowTheirMethodRules_data();
    void postRedirectsFollowTheirMethodRules();
    void streamsALargeBodyFromAFile();
    void answersAreReadUpToTheirBound_data();
    void answersAreReadUpToTheirBound();
    void aHeldEventLoopHoldsTheAnswerBack();
    void preconnectLeavesNothingBehind();
    void networkErrorTextsNeverNameTheAddress();
    void managersGoWithTheirThreads();

private:
    // Rebuilt by init for each test and dropped by cleanup, so a language set in the stores by one
    // test does not reach the next.
    std::optional<TestStores> m_stores;
};

void HttpTest::init()
{
    m_stores.emplace();
    // The cap is static client state; clearing it here means a test does not start with a cap left
    // by an earlier one.
    HttpClient::setTimeoutCap(std::nullopt);
}

void HttpTest::cleanup()
{
    HttpClient::setTimeoutCap(std::nullopt);
    // An empty function removes the host lookup a test installed, so later tests resolve names
    // through the system again.
    HttpClient::setHostLookup({});
    m_stores.reset();
}

// Rows on both sides of each edge of the 2xx range: 199 and 300 fail, 200 and 299 pass, and so do
// statuses inside it.
void HttpTest::validateHTTPStatusEdges_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fails");
    QTest::newRow("199") << 199 << true;
    QTest::newRow("200") << 200 << false;
    QTest::newRow("204") << 204 << false;
    QTest::newRow("299") << 299 << false;
    QTest::newRow("300") << 300 << true;
    QTest::newRow("401") << 401 << true;
    QTest::newRow("500") << 500 << true;
}

void HttpTest::validateHTTPStatusEdges()
{
    QFETCH(int, status);
    QFETCH(bool, fails);
    HttpResponse response;
    response.status = status;
    response.body = "{\"error\":\"x\"}";
    try {
        // When `fails` is true and nothing is thrown, the QVERIFY below it fails the row. When an
        // error is thrown, it must carry the kind, the status, the body and a description made of
        // both.
        validateHTTP(response);
        QVERIFY(!fails);
    } catch (const TranslationError &error) {
        QVERIFY(fails);
        QCOMPARE(error.kind(), TranslationError::Kind::http);
        QCOMPARE(error.status(), qint64(status));
        QCOMPARE(error.body(), QStringLiteral("{\"error\":\"x\"}"));
        QCOMPARE(error.errorDescription(), QStringLiteral("API error %1: {\"error\":\"x\"}").arg(status));
    }
}

// Each row pairs a body with what the error should keep of it: 400 user-perceived characters stay
// whole, and a longer body keeps its first 400, followed by an ellipsis (U+2026).
void HttpTest::validateHTTPBodyIsCutByUserPerceivedCharacters_data()
{
    // A family emoji is one user-perceived character made of seven code points.
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    // The flag also counts as one user-perceived character, although it has more than one code
    // point.
    const QString flag = QString::fromUtf8("🇩🇪");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("400 ascii stays whole") << QString(400, QLatin1Char('a')).toUtf8() << QString(400, QLatin1Char('a'));
    QTest::newRow("401 ascii is cut") << QString(401, QLatin1Char('a')).toUtf8()
                                      << QString(400, QLatin1Char('a')) + QChar(0x2026);
    // 399 letters and one family make 400 characters, though many more UTF-16 units, so nothing is
    // cut.
    QString emoji400 = QString(399, QLatin1Char('b')) + family;
    QTest::newRow("400 with a closing emoji stays whole") << emoji400.toUtf8() << emoji400;
    // 399 families, the flag and "z" make 401 characters; the cut keeps the first 400, ending with
    // the flag, and drops the "z".
    QString emoji401 = family.repeated(399) + flag + QStringLiteral("z");
    QTest::newRow("401 with emoji is cut after the flag")
        << emoji401.toUtf8() << family.repeated(399) + flag + QChar(0x2026);
    // Bytes that do not decode as UTF-8 leave no body text at all, as the row's name says.
    QTest::newRow("not UTF-8 counts as empty") << QByteArray("\xff\xfe\x80 broken", 10) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void HttpTest::validateHTTPBodyIsCutByUserPerceivedCharacters()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    HttpResponse response;
    response.status = 502;
    response.body = body;
    // The lambda turns the thrown error into a value so its fields can be compared after the try
    // block; 502 always fails, so an empty result means validateHTTP did not throw.
    const auto outcome = [&]() -> std::optional<TranslationError> {
        try {
            validateHTTP(response);
        } catch (const TranslationError &error) {
            return error;
        }
        return std::nullopt;
    }();
    QVERIFY(outcome.has_value());
    QCOMPARE(outcome->body(), expected);
    // The ": " and the body appear only when the kept text is not empty; an empty or undecodable
    // body gives just "API error 502".
    QCOMPARE(outcome->errorDescription(),
             expected.isEmpty() ? QStringLiteral("API error 502") : QStringLiteral("API error 502: ") + expected);
}

// A response with isHttp false passes even with status 0, while the same status on an HTTP
// response is outside 2xx and throws.
void HttpTest::validateHTTPPassesANonHttpAnswer()
{
    HttpResponse response;
    response.isHttp = false;
    response.status = 0;
    validateHTTP(response); // no status to test: must not throw
    response.isHttp = true;
    QVERIFY_THROWS_EXCEPTION(TranslationError, validateHTTP(response));
}

// A round trip through the fake server: the method, the query, an ordinary and a secret header,
// and a UTF-8 body must all arrive, and the status, body and headers of the reply must come back
// in the outcome.
void HttpTest::sendsMethodHeadersAndBodyAndReadsTheReply()
{
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/v1/echo"),
                 FakeResponse::json(201, "{\"ok\":true}").withHeader("X-Reply", "yes"));

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.url(QStringLiteral("/v1/echo?limit=5")));
    // header and secretHeader both return the request, so calls chain; both headers reach the
    // server, as the checks below show.
    request.header("Content-Type", "application/json").secretHeader("Authorization", "Bearer k-1");
    request.body = "{\"text\":\"Grüße\"}";
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 201);
    QCOMPARE(outcome.value->body, QByteArray("{\"ok\":true}"));
    // Set as "X-Reply" and read as "x-reply", so the reply's header lookup must ignore case; the
    // recorded request's lookup below is used the same way.
    QCOMPARE(outcome.value->header("x-reply"), QByteArray("yes"));

    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest seen = server.lastRequest();
    QCOMPARE(seen.method, QByteArray("POST"));
    // The recorded path leaves out the query, which is read through queryItems instead.
    QCOMPARE(seen.path, QStringLiteral("/v1/echo"));
    QCOMPARE(seen.queryItems().queryItemValue(QStringLiteral("limit")), QStringLiteral("5"));
    QCOMPARE(seen.header("authorization"), QByteArray("Bearer k-1"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(seen.body, QByteArray("{\"text\":\"Grüße\"}"));
}

void HttpTest::keepsTheConnectionAliveAcrossRequests()
{
    FakeHttpServer server;
    // routeSequence answers in order and, once the list is used up, repeats its last answer, which
    // is why four requests get "gone" twice.
    server.routeSequence("GET", QStringLiteral("/n"),
                         {FakeResponse::text(200, "one"), FakeResponse::text(200, "two"), FakeResponse::text(404, "gone")});
    QStringList bodies;
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        HttpRequest request;
        request.url = QUrl(server.url(QStringLiteral("/n")));
        const auto outcome = awaitTask(HttpClient::send(request));
        // A 404 still yields a value: send reports transport failures as errors but leaves status
        // checks to validateHTTP.
        QVERIFY(outcome.value);
        bodies << QString::fromUtf8(outcome.value->body);
        statuses << outcome.value->status;
    }
    QCOMPARE(bodies, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("gone"),
                                  QStringLiteral("gone")}));
    QCOMPARE(statuses, (QList<int>{200, 200, 404, 404}));
    // Four requests over a single connection, including those after a 404, show the client keeps
    // the connection alive.
    QCOMPARE(server.connectionCount(), 1);
}

void HttpTest::preconnectOpensTheConnectionTheRequestUses()
{
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/v1/chat/completions"), FakeResponse::text(200, "ok"));
    // Points the provider's endpoint at the fake server through the environment, so
    // preconnectTranslation connects there; the settings use their own stores, not m_stores.
    qputenv("VELARIX_ENDPOINT_OPENAI", server.baseUrl().toString().toUtf8());
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setProvider(AIProvider::chatGPT);

    // The current provider's host is connected to before any request ...
    preconnectTranslation(settings);
    // Preconnect works asynchronously, so the check polls until the connection shows up; no
    // request may have been sent by then.
    QTRY_COMPARE(server.connectionCount(), 1);
    QCOMPARE(server.requestCount("POST", QStringLiteral("/v1/chat/completions")), 0);

    // ... and the request goes over that connection.
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.url(QStringLiteral("/v1/chat/completions")));
    request.body = "{}";
    const auto outcome = awaitTask(HttpClient::send(request));
    // Unset before the checks below, so that a failing check, which returns at once, does not
    // leave the variable set for later tests.
    qunsetenv("VELARIX_ENDPOINT_OPENAI");
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    // Still one connection after the request, so the request used the one preconnect opened.
    QCOMPARE(server.connectionCount(), 1);
}

void HttpTest::stalledServerFailsWithTheTimeOut()
{
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/slow"), FakeResponse::stall());
    // A 300 ms cap lowers the default translation time-out but leaves a shorter one such as 100 ms
    // as it is.
    HttpClient::setTimeoutCap(300ms);
    QCOMPARE(HttpClient::effectiveTimeout(kTranslationRequestTimeout), 300ms);
    QCOMPARE(HttpClient::effectiveTimeout(100ms), 100ms);

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.url(QStringLiteral("/slow")));
    request.body = "x";
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitTask(HttpClient::send(request));
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::timedOut);
    // At least 250 ms allows for timer slack around the 300 ms cap; under 5000 ms shows the cap,
    // not the longer default, ended the request.
    QVERIFY2(elapsed.elapsed() >= 250 && elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(error->errorDescription(), QStringLiteral("The request timed out."));
}

void HttpTest::slowAnswersWithinTheTimeOutArrive_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("arrives");
    // A non-negative delay delays the whole answer; -1 selects the trickling body built in the
    // test instead.
    QTest::newRow("well within") << 50 << 1000 << true;
    QTest::newRow("past the time-out") << 600 << 200 << false;
    // The time-out covers the whole exchange, not only the wait for the first byte.
    QTest::newRow("body trickling past the time-out") << -1 << 300 << false;
}

void HttpTest::slowAnswersWithinTheTimeOutArrive()
{
    QFETCH(int, delayMs);
    QFETCH(int, timeoutMs);
    QFETCH(bool, arrives);
    FakeHttpServer server;
    if (delayMs >= 0) {
        server.route("GET", QStringLiteral("/late"),
                     FakeResponse::text(200, "late").withDelay(std::chrono::milliseconds(delayMs)));
    } else {
        // 1000 bytes in chunks of ten; the stall comes after 500, so the head and half the body
        // arrive well before the deadline and the request must still time out.
        FakeResponse trickle = FakeResponse::generated(1000, [](qint64) { return QByteArray(10, 't'); });
        trickle.stallAfterBytes = 500; // half the body, then nothing more
        server.route("GET", QStringLiteral("/late"), trickle);
    }
    HttpRequest request;
    request.url = QUrl(server.url(QStringLiteral("/late")));
    // The request's own time-out, in place of the default.
    request.timeout = std::chrono::milliseconds(timeoutMs);
    const auto outcome = awaitTask(HttpClient::send(request));
    QCOMPARE(bool(outcome.value), arrives);
    if (arrives) {
        QCOMPARE(outcome.value->body, QByteArray("late"));
    } else {
        QVERIFY(outcome.errorAs<NetworkError>());
        QCOMPARE(outcome.errorAs<NetworkError>()->kind(), NetworkError::Kind::timedOut);
    }
}

void HttpTest::transportFailuresBecomeNetworkErrors_data()
{
    // The scenario picks the failure: 0 drops the connection, 1 cuts it after part of the body, 2
    // uses a port where nothing listens any more.
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("expectedKind");
    QTest::newRow("dropped without an answer") << 0 << int(NetworkError::Kind::connectionLost);
    QTest::newRow("cut off midway through the body") << 1 << int(NetworkError::Kind::connectionLost);
    QTest::newRow("nobody listening") << 2 << int(NetworkError::Kind::cannotConnect);
}

void HttpTest::transportFailuresBecomeNetworkErrors()
{
    QFETCH(int, scenario);
    QFETCH(int, expectedKind);
    FakeHttpServer server;
    QUrl url(server.url(QStringLiteral("/x")));
    if (scenario == 0) {
        server.route("GET", QStringLiteral("/x"), FakeResponse::drop());
    } else if (scenario == 1) {
        // An answer of 100000 bytes in 4096-byte chunks, dropped after 5000 bytes, so the
        // connection ends well short of the body's size.
        FakeResponse cut = FakeResponse::generated(100000, [](qint64) { return QByteArray(4096, 'q'); });
        cut.dropAfterBytes = 5000;
        server.route("GET", QStringLiteral("/x"), cut);
    } else {
        FakeHttpServer closed;
        // The URL is kept, while the server that owned the port is gone by the time the request is
        // sent.
        url = QUrl(closed.url(QStringLiteral("/x")));
        // `closed` stops listening when it goes out of scope below.
    }
    HttpRequest request;
    request.url = url;
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(int(error->kind()), expectedKind);
}

// Over plain HTTP, only literal loopback addresses count: all of 127/8 and ::1. A host name, even
// "localhost", does not count until it has been looked up. Other schemes do not count even on
// loopback.
void HttpTest::keysGoOnlyToHttpsOrLoopback_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("safe");
    QTest::newRow("https") << QStringLiteral("https://api.example.com/v1") << true;
    QTest::newRow("http loopback v4") << QStringLiteral("http://127.0.0.1:8080/v1") << true;
    QTest::newRow("http loopback 127.x") << QStringLiteral("http://127.1.2.3/v1") << true;
    QTest::newRow("http loopback v6") << QStringLiteral("http://[::1]:9/v1") << true;
    // A name is trusted only once it is looked up (see the test below).
    QTest::newRow("http localhost resolving to nothing") << QStringLiteral("http://localhost:9/v1") << false;
    QTest::newRow("http remote") << QStringLiteral("http://api.example.com/v1") << false;
    QTest::newRow("http private lan") << QStringLiteral("http://192.168.1.5/v1") << false;
    QTest::newRow("http localhost lookalike") << QStringLiteral("http://localhost.example.com/v1") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/v1") << false;
}

void HttpTest::keysGoOnlyToHttpsOrLoopback()
{
    QFETCH(QString, url);
    QFETCH(bool, safe);
    // The one-argument check judges the URL alone, with no lookup.
    QCOMPARE(HttpClient::isSafeForSecrets(QUrl(url)), safe);
    if (safe)
        return;
    // For the unsafe rows, every name resolves to nothing, so no row can turn safe through the
    // system's resolver; cleanup removes the lookup afterwards.
    HttpClient::setHostLookup([](const QString &) { return QList<QHostAddress>(); });
    // A request carrying a key to such an address is refused before anything is sent.
    HttpRequest request;
    request.url = QUrl(url);
    request.secretHeader("Authorization", "Bearer sk-secret");
    const auto outcome = awaitTask(HttpClient::send(request));
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::insecureAddress);
}

void HttpTest::localhostCarriesAKeyOnlyWhereItResolves_data()
{
    // What the hosts file (or the resolver) says "localhost" is.
    QTest::addColumn<QStringList>("addresses");
    // Whether a request carrying a key may go to "localhost" when it resolves to `addresses`: only
    // when every address is loopback, whatever their order; an empty list is refused.
    QTest::addColumn<bool>("reaches");
    QTest::newRow("this computer") << QStringList{QStringLiteral("127.0.0.1")} << true;
    QTest::newRow("this computer, v6 first") << QStringList{QStringLiteral("::1"), QStringLiteral("127.0.0.1")} << true;
    QTest::newRow("another machine") << QStringList{QStringLiteral("192.0.2.10")} << false;
    QTest::newRow("this computer and another") << QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("192.0.2.10")}
                                               << false;
    QTest::newRow("another machine first") << QStringList{QStringLiteral("192.0.2.10"), QStringLiteral("127.0.0.1")}
                                           << false;
    QTest::newRow("a LAN address over v6") << QStringList{QStringLiteral("fe80::1")} << false;
    QTest::newRow("no address") << QStringList() << false;
}

void HttpTest::localhostCarriesAKeyOnlyWhereItResolves()
{
    QFETCH(QStringList, addresses);
    QFETCH(bool, reaches);
    QList<QHostAddress> resolved;
    for (const QString &address : addresses)
        resolved.append(QHostAddress(address));
    FakeHttpServer server; // 127.0.0.1, where the system's "localhost" also leads
    server.route("GET", QStringLiteral("/v1/models"), FakeResponse::json(200, "{}"));
    QStringList looked;
    HttpClient::setHostLookup([&](const QString &host) {
        looked.append(host);
        return resolved;
    });
    // Written in mixed case; the lookup must be asked for "localhost" in lower case, and exactly
    // once per send.
    const QUrl url(QStringLiteral("http://LocalHost:%1/v1/models").arg(server.port()));
    // The two-argument check decides from the addresses given, the same list the installed lookup
    // returns.
    QCOMPARE(HttpClient::isSafeForSecrets(url, resolved), reaches);

    HttpRequest request;
    request.url = url;
    request.secretHeader("Authorization", "Bearer sk-local-only");
    const auto outcome = awaitTask(HttpClient::send(request));
    QCOMPARE(looked, QStringList{QStringLiteral("localhost")});
    if (!reaches) {
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), NetworkError::Kind::insecureAddress);
        // Refused before the connection, so the fake saw no request at all.
        QCOMPARE(server.requestCount(), 0);
        return;
    }
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    // The outcome carries the URL as the user gave it, not the address it was sent to.
    QCOMPARE(outcome.value->url, url);
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer sk-local-only"));
    // Sent to the address that was looked up, under the name the user gave.
    QCOMPARE(server.lastRequest().header("Host"), QByteArray("localhost:") + QByteArray::number(server.port()));
}

// Depends on the test machine's resolver leading "localhost" to this computer, where the fake
// listens.
void HttpTest::localhostIsLookedUpByTheSystem()
{
    // No stand-in: the system's resolver (the hosts file of a test machine points localhost at
    // this computer, over IPv4 and perhaps IPv6 as well), and the fake listens on 127.0.0.1.
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/v1/models"), FakeResponse::json(200, "{}"));
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://localhost:%1/v1/models").arg(server.port()));
    request.secretHeader("Authorization", "Bearer sk-local-only");
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer sk-local-only"));
}

void HttpTest::sameOriginRedirectKeepsTheKey()
{
    FakeHttpServer server;
    // 307 to a relative path on the same server: the same origin, so the secret header goes along,
    // as the checks on the request to /new show.
    server.route("GET", QStringLiteral("/old"), FakeResponse::redirect(307, QStringLiteral("/new")));
    server.route("GET", QStringLiteral("/new"), FakeResponse::json(200, "{}"));
    HttpRequest request;
    request.url = QUrl(server.url(QStringLiteral("/old")));
    request.secretHeader("x-api-key", "sk-same");
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    QCOMPARE(server.requestCount("GET", QStringLiteral("/new")), 1);
    QCOMPARE(server.lastRequest().header("x-api-key"), QByteArray("sk-same"));
}

// Two servers on different ports: different origins, so secret headers must be dropped when the
// redirect crosses between them.
void HttpTest::crossOriginRedirectDropsTheKey()
{
    FakeHttpServer first;
    FakeHttpServer other; // another port: another origin
    other.route("POST", QStringLiteral("/landing"), FakeResponse::json(200, "{\"ok\":1}"));
    first.route("POST", QStringLiteral("/v1/messages"),
                FakeResponse::redirect(308, other.url(QStringLiteral("/landing"))));

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(first.url(QStringLiteral("/v1/messages")));
    request.header("Content-Type", "application/json");
    request.secretHeader("x-api-key", "sk-must-not-travel");
    request.secretHeader("Authorization", "Bearer sk-must-not-travel");
    request.body = "{\"a\":1}";
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    // The first server still got the key; only the hop to the other origin loses it.
    QCOMPARE(first.lastRequest().header("x-api-key"), QByteArray("sk-must-not-travel"));
    QCOMPARE(other.requestCount(), 1);
    const RecordedRequest landed = other.lastRequest();
    QCOMPARE(landed.method, QByteArray("POST")); // 308 keeps the method and the body
    QCOMPARE(landed.body, QByteArray("{\"a\":1}"));
    QVERIFY(!landed.hasHeader("x-api-key"));
    QVERIFY(!landed.hasHeader("Authorization"));
    // Ordinary headers follow the redirect; only the secret ones are removed.
    QCOMPARE(landed.header("Content-Type"), QByteArray("application/json"));
}

void HttpTest::requestsThatKeepToTheirOriginRefuseOtherOrigins_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("otherOrigin");
    // Each of the five redirect statuses, once toward another origin and once toward the same one.
    for (int status : {301, 302, 303, 307, 308}) {
        QTest::addRow("%d to another origin", status) << status << true;
        QTest::addRow("%d on the same origin", status) << status << false;
    }
}

void HttpTest::requestsThatKeepToTheirOriginRefuseOtherOrigins()
{
    QFETCH(int, status);
    QFETCH(bool, otherOrigin);
    FakeHttpServer first;
    FakeHttpServer other; // another port: another origin
    for (FakeHttpServer *server : {&first, &other}) {
        // The handler matches on the path alone, so /landing answers whether a 301, 302 or 303
        // turned the POST into a GET. Other paths are left to the routes set below.
        server->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
            if (request.path == QLatin1String("/landing"))
                return FakeResponse::json(200, "{\"translation\":\"not from the provider\"}");
            return std::nullopt;
        });
    }
    // The relative target resolves against the first server's URL, so the redirect stays on its
    // origin.
    const QString target = otherOrigin ? other.url(QStringLiteral("/landing")) : QStringLiteral("/landing");
    first.route("POST", QStringLiteral("/v1/translate"), FakeResponse::redirect(status, target));

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(first.url(QStringLiteral("/v1/translate")));
    request.header("X-Install-Id", "0f8e2c1a-5b7d-4e3f-9a6c-2d1b0e9f8a7c");
    request.secretHeader("Authorization", "Bearer sk-stays-home");
    request.body = "{\"text\":\"the user's own words\"}";
    // With this set, only redirects within the request's origin may be followed.
    request.keepsToItsOrigin = true;
    const auto outcome = awaitTask(HttpClient::send(request));
    // Two requests on the first server mean the same-origin redirect was followed to /landing; one
    // means the request stopped at the redirect.
    QCOMPARE(first.requestCount(), otherOrigin ? 1 : 2);
    if (otherOrigin) {
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), NetworkError::Kind::redirectRefused);
        QCOMPARE(error->errorDescription(),
                 QStringLiteral("The server redirected the request to an address that is not followed."));
        // The other server never heard from the client, so neither the key nor the body left the
        // origin.
        QCOMPARE(other.requestCount(), 0);
        return;
    }
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    QCOMPARE(first.lastRequest().header("Authorization"), QByteArray("Bearer sk-stays-home"));
}

void HttpTest::httpsNeverRedirectsToPlainHttp_data()
{
    // An empty key leaves the request without a secret header, to show the refusal does not depend
    // on a key.
    QTest::addColumn<QByteArray>("key"); // empty: a request without a key
    QTest::newRow("with a key") << QByteArray("sk-must-not-travel");
    QTest::newRow("without a key") << QByteArray();
}

void HttpTest::httpsNeverRedirectsToPlainHttp()
{
    QFETCH(QByteArray, key);
    // Building the certificate needs the openssl command-line tool; without it the test fails with
    // the message below, not silently.
    const std::optional<TestCertificate> tls = makeTestCertificate();
    QVERIFY2(tls, "no certificate for the HTTPS fake (scripts/deps.sh installs the openssl tool)");
    // Kept for the whole test, since both requests below must pass the TLS handshake with the
    // fake.
    const TrustedCertificate trusted(tls->certificate);
    FakeHttpServer secure(tls->certificate, tls->key);
    // The plain server is on loopback, where a key is allowed over HTTP, so a refusal can come
    // only from leaving HTTPS for HTTP.
    FakeHttpServer plain; // on this machine, so a key could even go there
    plain.route("GET", QStringLiteral("/v1/models"), FakeResponse::json(200, "{}"));
    secure.route("GET", QStringLiteral("/v1/models"), FakeResponse::redirect(302, plain.url(QStringLiteral("/v1/models"))));
    secure.route("GET", QStringLiteral("/v1/direct"), FakeResponse::json(200, "{\"tls\":1}"));

    HttpRequest request;
    if (!key.isEmpty())
        request.secretHeader("Authorization", "Bearer " + key);
    // The client trusts the fake: a direct answer arrives over TLS.
    request.url = QUrl(secure.url(QStringLiteral("/v1/direct")));
    // The direct request proves TLS works, so the refusal further down cannot be a handshake
    // failure.
    const auto direct = awaitTask(HttpClient::send(request));
    QVERIFY(direct.value);
    QCOMPARE(direct.value->body, QByteArray("{\"tls\":1}"));

    request.url = QUrl(secure.url(QStringLiteral("/v1/models")));
    const auto outcome = awaitTask(HttpClient::send(request));
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::redirectRefused);
    // One request on the HTTPS route and none on the plain server: the redirect was seen and not
    // followed.
    QCOMPARE(secure.requestCount("GET", QStringLiteral("/v1/models")), 1);
    QCOMPARE(plain.requestCount(), 0);
}

void HttpTest::postRedirectsFollowTheirMethodRules_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    // 301, 302 and 303 turn a POST into a GET with no body; 307 keeps the method and the body.
    QTest::newRow("301 turns into GET") << 301 << QByteArray("GET") << QByteArray();
    QTest::newRow("302 turns into GET") << 302 << QByteArray("GET") << QByteArray();
    QTest::newRow("303 turns into GET") << 303 << QByteArray("GET") << QByteArray();
    QTest::newRow("307 keeps POST") << 307 << QByteArray("POST") << QByteArray("payload");
}

void HttpTest::postRedirectsFollowTheirMethodRules()
{
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/a"), FakeResponse::redirect(status, QStringLiteral("/b")));
    // /b answers with the method it received, so the reply's body shows which method the client
    // used after the redirect.
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.path == QLatin1String("/b"))
            return FakeResponse::text(200, request.method);
        return std::nullopt;
    });
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.url(QStringLiteral("/a")));
    request.body = "payload";
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->body, method);
    // The last request is the one to /b, so its body shows whether the payload went along.
    QCOMPARE(server.lastRequest().body, body);
}

void HttpTest::streamsALargeBodyFromAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.gguf"));
    QByteArray content;
    // 3 MiB plus 17 bytes, so the size is not a round multiple of any usual chunk size and the
    // last piece is a short one.
    content.reserve(3 * 1024 * 1024 + 17);
    for (int i = 0; content.size() < 3 * 1024 * 1024 + 17; ++i)
        content.append(char('a' + i % 26));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/model.gguf"), FakeResponse::file(path));
    HttpRequest request;
    request.url = QUrl(server.url(QStringLiteral("/model.gguf")));
    // 4 MiB, above the file's size, so the bound does not cut the answer.
    request.maxReplyBytes = 4 * 1024 * 1024;
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    // The file's answer announces its size, so the reply carries a Content-Length matching the
    // content.
    QCOMPARE(outcome.value->header("Content-Length"), QByteArray::number(content.size()));
    QVERIFY(outcome.value->body == content);
}

void HttpTest::answersAreReadUpToTheirBound_data()
{
    QTest::addColumn<qint64>("requestBytes");
    // 0 leaves the bound to be worked out from the request's size.
    QTest::addColumn<qint64>("maxReplyBytes"); // 0: the bound that follows from the request
    QTest::addColumn<qint64>("answerBytes");
    QTest::addColumn<bool>("announced");       // Content-Length sent, else the connection closes
    QTest::addColumn<bool>("arrives");

    QTest::newRow("at the bound, announced") << qint64(0) << qint64(1000) << qint64(1000) << true << true;
    QTest::newRow("one byte past, announced") << qint64(0) << qint64(1000) << qint64(1001) << true << false;
    QTest::newRow("at the bound, streamed") << qint64(0) << qint64(1000) << qint64(1000) << false << true;
    QTest::newRow("one byte past, streamed") << qint64(0) << qint64(1000) << qint64(1001) << false << false;
    // Without a bound of its own, a request's answer may bring a small base and 16 bytes for
    // every byte the request sends.
    const qint64 mib = 1024 * 1024;
    // With 20 request bytes, the bound is 1 MiB plus 16 × 20 = 320 bytes, so an answer of exactly
    // that size arrives.
    QTest::newRow("base and 16 per byte of a short request")
        << qint64(20) << qint64(0) << mib + 320 << false << true;
    // 1 MiB plus 321 bytes is one byte past that bound, whether streamed or announced.
    QTest::newRow("one byte past a short request's bound")
        << qint64(20) << qint64(0) << mib + 321 << false << false;
    QTest::newRow("one byte past, announced for a short request")
        << qint64(20) << qint64(0) << mib + 321 << true << false;
    QTest::newRow("12 MB for a short request") << qint64(20) << qint64(0) << 12 * mib << false << false;
    // A long input may have a long translation: the bound grows with the request.
    QTest::newRow("2 MiB for a 64 KiB request") << qint64(64 * 1024) << qint64(0) << 2 * mib << false << true;
    QTest::newRow("one byte past a 64 KiB request's bound")
        << qint64(64 * 1024) << qint64(0) << 2 * mib + 1 << false << false;
}

void HttpTest::answersAreReadUpToTheirBound()
{
    QFETCH(qint64, requestBytes);
    QFETCH(qint64, maxReplyBytes);
    QFETCH(qint64, answerBytes);
    QFETCH(bool, announced);
    QFETCH(bool, arrives);

    FakeHttpServer server;
    // Yields up to 64 KiB per call, a shorter last piece, and nothing once the offset reaches the
    // answer's size; for 1001 bytes, one piece of 1001.
    const auto chunk = [answerBytes](qint64 offset) {
        return offset < answerBytes ? QByteArray(int(std::min<qint64>(answerBytes - offset, 64 * 1024)), 'a')
                                    : QByteArray();
    };
    FakeResponse answer = FakeResponse::generated(answerBytes, chunk);
    // -1 sends no Content-Length, so the body ends when the connection closes and the client can
    // only count bytes as they come.
    if (!announced)
        answer.streamSize = -1;
    server.route("POST", QStringLiteral("/v1/translate"), answer);

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.url(QStringLiteral("/v1/translate")));
    request.body = QByteArray(requestBytes, 'r');
    request.maxReplyBytes = maxReplyBytes;
    // The engine name appears in the too-large error's text, as the expected descriptions show.
    request.engine = QStringLiteral("Test engine");
    // Megabytes pass here: waited for as long as they take (the request's own time-out
    // still ends it), since a loaded machine may take any time to move them.
    const auto outcome = awaitTaskToItsEnd(HttpClient::send(request));
    QVERIFY(outcome.finished);
    if (arrives) {
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->body.size(), answerBytes);
        return;
    }
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::replyTooLarge);
    QCOMPARE(error->errorDescription(),
             QStringLiteral("The answer from Test engine was far too large and was not read."));
    // Switching the language after the error exists changes its text, so the description is built
    // on each call from the current setting.
    m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("de"));
    QCOMPARE(error->errorDescription(),
             QStringLiteral("Die Antwort von Test engine war viel zu groß und wurde nicht gelesen."));
}

void HttpTest::aHeldEventLoopHoldsTheAnswerBack()
{
    // While the event loop is busy elsewhere (the windows laying out a text, say), the
    // transport takes no more of an answer than its read buffer: the rest waits in the
    // kernel's socket buffers and at the sender, instead of filling memory, and once the loop
    // runs again the answer is cut off at its bound.
    const qint64 kernelBytes = kernelSocketBufferBytes();
    QVERIFY2(kernelBytes > 0, "the socket buffer sizes are readable in /proc");
    // The kernel's share plus 4 MiB of leeway for what the transport itself may take while the
    // loop is held.
    const qint64 heldAtMost = kernelBytes + 4 * 1024 * 1024;
    const qint64 bound = 16 * 1024 * 1024;
    // The peer offers the bound plus twice heldAtMost, so it can never send all even if the client
    // reads up to the bound and the buffers then fill again; sentAll would show an unbounded read.
    // With 12 MiB of kernel buffers, heldAtMost is 16 MiB and the peer offers 48 MiB.
    StreamingPeer peer(bound + 2 * heldAtMost);
    QVERIFY(peer.url().port() > 0);

    HttpRequest request;
    request.method = "POST";
    request.url = peer.url();
    request.body = "{}";
    request.maxReplyBytes = bound;
    auto outcome = std::make_shared<TaskOutcome<HttpResponse>>();
    // outcome is shared with settle, which fills it in when the task ends while the test polls its
    // finished flag.
    auto running = detail::settle<HttpResponse>(outcome, HttpClient::send(request));
    // Runs the event loop in 20 ms slices until the request has reached the peer; the answer has
    // barely started, so the task must still be running.
    while (!peer.requestArrived() && !outcome->finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QVERIFY(!outcome->finished);

    // The event loop is held here until the peer cannot send more (or has sent it all).
    using State = StreamingPeer::State;
    // Blocks the main thread, so the client's event loop cannot read, until the peer stops getting
    // bytes through, finishes, or loses the connection.
    const State held = peer.waitFor({State::heldBack, State::sentAll, State::closed});
    QVERIFY2(held == State::heldBack, qPrintable(QStringLiteral("%1 bytes sent while held").arg(peer.sent())));
    QVERIFY2(peer.sent() <= heldAtMost, qPrintable(QStringLiteral("%1 bytes sent while held").arg(peer.sent())));

    // Lets the event loop run again, so the client drains the socket and stops at the bound.
    while (!outcome->finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto error = outcome->errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::replyTooLarge);
    // Cut off at the bound: the peer could send only what the buffers took after it.
    QCOMPARE(peer.waitFor({State::closed, State::sentAll}), State::closed);
    QVERIFY2(peer.sent() <= bound + heldAtMost, qPrintable(QString::number(peer.sent())));
}

void HttpTest::preconnectLeavesNothingBehind()
{
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/ping"), FakeResponse::text(200, "pong"));
    // Holds the address of a server already destroyed, so preconnects there fail.
    QUrl unreachable;
    {
        FakeHttpServer gone;
        unreachable = gone.baseUrl();
    }

    QNetworkAccessManager &manager = HttpClient::networkManager();
    // Counts the reply objects still owned by the shared manager; preconnect must not leave any,
    // whether its connection opens or fails.
    const auto replies = [&manager] { return manager.findChildren<QNetworkReply *>().size(); };
    // Waits first for replies left by earlier tests to go, so the count below concerns only these
    // preconnects.
    QTRY_COMPARE(replies(), 0);
    // Every press warms the connection: nothing of it may stay, whether the connection
    // opens or fails.
    for (int i = 0; i < 20; ++i) {
        HttpClient::preconnect(server.baseUrl());
        HttpClient::preconnect(unreachable);
    }
    QTRY_VERIFY(server.connectionCount() >= 1);
    // Polls until every preconnect to both addresses has ended and its reply object is gone.
    QTRY_COMPARE(replies(), 0);

    // The warmed connection still serves the request.
    HttpRequest request;
    request.url = QUrl(server.url(QStringLiteral("/ping")));
    const auto outcome = awaitTask(HttpClient::send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->body, QByteArray("pong"));
}

// Each language must give every kind a non-empty text without a URL scheme, and every language but
// English must differ from the English text.
void HttpTest::networkErrorTextsNeverNameTheAddress()
{
    // The descriptions are our own texts in every interface language; none holds a URL.
    const QList<NetworkError::Kind> kinds{
        NetworkError::Kind::timedOut,         NetworkError::Kind::cannotConnect,
        NetworkError::Kind::hostNotFound,     NetworkError::Kind::connectionLost,
        NetworkError::Kind::secureConnectionFailed, NetworkError::Kind::cancelled,
        NetworkError::Kind::insecureAddress,  NetworkError::Kind::redirectRefused,
        NetworkError::Kind::other};
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("zh-Hans")}) {
        m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), language);
        for (NetworkError::Kind kind : kinds) {
            // The code 99 is passed to each error; the German text for the other kind must show
            // it.
            const NetworkError error(kind, 99);
            const QString text = error.errorDescription();
            QVERIFY(!text.isEmpty());
            QVERIFY2(!text.contains(QLatin1String("://")), qPrintable(text));
            if (language != QLatin1String("en"))
                QVERIFY2(text != NetworkError::englishText(kind), qPrintable(text));
        }
    }
    m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("de"));
    QCOMPARE(NetworkError(NetworkError::Kind::other, 99).errorDescription(),
             QStringLiteral("Ein Netzwerkfehler ist aufgetreten (Code 99)."));
}

namespace {

// The argument main checks for in order to run managersLifetimeRun instead of the tests.
const char kManagersRun[] = "--managers-lifetime";

// The child run of managersGoWithTheirThreads: a request from a worker thread and one from the
// main thread, then the worker ends and the application object is destroyed. Exit code 0 when
// each thread's manager went in time; 2 when the worker's outlived its thread; 3 when the main
// thread's was still there once the application object had stopped delivering events.
int managersLifetimeRun(int argc, char *argv[])
{
    // Held in a pointer so it can be destroyed at a chosen moment, after the server.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    auto server = std::make_unique<FakeHttpServer>();
    server->route("GET", QStringLiteral("/ping"), FakeResponse::text(200, "pong"));
    HttpRequest request;
    request.url = QUrl(server->url(QStringLiteral("/ping")));

    std::atomic<bool> workerAnswered{false};
    std::atomic<bool> workerManagerGone{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The manager is fetched inside the worker thread, and its destroyed signal marks when
        // that manager went away.
        QObject::connect(&HttpClient::networkManager(), &QObject::destroyed, [&] { workerManagerGone = true; });
        workerAnswered = awaitTaskToItsEnd(HttpClient::send(request)).value.has_value();
    }));
    // The main thread serves the fake server meanwhile.
    QEventLoop untilDone;
    QObject::connect(worker.get(), &QThread::finished, &untilDone, &QEventLoop::quit);
    worker->start();
    untilDone.exec();
    // Waits until the thread has fully ended, so anything that goes with its end has happened
    // before the flags are read.
    worker->wait();

    bool mainManagerGoneInTime = false;
    QObject::connect(&HttpClient::networkManager(), &QObject::destroyed,
                     [&] { mainManagerGoneInTime = QCoreApplication::instance() != nullptr; });
    const bool mainAnswered = awaitTaskToItsEnd(HttpClient::send(request)).value.has_value();
    // The peer goes first, as when the application quits: its connection closes under the
    // manager's HTTP thread.
    server.reset();
    // Destroying the application object here is the moment the main thread's manager must go with.
    app.reset();
    // 1 when either request failed, before the lifetimes are judged.
    if (!workerAnswered || !mainAnswered)
        return 1;
    if (!workerManagerGone)
        return 2;
    return mainManagerGoneInTime ? 0 : 3;
}

} // namespace

void HttpTest::managersGoWithTheirThreads()
{
    // A manager's HTTP thread still dispatching while the application object is destroyed
    // crashes the process on its way out; a worker's manager left behind holds its thread.
    QProcess run;
    // The child's output goes straight to this run's output.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kManagersRun)});
    // -1 waits with no limit; a crash shows as an abnormal exit, which the next check catches.
    QVERIFY(run.waitForFinished(-1));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    // Checked before any application object exists, because the child run creates its own.
    if (argc > 1 && qstrcmp(argv[1], kManagersRun) == 0)
        return managersLifetimeRun(argc, argv);
    QCoreApplication app(argc, argv);
    HttpTest test;
    // Records the source directory, which QFINDTESTDATA uses to find files next to the test's
    // source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_http.moc"
