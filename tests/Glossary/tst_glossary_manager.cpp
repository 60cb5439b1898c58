/*
 * Tests GlossaryManager end to end against a local fake HTTP server, a temporary data folder, test
 * key-value stores and a GlossaryStore that reads the same version folder the manager writes into.
 * Each test builds a manager through makeManager(), drives download() to completion with
 * runTask(), and then checks four things: the requests the server recorded, the activity states,
 * the installed packages and their persisted list, and the files left under the glossary root
 * folder. init() gives every test fresh fixtures, and cleanup() tears them down in dependency
 * order. PushingServer and WatchingNetwork cover what the fake server cannot: a raw-socket sender
 * on its own thread, and a hook on each reply made. Data-driven tests pair a *_data() table with
 * the test that fetches its columns.
 */
#include "support/FakeHttpServer.h"
#include "GlossaryFixtures.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include "Services/Glossary/GlossaryManager.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Translation/NetworkError.h"
#include "support/StateWait.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkReply>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace velarix;
using namespace velarix::test;

// Lets FakeResponse serve as a QTest column type, so the *_data() tables can add it with addColumn
// and the tests can read it with QFETCH.
Q_DECLARE_METATYPE(velarix::test::FakeResponse)

namespace {

// Each direction is fetched at this path plus "source-target.sqlite3" under the server's base URL,
// e.g. "de-en.sqlite3"; every route and every expected request below is built from it.
const QString kPathPrefix = QStringLiteral("/dictionaries/sqlite/2_2026-06/");

// Calls value() on the resolve result without checking it, so the tests pass only names that
// resolve, including unpublished ones such as "Welsh".
GlossaryLanguage language(const char *name)
{
    return GlossaryLanguage::resolve(QString::fromUtf8(name)).value();
}

// In these tests a package's id ignores the order of the two names and the English variant:
// "German"/"English (US)" and "English (UK)"/"German" give the same package, as the
// duplicate-download, delete and size tests rely on.
GlossaryPackage package(const char *source, const char *target)
{
    return GlossaryPackage{language(source), language(target)};
}

// The body is a dictionary database built from rows of word, '|'-separated translations and a
// weight, sent as an octet stream; the installs below show that preparation drops rows of low
// weight.
FakeResponse database(const QList<DictionaryRow> &rows)
{
    FakeResponse response;
    response.body = dictionaryDatabaseBytes(rows);
    response.withHeader("Content-Type", "application/octet-stream");
    return response;
}

// A valid dictionary followed by zeros up to `size` bytes, made as it is sent; `produced`
// learns how far the server got. `announced`: send the size as Content-Length.
FakeResponse dictionaryPaddedTo(qint64 size, bool announced, std::shared_ptr<qint64> produced)
{
    // The head is a complete one-row database, so the file starts like a real dictionary; every
    // byte after it is zero padding.
    const QByteArray head = dictionaryDatabaseBytes({{"Haus", "house", 25.0}});
    const QByteArray zeros(64 * 1024, '\0');
    // The generator is called with the offset reached so far. With a head of h bytes and size = h
    // + 100000, offset 0 yields the head, offset h yields 65536 zeros, and offset h + 65536 yields
    // the remaining 34464.
    FakeResponse response = FakeResponse::generated(size, [=](qint64 offset) {
        *produced = std::max(*produced, offset);
        // An empty chunk at or past `size` ends the generated stream.
        if (offset >= size)
            return QByteArray();
        const QByteArray chunk = offset < head.size() ? head.mid(offset) : zeros;
        return chunk.left(size - offset);
    });
    if (!announced)
        response.streamSize = -1; // no Content-Length: the end of the connection ends the body
    return response;
}

// Answers every request with `size` zero bytes from a thread of its own, as fast as the
// connection takes them once the client has the first of them (pushOn()), and tells how far
// it got and how long ago it last got further.
class PushingServer final {
public:
    // Listens on loopback with port 0, so the system picks a free port, which getsockname then
    // reads back. If any call fails, the constructor returns with m_port still 0 and no thread
    // started, and the test catches this through baseUrl().port() > 0.
    explicit PushingServer(qint64 size)
        : m_size(size)
    {
        m_clock.start();
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread starts only after m_port and the listening socket are set, so run() never
        // sees a half-built server.
        m_thread = std::thread([this] { run(); });
    }
    // m_stop is seen by waitFor within one 50 ms poll slice and by the hold loop within 1 ms, so
    // join() returns promptly. The listening socket is closed only after the join, so the thread
    // never polls a closed descriptor.
    ~PushingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    // The client has the first data: the rest follows.
    void pushOn()
    {
        // The progress clock is reset before the push is released. Otherwise msSinceProgress()
        // would count from when the first piece went out, and the test's 500 ms no-progress check
        // could end its wait at once.
        m_lastProgress = m_clock.elapsed();
        m_pushOn = true;
    }
    // Both readers load atomics that the server thread writes, so the test's main thread may call
    // them while sending goes on.
    qint64 sent() const { return m_sent; }
    qint64 msSinceProgress() const { return m_clock.elapsed() - m_lastProgress; }

private:
    // Polls in 50 ms slices so a stop request is noticed. The function returns false only once
    // m_stop is set. Any event, including an error or a hang-up, returns true, and the caller's
    // recv or send then meets the failure.
    bool waitFor(int fd, short events)
    {
        pollfd entry{fd, events, 0};
        while (!m_stop) {
            if (::poll(&entry, 1, 50) > 0)
                return true;
        }
        return false;
    }
    // Serves one connection at a time. It reads until the blank line that ends the request headers
    // and ignores what was asked for. It then answers 200 with Content-Length m_size and
    // Connection: close, followed by m_size zero bytes.
    void run()
    {
        while (waitFor(m_listen, POLLIN)) {
            // The peer socket is non-blocking, so recv and send return instead of waiting; waitFor
            // does the waiting and keeps each wait interruptible.
            const int peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (peer < 0)
                continue;
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n") && waitFor(peer, POLLIN)) {
                const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            // The response head goes out first and is trimmed as send accepts it; once it is
            // empty, the loop switches to sending body zeros.
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n"
                              "Content-Length: " + QByteArray::number(m_size) + "\r\n\r\n";
            const QByteArray zeros(256 * 1024, '\0');
            qint64 body = 0;
            while (body < m_size && waitFor(peer, POLLOUT)) {
                // After the first piece the peer waits until the client has it. A peer on the
                // same machine writing from memory can otherwise keep Qt's network thread
                // reading without a pause from the first byte on, so that the read buffer's
                // size, handed to that thread a moment after the request started, never
                // reaches it; a network pauses, and the size is taken at the first pause.
                while (body > 0 && !m_pushOn && !m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // The head is offered whole, while the body goes in pieces of at most 256 KiB
                // capped by what remains. A 96 MiB body is therefore 384 full pieces.
                const QByteArray &data = head.isEmpty() ? zeros : head;
                const qint64 want = head.isEmpty() ? std::min<qint64>(data.size(), m_size - body) : data.size();
                // MSG_NOSIGNAL keeps a client that has closed from raising SIGPIPE in the test
                // process. MSG_DONTWAIT matches the non-blocking socket, so a full send buffer
                // gives EAGAIN rather than a stall.
                const ssize_t n = ::send(peer, data.constData(), size_t(want), MSG_NOSIGNAL | MSG_DONTWAIT);
                // Only a real error drops the connection. EAGAIN, EWOULDBLOCK or zero bytes go
                // back to waitFor(POLLOUT) until the socket drains.
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    break;
                if (n <= 0)
                    continue;
                if (head.isEmpty()) {
                    body += n;
                    // m_sent counts body bytes only, never the header, so the test's `size / 2`
                    // comparison is against body progress.
                    m_sent = body;
                } else {
                    head.remove(0, n);
                }
                // Any accepted bytes, head or body, count as progress for msSinceProgress().
                m_lastProgress = m_clock.elapsed();
            }
            ::close(peer);
        }
    }

    qint64 m_size;
    // -1 marks that no listening socket was opened, and the destructor closes only a real
    // descriptor.
    int m_listen = -1;
    quint16 m_port = 0;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_sent{0};
    // Milliseconds on m_clock at the last progress. It is written by both threads, by pushOn() and
    // by run().
    std::atomic<qint64> m_lastProgress{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pushOn{false};
    std::thread m_thread;
};

// Hands every reply it makes to `onReply` before anyone else sees it.
class WatchingNetwork final : public QNetworkAccessManager {
public:
    // Called synchronously inside createRequest, before the reply reaches the caller. Connections
    // made here are therefore in place before the manager's own, and Qt invokes them first.
    std::function<void(QNetworkReply *)> onReply;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        if (onReply)
            onReply(reply);
        return reply;
    }
};

// Joins method and path as "GET /path" in the order received, so a comparison checks both which
// files were fetched and in what order.
QStringList requestedPaths(const FakeHttpServer &server)
{
    QStringList paths;
    for (const RecordedRequest &request : server.requests())
        paths.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return paths;
}

} // namespace

class GlossaryManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void installsBothDirections();
    void packageWithTablesOnDiskFetchesNothing();
    void unpublishedLanguageFetchesNothing_data();
    void unpublishedLanguageFetchesNothing();
    void failedInstallLeavesNoTrace_data();
    void failedInstallLeavesNoTrace();
    void downloadIsWrittenBesideTheTables();
    void oversizedDownloadIsStoppedAtOnce_data();
    void oversizedDownloadIsStoppedAtOnce();
    void downloadHoldsLittleWhileTheDiskLagsBehind();
    void quittingRemovesTheRunningDownload();
    void interruptedDownloadsGoAtStart();
    void stalledDownloadSaysSoAndRetries_data();
    void stalledDownloadSaysSoAndRetries();
    void tricklingDownloadEndsAtItsOverallBound_data();
    void tricklingDownloadEndsAtItsOverallBound();
    void missingSecondDirectionIsFetchedAloneOnRetry();
    void secondDownloadWhileRunningReturnsAtOnce();
    void addressThatCannotBeFormedFails();
    void usesTheConfiguredDictionaryServer();
    void deleteRemovesTablesAndCachedLookups();
    void startUpRemovesOtherVersions();
    void loadsStoredPackages_data();
    void loadsStoredPackages();
    void ordersPackagesByName();
    void sizeOnDiskCountsPresentTables();

private:
    // The defaults mirror GlossaryManager's own constants. An empty URL stands for the fake
    // server, so tests pass only the settings they vary.
    std::unique_ptr<GlossaryManager> makeManager(QUrl server = {},
                                                 std::chrono::milliseconds downloadIdleTimeout =
                                                     GlossaryManager::kDownloadIdleTimeout,
                                                 qint64 downloadSizeLimit = GlossaryManager::kDownloadSizeLimit,
                                                 std::chrono::milliseconds downloadTimeout =
                                                     GlossaryManager::kDownloadTimeout);
    QString tablePath(const QString &id) const { return glossaryTableFile(glossaryVersionFolder(m_dataFolder), id); }
    // Hidden and system entries are listed too, so a hidden temporary file or a dangling link
    // would still show up. Sorting makes comparisons independent of directory order.
    QStringList rootEntries() const
    {
        QStringList names = QDir(glossaryRootFolder(m_dataFolder))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    // Runs the store's matches coroutine to completion. The store reads the version folder, so it
    // sees tables the manager installed or deleted.
    GlossaryMatches lookup(const QStringList &lines, const QString &source, const QString &target)
    {
        return runTask(m_store->matches(lines, source, target));
    }

    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_dataFolder;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<GlossaryStore> m_store;
};

// The interface language is set to "en", so failure texts compare in English unless a test sets
// another language. QVERIFY inside init() skips the test when the fake server could not listen.
void GlossaryManagerTest::init()
{
    m_stores = std::make_unique<TestStores>();
    m_stores->defaults->setString("vx.appLanguage", "en");
    m_dir = std::make_unique<QTemporaryDir>();
    m_dataFolder = m_dir->filePath("data");
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->isListening());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_store = std::make_unique<GlossaryStore>(glossaryVersionFolder(m_dataFolder));
}

// Tears down in reverse order of dependency: the store and network before the server, and the
// temporary directory, whose destruction deletes the data folder, before the stores.
void GlossaryManagerTest::cleanup()
{
    m_store.reset();
    m_network.reset();
    m_server.reset();
    m_dir.reset();
    m_stores.reset();
}

// Copies each argument into Options. The store and network are borrowed from the fixture, so the
// manager must not outlive cleanup().
std::unique_ptr<GlossaryManager> GlossaryManagerTest::makeManager(QUrl server,
                                                                 std::chrono::milliseconds downloadIdleTimeout,
                                                                 qint64 downloadSizeLimit,
                                                                 std::chrono::milliseconds downloadTimeout)
{
    GlossaryManager::Options options;
    options.downloadIdleTimeout = downloadIdleTimeout;
    options.downloadTimeout = downloadTimeout;
    options.downloadSizeLimit = downloadSizeLimit;
    options.dataFolder = m_dataFolder;
    options.dictionaryServer = server.isEmpty() ? m_server->baseUrl() : server;
    options.defaults = m_stores->defaults.get();
    options.store = m_store.get();
    options.network = m_network.get();
    return std::make_unique<GlossaryManager>(options);
}

void GlossaryManagerTest::installsBothDirections()
{
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house|home", 25.0}, {"Rand", "edge", 1.0}}));
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    // Records the package's activity after each activitiesChanged signal. The expected list shows
    // that de-en is reported as downloading "en-US" and en-de as downloading "de", each followed
    // by preparing, and that the activity ends as nullopt.
    QList<std::optional<GlossaryManager::Activity>> states;
    connect(manager.get(), &GlossaryManager::activitiesChanged, this,
            [&] { states.append(manager->activity(pkg.id())); });
    QSignalSpy packagesChanged(manager.get(), &GlossaryManager::installedPackagesChanged);

    QVERIFY(!manager->isInstalled(pkg));
    runTask(manager->download(pkg));

    QCOMPARE(requestedPaths(*m_server),
             (QStringList{"GET " + kPathPrefix + "de-en.sqlite3", "GET " + kPathPrefix + "en-de.sqlite3"}));
    using A = GlossaryManager::Activity;
    QCOMPARE(states, (QList<std::optional<A>>{A::downloading("en-US"), A::preparing("en-US"), A::downloading("de"),
                                              A::preparing("de"), std::nullopt}));
    QVERIFY(manager->activities().isEmpty());
    QCOMPARE(manager->installedPackages(), QList<GlossaryPackage>{pkg});
    // Exactly one installedPackagesChanged signal arrives for the whole package, after both
    // directions are in place.
    QCOMPARE(packagesChanged.count(), 1);
    QCOMPARE(manager->installedDirections(), (QSet<QString>{"de-en", "en-de"}));
    QVERIFY(manager->isInstalled(pkg));
    // The persisted list under the version's key must equal the encoding of the installed
    // packages.
    QCOMPARE(m_stores->defaults->dataValue("vx.glossaryPackages.wikdict-2_2026-06"),
             std::optional<QByteArray>(encodeGlossaryPackages({pkg})));
    // The table is tab-separated text of word, translations and weight. "Rand" with weight 1.0 is
    // gone, while "Haus" at 25.0 stays with both translations.
    QCOMPARE(readFile(tablePath("de-en")), QByteArray("Haus\thouse|home\t25.0\n"));
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"}); // the downloads are gone
    // The new tables serve lookups in both directions.
    QCOMPARE(lookup({"Haus"}, "German", "English (US)")[0]->replacement, std::optional<QString>("house"));
    QCOMPARE(lookup({"house"}, "English (US)", "German")[0]->replacement, std::optional<QString>("Haus"));
}

// Tables written straight into the version folder are enough for a package to count as installed,
// with no request made.
void GlossaryManagerTest::packageWithTablesOnDiskFetchesNothing()
{
    auto manager = makeManager();
    QVERIFY(writeFile(tablePath("de-en"), "Haus\thouse\t25.0\n"));
    QVERIFY(writeFile(tablePath("en-de"), "house\tHaus\t25.0\n"));
    runTask(manager->download(package("German", "English (US)")));
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(manager->installedPackages().size(), 1);
    QVERIFY(manager->activities().isEmpty());
    // The same pair the other way round and with another English: recorded once only.
    runTask(manager->download(package("English (UK)", "German")));
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(manager->installedPackages(), QList<GlossaryPackage>{package("German", "English (US)")});
}

// The third row has both languages unpublished and expects the message to name the source.
void GlossaryManagerTest::unpublishedLanguageFetchesNothing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("unpublished target") << "German" << "Welsh" << "No glossary data is published for Welsh.";
    QTest::newRow("unpublished source") << "Welsh" << "German" << "No glossary data is published for Welsh.";
    QTest::newRow("source named first") << "Hindi" << "Welsh" << "No glossary data is published for Hindi.";
}

void GlossaryManagerTest::unpublishedLanguageFetchesNothing()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, message);
    auto manager = makeManager();
    const GlossaryPackage pkg = package(qPrintable(source), qPrintable(target));
    runTask(manager->download(pkg));
    QCOMPARE(m_server->requestCount(), 0);
    // A failure stays readable as the package's activity after download() has returned.
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed(message)));
    QVERIFY(manager->installedPackages().isEmpty());
}

void GlossaryManagerTest::failedInstallLeavesNoTrace_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("message");
    // The body of an error reply is not shown, so the text ends at the status.
    QTest::newRow("not found") << FakeResponse::text(404, "no such dictionary") << "API error 404";
    QTest::newRow("not found, empty body") << FakeResponse::text(404, "") << "API error 404";
    // A 200 reply whose body is not a database fails at preparation with the database library's
    // own error text.
    QTest::newRow("corrupt download") << FakeResponse::text(200, QByteArray("garbage").repeated(200))
                                      << "Could not prepare the glossary: file is not a database";
    // The only row has weight 1.5, so preparation keeps nothing and reports an empty dictionary.
    QTest::newRow("nothing strong enough") << database({{"Rand", "edge", 1.5}})
                                           << "Could not prepare the glossary: empty dictionary";
    // The server closes the connection without answering. The text expected is NetworkError's
    // description for a lost connection, not a text of its own.
    QTest::newRow("connection closed") << FakeResponse::drop()
                                       << NetworkError(NetworkError::Kind::connectionLost).errorDescription();
}

void GlossaryManagerTest::failedInstallLeavesNoTrace()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, message);
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", response);
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed(message)));
    // The second direction is not attempted.
    QCOMPARE(m_server->requestCount("GET", kPathPrefix + "en-de.sqlite3"), 0);
    QVERIFY(manager->installedPackages().isEmpty());
    QVERIFY(!m_stores->defaults->contains("vx.glossaryPackages.wikdict-2_2026-06"));
    QVERIFY(manager->installedDirections().isEmpty());
    // Only the version folder stays, and it must be empty: no partial table and no leftover
    // download.
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"});
    QVERIFY(QDir(glossaryVersionFolder(m_dataFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void GlossaryManagerTest::downloadIsWrittenBesideTheTables()
{
    // The dictionary arrives in part and then stalls: what is on disk meanwhile?
    QList<DictionaryRow> rows;
    // The 80-character padding makes 4000 rows larger than three 64 KiB blocks. Stalling after two
    // blocks then leaves a download file above 64 KiB that is still unfinished.
    const QString padding(80, QLatin1Char('x'));
    for (int i = 0; i < 4000; ++i)
        rows.append({QStringLiteral("Wort%1").arg(i), QStringLiteral("word%1|%2").arg(i).arg(padding), 5.0});
    FakeResponse partial = database(rows);
    QVERIFY(partial.body.size() > 3 * 65536);
    partial.stallAfterBytes = 2 * 65536;
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", partial);
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    auto pending = manager->download(pkg);

    const QString root = glossaryRootFolder(m_dataFolder);
    const auto downloads = [&] {
        return QDir(root).entryInfoList({QStringLiteral("*.sqlite3")}, QDir::Files | QDir::Hidden);
    };
    // The in-progress file is a *.sqlite3 in the root folder beside the version folder. The next
    // checks confirm it is the only other entry and that nothing has reached the tables yet.
    QTRY_VERIFY(downloads().size() == 1 && downloads().first().size() >= 65536);
    QCOMPARE(rootEntries(), (QStringList{downloads().first().fileName(), "wikdict-2_2026-06"}));
    QVERIFY(QDir(glossaryVersionFolder(m_dataFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // The transfer breaks off: the partial download goes.
    m_server.reset();
    runTask(std::move(pending));
    QCOMPARE(manager->activity(pkg.id())->kind, GlossaryManager::Activity::Kind::failed);
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"});
}

void GlossaryManagerTest::oversizedDownloadIsStoppedAtOnce_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<qint64>("stallAfter");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    const QString english = QStringLiteral("The dictionary download was stopped: the server's answer is far larger "
                                           "than any dictionary. Click Retry to try again.");
    // The announcement alone must stop it: the body stalls long before the bound.
    QTest::newRow("announces 3 GiB") << (qint64(3) << 30) << true << qint64(64 * 1024) << "en" << english;
    // 128 MiB with no Content-Length: only counting the bytes received can stop this one.
    QTest::newRow("sends past the bound unannounced") << qint64(128) * 1024 * 1024 << false << qint64(-1) << "en"
                                                      << english;
    QTest::newRow("in the interface language")
        << (qint64(3) << 30) << true << qint64(64 * 1024) << "ru"
        << QStringLiteral("Загрузка словаря остановлена: ответ сервера намного больше любого словаря. Нажмите "
                          "«Повторить», чтобы попробовать снова.");
}

void GlossaryManagerTest::oversizedDownloadIsStoppedAtOnce()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(qint64, stallAfter);
    QFETCH(QString, language);
    QFETCH(QString, message);
    m_stores->defaults->setString("vx.appLanguage", language);
    constexpr qint64 limit = 2 * 1024 * 1024;
    auto produced = std::make_shared<qint64>(0);
    FakeResponse oversized = dictionaryPaddedTo(size, announced, produced);
    oversized.stallAfterBytes = stallAfter;
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", oversized);
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    // A 5 s idle timeout outlasts the stalled rows' wait for the size check. If the announcement
    // were ignored, the idle watch would fire instead, giving the stall message rather than the
    // one compared.
    auto manager = makeManager({}, std::chrono::milliseconds(5000), limit);
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));

    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed(message)));
    // Stopped at the bound, not read to the end (what the socket buffers hold aside).
    QVERIFY2(*produced < limit + 32 * 1024 * 1024, qPrintable(QString::number(*produced)));
    QCOMPARE(m_server->requestCount("GET", kPathPrefix + "en-de.sqlite3"), 0);
    QVERIFY(manager->installedPackages().isEmpty());
    QVERIFY(manager->installedDirections().isEmpty());
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"}); // nothing of it is left
    QVERIFY(QDir(glossaryVersionFolder(m_dataFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Retry, with a dictionary of a sensible size.
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house", 25.0}}));
    runTask(manager->download(pkg));
    QVERIFY(manager->activities().isEmpty());
    QVERIFY(manager->isInstalled(pkg));
}

void GlossaryManagerTest::downloadHoldsLittleWhileTheDiskLagsBehind()
{
    // A fast server, and an application held up (a slow disk, a busy moment) as the first data
    // arrives: meanwhile the answer waits in the network, not in the process's memory. The
    // hold lasts until the server can push no further, or has pushed far more than the read
    // buffer and what comes with it should ever take.
    constexpr qint64 size = qint64(96) << 20;
    constexpr qint64 growthBound = qint64(16) << 20;
    PushingServer server(size);
    QVERIFY(server.baseUrl().port() > 0);
    WatchingNetwork network;
    std::optional<qint64> growth;
    // On the reply's first readyRead the slot blocks the main thread, as a slow disk would. It
    // releases the server, waits, and measures resident memory before and after. Because it was
    // connected first, it runs before the manager reads anything.
    network.onReply = [&growth, &server](QNetworkReply *reply) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&growth, &server] {
            // Only the first readyRead measures; later ones return at once, so the manager can
            // then read the rest.
            if (growth)
                return;
            const qint64 before = test::residentBytes();
            server.pushOn();
            const QDeadlineTimer bound(30'000);
            // The wait ends when half the body (48 MiB) is sent, when the server has made no
            // progress for 500 ms because the connection's buffers are full, or after 30 s.
            while (server.sent() < size / 2 && server.msSinceProgress() < 500 && !bound.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            growth = test::residentBytes() - before;
        });
    };
    GlossaryManager::Options options;
    options.dataFolder = m_dataFolder;
    options.dictionaryServer = server.baseUrl();
    options.defaults = m_stores->defaults.get();
    options.store = m_store.get();
    options.network = &network;
    GlossaryManager manager(options);
    runTask(manager.download(package("German", "English (US)")));

    // growth is set only if a readyRead reached the slot, so this proves the measurement ran.
    QVERIFY(growth);
    QVERIFY2(*growth <= growthBound,
             qPrintable(QStringLiteral("memory grew by %1 bytes while %2 were sent").arg(*growth).arg(server.sent())));
}

void GlossaryManagerTest::quittingRemovesTheRunningDownload()
{
    // 8 MiB is announced but the body stalls after 256 KiB, so the download sits waiting for data
    // with its file on disk.
    FakeResponse partial = dictionaryPaddedTo(8 * 1024 * 1024, true, std::make_shared<qint64>(0));
    partial.stallAfterBytes = 256 * 1024;
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", partial);
    auto manager = makeManager();
    auto pending = manager->download(package("German", "English (US)"));
    const auto downloads = [&] {
        return QDir(glossaryRootFolder(m_dataFolder)).entryList({QStringLiteral("*.sqlite3")}, QDir::Files);
    };
    QTRY_COMPARE(downloads().size(), 1);
    // The server has the request (a server that goes before it took the connection may leave
    // Qt's request waiting for good).
    QTRY_COMPARE(m_server->requestCount(), 1);

    // The application quits while the download waits for data.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    QCOMPARE(downloads(), QStringList{});
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"});
    // The process would end here; the test ends the download instead, so that nothing of it
    // outlives the test.
    m_server.reset();
    // Destroying the server breaks the connection, and the pending task then completes within
    // QTRY's wait.
    QTRY_VERIFY(pending.isReady());
}

void GlossaryManagerTest::interruptedDownloadsGoAtStart()
{
    const QString root = glossaryRootFolder(m_dataFolder);
    // A stray *.sqlite3 file in the root folder, standing for a download left unfinished by an
    // earlier run.
    const QString left = root + QStringLiteral("/2C4A0E8B-6F51-4D2B-9C1E-3B7A5D90F412.sqlite3");
    // The first 4096 bytes of a real database, so the file looks like a cut-off download.
    QVERIFY(writeFile(left, dictionaryDatabaseBytes({{"Haus", "house", 25.0}}).left(4096)));
    QVERIFY(writeFile(tablePath("de-en"), "Haus\thouse\t25.0\n"));

    // Called as a static function with no manager, and expected to remove only root-level
    // downloads, not the tables in the version folder.
    GlossaryManager::removeInterruptedDownloads(m_dataFolder);
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"});
    QVERIFY(QFileInfo::exists(tablePath("de-en"))); // the installed tables stay
    // A data folder without glossaries is left as it is.
    GlossaryManager::removeInterruptedDownloads(m_dir->filePath("elsewhere"));
    // The call on a missing folder must not create it.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("elsewhere")));
}

void GlossaryManagerTest::stalledDownloadSaysSoAndRetries_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QList<DictionaryRow> rows;
    // 4000 rows make the body larger than 64 KiB, so the stall at 65536 bytes comes partway
    // through the body.
    for (int i = 0; i < 4000; ++i)
        rows.append({QStringLiteral("Wort%1").arg(i), QStringLiteral("word%1").arg(i), 5.0});
    FakeResponse partOfTheBody = database(rows);
    QVERIFY(partOfTheBody.body.size() > 65536);
    partOfTheBody.stallAfterBytes = 65536;
    const QString english = QStringLiteral("The dictionary download stalled: no data arrived for too long. Check "
                                           "your network connection and click Retry.");
    QTest::newRow("silent after part of the body") << partOfTheBody << "en" << english;
    // The server accepts the request but never answers, so not even a status line arrives.
    QTest::newRow("silent before answering") << FakeResponse::stall() << "en" << english;
    QTest::newRow("in the interface language")
        << partOfTheBody << "de"
        << QStringLiteral("Der Download des Wörterbuchs ist ins Stocken geraten: Zu lange kamen keine Daten an. "
                          "Prüfen Sie Ihre Netzwerkverbindung und klicken Sie auf „Erneut versuchen“.");
}

void GlossaryManagerTest::stalledDownloadSaysSoAndRetries()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, language);
    QFETCH(QString, message);
    m_stores->defaults->setString("vx.appLanguage", language);
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", response);
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    // A 400 ms idle timeout lets both kinds of silence fail quickly. The retry then succeeds with
    // a normal database and the same manager.
    auto manager = makeManager({}, std::chrono::milliseconds(400));
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed(message)));
    QVERIFY(manager->installedPackages().isEmpty());
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"}); // the partial download is gone

    // Retry, with the server answering again.
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house", 25.0}}));
    runTask(manager->download(pkg));
    QVERIFY(manager->activities().isEmpty());
    QVERIFY(manager->isInstalled(pkg));
}

void GlossaryManagerTest::tricklingDownloadEndsAtItsOverallBound_data()
{
    QTest::addColumn<bool>("announced"); // with a Content-Length, else until the connection closes
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    const QString english = QStringLiteral("The dictionary download stalled: no data arrived for too long. Check "
                                           "your network connection and click Retry.");
    QTest::newRow("announced length") << true << "en" << english;
    QTest::newRow("no length") << false << "en" << english;
    QTest::newRow("in the interface language")
        << true << "ru"
        << QStringLiteral("Загрузка словаря остановилась: данные слишком долго не поступали. Проверьте "
                          "подключение к сети и нажмите «Повторить».");
}

void GlossaryManagerTest::tricklingDownloadEndsAtItsOverallBound()
{
    // Never silent for long, so the idle watch (a minute here) never fires: only the bound on
    // the whole download ends it.
    QFETCH(bool, announced);
    QFETCH(QString, language);
    QFETCH(QString, message);
    m_stores->defaults->setString("vx.appLanguage", language);
    QList<DictionaryRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({QStringLiteral("Wort%1").arg(i), QStringLiteral("word%1").arg(i), 5.0});
    FakeResponse trickle = database(rows);
    // A piece every 20 ms keeps the connection busy, far inside the one-minute idle watch, while
    // the 600 ms overall bound ends the download.
    trickle.trickleInterval = std::chrono::milliseconds(20);
    // Replacing the body with a stream of unknown size drops the Content-Length, so the body would
    // end only when the connection closes.
    if (!announced) {
        const QByteArray body = trickle.body;
        trickle.stream = [body](qint64 offset) { return body.mid(offset); };
        trickle.streamSize = -1;
    }
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", trickle);
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    auto manager = makeManager({}, std::chrono::minutes(1), GlossaryManager::kDownloadSizeLimit,
                               std::chrono::milliseconds(600));
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed(message)));
    QVERIFY(manager->installedPackages().isEmpty());
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"}); // the partial download is gone
    // Only the first direction is requested; the overall bound stops the package before en-de.
    QCOMPARE(requestedPaths(*m_server), QStringList{"GET " + kPathPrefix + "de-en.sqlite3"});
}

void GlossaryManagerTest::missingSecondDirectionIsFetchedAloneOnRetry()
{
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house", 25.0}}));
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", FakeResponse::text(404, "missing"));
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    // The first direction is kept on disk and counted, but the package is not installed until both
    // directions exist.
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed("API error 404")));
    QVERIFY(QFileInfo::exists(tablePath("de-en")));
    QCOMPARE(manager->installedDirections(), QSet<QString>{"de-en"});
    QVERIFY(manager->installedPackages().isEmpty());
    QVERIFY(!manager->isInstalled(pkg));

    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    // Clearing the record means the next comparison sees only the retry's requests, which must be
    // en-de alone.
    m_server->clearRequests();
    runTask(manager->download(pkg));
    QCOMPARE(requestedPaths(*m_server), QStringList{"GET " + kPathPrefix + "en-de.sqlite3"});
    QVERIFY(manager->activities().isEmpty());
    QVERIFY(manager->isInstalled(pkg));
}

void GlossaryManagerTest::secondDownloadWhileRunningReturnsAtOnce()
{
    // The 150 ms delay keeps the first download running while the second call is made.
    m_server->route("GET", kPathPrefix + "de-en.sqlite3",
                    database({{"Haus", "house", 25.0}}).withDelay(std::chrono::milliseconds(150)));
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    auto first = manager->download(pkg);
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::downloading("en-US")));
    // A call for a package already downloading is expected to return a task that is ready at once
    // and to send no request.
    auto second = manager->download(pkg);
    QVERIFY(second.isReady());
    runTask(std::move(first));
    // Two requests, one per direction, show the second call added none.
    QCOMPARE(m_server->requestCount(), 2);
    QVERIFY(manager->isInstalled(pkg));
}

void GlossaryManagerTest::addressThatCannotBeFormedFails()
{
    // An ftp address cannot form a dictionary address, so the download fails with "Invalid API
    // URL.".
    auto manager = makeManager(QUrl("ftp://dictionaries.example"));
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    QCOMPARE(manager->activity(pkg.id()), std::optional(GlossaryManager::Activity::failed("Invalid API URL.")));
}

void GlossaryManagerTest::usesTheConfiguredDictionaryServer()
{
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house", 25.0}}));
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    // No server is set in Options, so the address comes from this environment variable. It is
    // unset after construction and before download(), so the test shows the value is taken when
    // the manager is built. A trailing '/' still gives the same request paths.
    qputenv("VELARIX_ENDPOINT_DICTIONARIES", m_server->baseUrl().toString().toUtf8() + "/");
    GlossaryManager::Options options;
    options.dataFolder = m_dataFolder;
    options.defaults = m_stores->defaults.get();
    options.store = m_store.get();
    options.network = m_network.get();
    GlossaryManager manager(options);
    qunsetenv("VELARIX_ENDPOINT_DICTIONARIES");
    runTask(manager.download(package("German", "English (US)")));
    QCOMPARE(requestedPaths(*m_server),
             (QStringList{"GET " + kPathPrefix + "de-en.sqlite3", "GET " + kPathPrefix + "en-de.sqlite3"}));
    QVERIFY(manager.activities().isEmpty());
}

void GlossaryManagerTest::deleteRemovesTablesAndCachedLookups()
{
    m_server->route("GET", kPathPrefix + "de-en.sqlite3", database({{"Haus", "house", 25.0}}));
    m_server->route("GET", kPathPrefix + "en-de.sqlite3", database({{"house", "Haus", 30.0}}));
    auto manager = makeManager();
    const GlossaryPackage pkg = package("German", "English (US)");
    runTask(manager->download(pkg));
    QVERIFY(lookup({"Haus"}, "German", "English (US)")[0]); // now cached

    // Deleting through the reversed, UK-English package removes the German/English (US) one. The
    // persisted value becomes the encoding of an empty list rather than disappearing.
    manager->deletePackage(package("English (UK)", "German")); // same id
    QVERIFY(manager->installedPackages().isEmpty());
    QCOMPARE(m_stores->defaults->dataValue("vx.glossaryPackages.wikdict-2_2026-06"),
             std::optional<QByteArray>(encodeGlossaryPackages({})));
    QVERIFY(!QFileInfo::exists(tablePath("de-en")));
    QVERIFY(!QFileInfo::exists(tablePath("en-de")));
    QVERIFY(manager->installedDirections().isEmpty());
    // The earlier lookup was cached, yet it now finds nothing, so deletion also empties the
    // store's cached matches.
    QVERIFY(!lookup({"Haus"}, "German", "English (US)")[0]);
    QCOMPARE(manager->sizeOnDisk(pkg), 0);
}

void GlossaryManagerTest::startUpRemovesOtherVersions()
{
    const QString root = glossaryRootFolder(m_dataFolder);
    // Sets up an older version folder, a stray download, a table in the current version, and a
    // link to an outside folder.
    QVERIFY(writeFile(root + "/wikdict-1_2025-01/de-en.tsv", "old\tx\t9.0\n"));
    QVERIFY(writeFile(root + "/stray.sqlite3", "partial download"));
    QVERIFY(writeFile(root + "/wikdict-2_2026-06/de-en.tsv", "Haus\thouse\t25.0\n"));
    QTemporaryDir outside;
    QVERIFY(writeFile(outside.filePath("keep.txt"), "not ours"));
    QVERIFY(QFile::link(outside.path(), root + "/linked"));

    auto manager = makeManager();
    QCOMPARE(rootEntries(), QStringList{"wikdict-2_2026-06"});
    QVERIFY(QFileInfo::exists(outside.filePath("keep.txt"))); // a link is removed, not followed
    // The de-en.tsv file written into the current version folder counts as the de-en direction.
    QCOMPARE(manager->installedDirections(), QSet<QString>{"de-en"});
}

void GlossaryManagerTest::loadsStoredPackages_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("ids");
    // "de" with "en-gb" gives id "de-en", and "fr" with "en-US" gives "en-fr".
    QTest::newRow("valid list in stored order")
        << QByteArray(R"([{"sourceCode":"fr","targetCode":"en-US"},{"sourceCode":"de","targetCode":"en-gb"}])")
        << QStringList{"en-fr", "de-en"};
    // "xx" does not resolve, so none of the stored list is loaded, not even its valid entry.
    QTest::newRow("one unresolvable entry drops all")
        << QByteArray(R"([{"sourceCode":"de","targetCode":"en-US"},{"sourceCode":"xx","targetCode":"en"}])")
        << QStringList{};
    QTest::newRow("not JSON") << QByteArray("{broken") << QStringList{};
}

void GlossaryManagerTest::loadsStoredPackages()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, ids);
    m_stores->defaults->setData("vx.glossaryPackages.wikdict-2_2026-06", stored);
    auto manager = makeManager();
    QStringList loaded;
    for (const GlossaryPackage &p : manager->installedPackages())
        loaded.append(p.id());
    QCOMPARE(loaded, ids);
    // The stored bytes are left as they were, even when they could not be loaded.
    QCOMPARE(m_stores->defaults->dataValue("vx.glossaryPackages.wikdict-2_2026-06"), std::optional(stored));
}

void GlossaryManagerTest::ordersPackagesByName()
{
    // Both pairs' tables exist, so the downloads below only record packages. German is recorded
    // first, yet French comes first, since packages are ordered by name.
    for (const char *id : {"de-en", "en-de", "fr-en", "en-fr"})
        QVERIFY(writeFile(tablePath(id), "x\ty\t3.0\n"));
    auto manager = makeManager();
    runTask(manager->download(package("German", "English (US)")));
    runTask(manager->download(package("French", "English (US)")));
    QCOMPARE(manager->installedPackages(),
             (QList<GlossaryPackage>{package("French", "English (US)"), package("German", "English (US)")}));
}

// The size counts the table files present: 1000 with only de-en, then 1000 + 24 = 1024 once en-de
// exists, asked through the reversed package with the same id.
void GlossaryManagerTest::sizeOnDiskCountsPresentTables()
{
    auto manager = makeManager();
    QVERIFY(writeFile(tablePath("de-en"), QByteArray(1000, 'x')));
    QCOMPARE(manager->sizeOnDisk(package("German", "English (US)")), 1000);
    QVERIFY(writeFile(tablePath("en-de"), QByteArray(24, 'x')));
    QCOMPARE(manager->sizeOnDisk(package("English (UK)", "German")), 1024);
}

// Creates a QCoreApplication without GUI, whose event loop the QTRY waits, runTask and the quit
// test use.
QTEST_GUILESS_MAIN(GlossaryManagerTest)
#include "tst_glossary_manager.moc"
