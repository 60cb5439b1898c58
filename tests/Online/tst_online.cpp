/*
 * Exercises the online-service client against a FakeWorker on the loopback address. It covers pure
 * helpers for addresses, reply checks and JSON numbers; the install id and token kept in settings
 * and keychain; registration; authorized requests and their renewal after a refusal; configuration
 * and quota caching; and the launch refresh. init builds a fresh set of stores, worker, config
 * cache, quota notifier, quota store and client before each test function, and cleanup tears them
 * down in reverse. Coroutines are driven to their end by run, which turns the test's event loop so
 * the fake server's replies arrive while the test waits. Most tests then read the worker's
 * recorded requests to show what did or did not go out.
 */
#include "FakeWorker.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Models/KeychainStore.h"
#include "Services/Online/CloudflareClient.h"
#include "Services/Online/CloudflareConfigCache.h"
#include "Services/Online/CloudflareKeyError.h"
#include "Services/Online/CloudflareLaunchRefresh.h"
#include "Services/Online/CloudflareQuotaNotifier.h"
#include "Services/Online/CloudflareQuotaStore.h"
#include "Services/Online/CloudflareReplyCheck.h"
#include "Services/Online/InstallIdentity.h"
#include "Services/Online/JsonNumbers.h"
#include "Services/Online/WorkerAddress.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationRequest.h"
#include "Services/Translation/TranslationService.h"
#include "support/StateWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QCoroTask>
#include <QSemaphore>
#include <QTimer>
#include <atomic>

using namespace velarix;
using velarix::test::FakeResponse;
using velarix::test::FakeWorker;
using velarix::test::RecordedRequest;
using Kind = CloudflareKeyError::Kind;

// These types travel through QTest data columns and QFETCH, which need them registered as
// metatypes. Kind is also used on its own as a column type.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<Kind>)
Q_DECLARE_METATYPE(CloudflareKeyError::Kind)

namespace {

// Keychain service name under which the token and id items are checked through secrets->has and
// secrets->get.
const QString kVelarix = QStringLiteral("Velarix");
// Used both as the settings key of the plain legacy token copy and as the keychain account of the
// current token; the legacy tests plant a value under each.
const QString kTokenAccount = QString::fromLatin1(kInstallTokenAccount);
// Likewise used both as the settings key of the install id and as a keychain account, where
// keychainCopyOfIdIsMoved plants a copy to be moved.
const QString kIdKey = QString::fromLatin1(kInstallIdKey);

// Runs a task to its end in the test's event loop and gives its value or rethrows its error.
template<typename T>
struct Settled {
    // For a void task only completion matters, so a bool fills the value slot and is never set.
    // For any other task the optional stays empty until the task returns.
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    // Holds whatever the task threw, so run can rethrow it on the test's own stack rather than
    // losing it inside the coroutine.
    std::exception_ptr error;
    // Set last, after value or error, so a reader that sees true finds either one already in
    // place.
    bool done = false;
};

// Wraps the task in a coroutine that catches everything, so no exception escapes the wrapper. The
// state is shared so that the wrapper and run each keep it alive for as long as they use it.
template<typename T>
QCoro::Task<void> settle(std::shared_ptr<Settled<T>> state, QCoro::Task<T> task)
{
    // if constexpr keeps the co_await of a void task from being assigned to the value slot.
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value = co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    // Reached on both paths, so run stops waiting whether the task returned or threw.
    state->done = true;
}

// Blocks the test until the task finishes, turning the event loop meanwhile so network replies and
// timers are delivered. Tasks here start eagerly, so the task may already be done before the wait
// begins.
template<typename T>
T run(QCoro::Task<T> task)
{
    auto state = std::make_shared<Settled<T>>();
    // Kept in a local so the wrapper coroutine lives through the wait below.
    auto running = settle<T>(state, std::move(task));
    // Gives up after test::kStateWaitMs and throws, so a task that never completes fails the test
    // instead of hanging it.
    if (!QTest::qWaitFor([&] { return state->done; }, test::kStateWaitMs))
        throw std::runtime_error("the task did not finish");
    // Rethrowing here lets each test catch CloudflareKeyError, NetworkError or JsonParseError just
    // as if it had awaited the call directly.
    if (state->error)
        std::rethrow_exception(state->error);
    // Only a non-void task has a value to hand back. It is set whenever the task finished without
    // an error.
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

// The failure of an awaited call, when it was a CloudflareKeyError.
template<typename T>
std::optional<CloudflareKeyError> keyErrorOf(QCoro::Task<T> task)
{
    // Only CloudflareKeyError is caught. Any other exception, including the timeout from run,
    // passes through and fails the test. A call that succeeds gives nullopt.
    try {
        run(std::move(task));
    } catch (const CloudflareKeyError &error) {
        return error;
    }
    return std::nullopt;
}

// A body that is not a JSON object gives an empty object, so a missing member reads as an empty
// string in the comparisons.
QJsonObject jsonBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The names of the service's own headers in the order they arrived.
QStringList serviceHeaderOrder(const RecordedRequest &request)
{
    // Lower-case names because header names compare without regard to case. Any header outside
    // this list, such as those the network stack adds itself, is dropped, so only the client's own
    // order is compared.
    static const QStringList ours = {"authorization", "accept", "content-type", "x-install-id",
                                     "x-billing-env", "x-app-version", "x-app-build"};
    QStringList order;
    // Walks the headers in arrival order. A header sent twice would appear twice in the result.
    for (const auto &[name, value] : request.headers) {
        const QString lower = QString::fromLatin1(name).toLower();
        if (ours.contains(lower))
            order.append(lower);
    }
    return order;
}

// Builds an HttpResponse by hand so validateCloudflareResponse can be checked without a server.
HttpResponse reply(int status, const QByteArray &body, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers = std::move(headers);
    return response;
}

// A keychain that answers only once the test opens its gate, from whatever thread asks (as a
// locked keychain answers once the user unlocks it). A call that holds up the test's own event
// loop would never see the gate open: it gives up after a long bound, so that such a fault fails
// the test instead of hanging it.
class GatedSecretStore final : public SecretStore {
public:
    // Wraps the test's memory store, so gated calls read and write the same items the rest of the
    // test sees.
    explicit GatedSecretStore(std::shared_ptr<MemorySecretStore> inner) : m_inner(std::move(inner)) {}

    // Each operation first waits at the gate and then forwards to the inner store.
    ReadResult read(const QString &service, const QString &account) override
    {
        pass();
        return m_inner->read(service, account);
    }
    Status write(const QString &service, const QString &account, const QByteArray &data) override
    {
        pass();
        return m_inner->write(service, account, data);
    }
    Status remove(const QString &service, const QString &account) override
    {
        pass();
        return m_inner->remove(service, account);
    }
    // Reports that a call may block, as a locked keychain does. installTokenIsReadOffTheEventLoop
    // then checks that the client's reads still do not hold up the event loop.
    bool mayBlock() const override { return true; }

    // Releases 1 << 20 = 1048576 permits, so every later call, from any thread, passes at once.
    void open() { m_gate.release(1 << 20); }
    int calls() const { return m_calls; }
    // True once some call waited out the full bound. The gate opens from a zero-delay timer on the
    // test's thread, so only a call that blocked that thread could miss it.
    bool heldUpTheEventLoop() const { return m_gaveUp; }

private:
    void pass()
    {
        ++m_calls;
        // Waits up to 20000 ms for a permit. Each call takes one permit, and open hands out far
        // more than any test uses.
        if (!m_gate.tryAcquire(1, 20000))
            m_gaveUp = true;
    }

    std::shared_ptr<MemorySecretStore> m_inner;
    QSemaphore m_gate;
    // Atomic because calls may come from threads other than the test's own.
    std::atomic<int> m_calls{0};
    std::atomic<bool> m_gaveUp{false};
};

} // namespace

// Every member is rebuilt by init before each test function and dropped by cleanup, so tests share
// no client, cache or worker. Only the process-wide shared objects that some tests touch carry
// over.
class OnlineTest : public QObject {
    Q_OBJECT

private:
    // The free functions installId, storedInstallToken and keychainSave act on these stores, as
    // the tests show by reading defaults and secrets directly.
    std::unique_ptr<test::TestStores> m_stores;
    std::unique_ptr<FakeWorker> m_worker;
    // The client adopts fetched configuration into this cache. Its current values are compared
    // with what syncConfig returned.
    std::unique_ptr<CloudflareConfigCache> m_config;
    std::unique_ptr<CloudflareQuotaNotifier> m_notifier;
    // Takes the notifier, whose quotaDidChange signal quotaParsing watches when a quota is stored.
    std::unique_ptr<CloudflareQuotaStore> m_quota;
    // Built from the config cache and the quota store, and reset before both in cleanup.
    std::unique_ptr<CloudflareClient> m_client;

    // An empty builtInBaseURL means that a setting trimming to nothing leaves no address at all,
    // which refusedAddressesSendNothing needs. The fingerprint is a fixed string that
    // registerRequest looks for in the body.
    static CloudflareClientOptions options(const QString &version = QStringLiteral("2.3.4"),
                                           const QString &build = QStringLiteral("57"))
    {
        CloudflareClientOptions o;
        o.builtInBaseURL = QString();
        o.appVersion = version;
        o.appBuild = build;
        o.deviceFingerprint = QStringLiteral("fingerprint-of-this-machine");
        return o;
    }
    // Replaces only the client, for example to send another version and build. The caches and the
    // worker stay the same.
    void makeClient(const CloudflareClientOptions &o)
    {
        m_client = std::make_unique<CloudflareClient>(o, *m_config, *m_quota);
    }
    QString worker() const { return m_worker->setting(); }
    // Registers through the client and forgets the requests it took.
    InstallCredentials registered()
    {
        // Registers with the worker if no token is stored. clearRequests then empties the request
        // log, so later counts start at zero.
        const InstallCredentials creds = run(m_client->ensureInstallCredentials(worker()));
        m_worker->server.clearRequests();
        return creds;
    }
    // Drives one of the three authorized endpoints and reduces its reply to one string: the model
    // for bootstrap, the day bucket for quota, and the translated text otherwise. Any path other
    // than bootstrap or quota calls translate.
    QCoro::Task<QString> callEndpoint(QString endpoint)
    {
        if (endpoint == QLatin1String("/v1/bootstrap")) {
            const CloudflareBootstrap bootstrap = co_await m_client->fetchBootstrap(worker());
            co_return bootstrap.config.model;
        }
        if (endpoint == QLatin1String("/v1/quota")) {
            const CloudflareQuota quota = co_await m_client->fetchQuota(worker());
            co_return quota.dayBucket;
        }
        co_return co_await m_client->translate(QStringLiteral("Hello world"), QStringLiteral("Translate."),
                                               QStringLiteral("m-1"), worker());
    }

private Q_SLOTS:
    void init();
    void cleanup();

    // Addresses and reply checks.
    void baseAddress_data();
    void baseAddress();
    void endpointAddress_data();
    void endpointAddress();
    void replyCheck_data();
    void replyCheck();
    void rateLimitText_data();
    void rateLimitText();
    void descriptionsFollowInterfaceLanguage();
    void jsonIntegers_data();
    void jsonIntegers();
    void clientConfigParsing_data();
    void clientConfigParsing();

    // Identity storage.
    void storedIdIsTrimmedAndLowerCased();
    void newIdIsMadeOnceAndKept();
    void keychainCopyOfIdIsMoved_data();
    void keychainCopyOfIdIsMoved();
    void legacyTokenMovesOnlyWhenSafe_data();
    void legacyTokenMovesOnlyWhenSafe();
    void resetAndPurge();

    // Registration.
    void registerRequest_data();
    void registerRequest();
    void registerReplyShapes_data();
    void registerReplyShapes();
    void conflictTwiceGivesUpAfterTwoRegistrations();
    void conflictOnceRegistersNewIdentity();
    void concurrentCallersShareOneRegistration();
    void keychainUnavailableDoesNotRegisterAgain();
    void installTokenIsReadOffTheEventLoop();
    void legacyTokenStuckOutsideKeychainIsReported();
    void legacyTokenBesideAnUnreadableKeychainCopyIsKept();
    void lockedKeychainIsReportedWithoutRegistering();

    // Authorized requests.
    void authorizedHeaders_data();
    void authorizedHeaders();
    void firstUnauthorizedReply_data();
    void firstUnauthorizedReply();
    void concurrentRefusalsRenewOnce();
    void refusedAddressesSendNothing_data();
    void refusedAddressesSendNothing();
    void translationWithoutAnAddressNamesTheSetting();
    void redirectsToAnotherOriginAreNotFollowed_data();
    void redirectsToAnotherOriginAreNotFollowed();
    void localhostGetsTheIdentityOnlyWhereItResolves_data();
    void localhostGetsTheIdentityOnlyWhereItResolves();

    // Configuration, quota and translation.
    void configVersionRule_data();
    void configVersionRule();
    void bootstrapReplyShapes_data();
    void bootstrapReplyShapes();
    void bootstrapFromCacheIsProd();
    void quotaParsing_data();
    void quotaParsing();
    void translateReplies_data();
    void translateReplies();
    void configAndQuotaReadableFromOtherThreads();
    void hugeTranslationAnswerIsRefused_data();
    void hugeTranslationAnswerIsRefused();
    void missingConfigurationIsFetchedAgain_data();
    void missingConfigurationIsFetchedAgain();

    // Launch.
    void launchRefreshWithUnreachableWorker();
    void launchRefreshTakesModelOnlyForOnlineProvider_data();
    void launchRefreshTakesModelOnlyForOnlineProvider();
};

void OnlineTest::init()
{
    m_stores = std::make_unique<test::TestStores>();
    // Fixes the interface language to English, so error descriptions compare with English text.
    // descriptionsFollowInterfaceLanguage switches it itself.
    m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("en"));
    m_worker = std::make_unique<FakeWorker>();
    // A worker that failed to bind would make every later step fail on network errors, so the test
    // stops here instead.
    QVERIFY(m_worker->server.isListening());
    m_config = std::make_unique<CloudflareConfigCache>();
    m_notifier = std::make_unique<CloudflareQuotaNotifier>();
    m_quota = std::make_unique<CloudflareQuotaStore>(*m_notifier);
    // Version 2.3.4 and build 57 by default, which authorizedHeaders expects in the headers and
    // the body.
    makeClient(options());
}

void OnlineTest::cleanup()
{
    // The client goes first since it holds references to the cache and the quota store, and the
    // quota store goes before the notifier it was built with.
    m_client.reset();
    m_quota.reset();
    m_notifier.reset();
    m_config.reset();
    m_worker.reset();
    m_stores.reset();
}

// --- Addresses and reply checks -----------------------------------------------------------

void OnlineTest::baseAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QString>("expected");

    // builtIn is used whenever the setting trims to nothing.
    const QString builtIn = QStringLiteral("https://worker.example.dev");
    QTest::newRow("spaces, newlines and trailing slashes")
        << QStringLiteral("  \n https://my.worker.dev/// \t\n") << builtIn << QStringLiteral("https://my.worker.dev");
    QTest::newRow("path kept, its slashes trimmed")
        << QStringLiteral("https://my.worker.dev/api/") << builtIn << QStringLiteral("https://my.worker.dev/api");
    // Leading slashes are trimmed too, so "//x" becomes "x". Whether that is a usable address is
    // decided later by workerEndpointURL, not here.
    QTest::newRow("leading slashes trimmed") << QStringLiteral("//x") << builtIn << QStringLiteral("x");
    QTest::newRow("only spaces gives built-in") << QStringLiteral("   \n") << builtIn << builtIn;
    QTest::newRow("only slashes gives built-in") << QStringLiteral(" /// ") << builtIn << builtIn;
    QTest::newRow("empty gives built-in") << QString() << builtIn << builtIn;
    // The built-in address gets the same trimming as the setting.
    QTest::newRow("built-in loses its trailing slash") << QString() << builtIn + QStringLiteral("/") << builtIn;
    // Both empty gives an empty result, which endpoint building refuses as notConfigured.
    QTest::newRow("nothing configured") << QStringLiteral(" ") << QString() << QString();
}

void OnlineTest::baseAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, builtIn);
    QFETCH(QString, expected);
    QCOMPARE(normalizedWorkerBaseURL(setting, builtIn), expected);
}

void OnlineTest::endpointAddress_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<std::optional<Kind>>("error");

    // Plain http is accepted only for loopback: any 127.x.y.z address, ::1, and localhost in any
    // letter case.
    QTest::newRow("https") << QStringLiteral("https://worker.example.dev") << std::optional<Kind>();
    QTest::newRow("http on 127.0.0.1") << QStringLiteral("http://127.0.0.1:8787") << std::optional<Kind>();
    QTest::newRow("http on 127.1.2.3") << QStringLiteral("http://127.1.2.3") << std::optional<Kind>();
    QTest::newRow("http on ::1") << QStringLiteral("http://[::1]:8787") << std::optional<Kind>();
    QTest::newRow("http on localhost") << QStringLiteral("http://LocalHost:8787") << std::optional<Kind>();
    // http to any other host, even one on the local network, is refused with invalidURL.
    QTest::newRow("http elsewhere") << QStringLiteral("http://worker.example.dev")
                                    << std::optional<Kind>(Kind::invalidURL);
    QTest::newRow("http on a LAN address") << QStringLiteral("http://192.168.1.10")
                                           << std::optional<Kind>(Kind::invalidURL);
    QTest::newRow("other scheme") << QStringLiteral("ftp://worker.example.dev") << std::optional<Kind>(Kind::invalidURL);
    // A bare host without a scheme is refused, and so is text that does not parse as a URL.
    QTest::newRow("no scheme") << QStringLiteral("worker.example.dev") << std::optional<Kind>(Kind::invalidURL);
    QTest::newRow("not a URL") << QStringLiteral("https://exa mple.dev") << std::optional<Kind>(Kind::invalidURL);
    // An empty base is notConfigured rather than invalidURL.
    QTest::newRow("empty") << QString() << std::optional<Kind>(Kind::notConfigured);
}

void OnlineTest::endpointAddress()
{
    QFETCH(QString, base);
    QFETCH(std::optional<Kind>, error);
    try {
        // The query value "a b" holds a space, to check that it is encoded and reads back intact.
        const QUrl url = workerEndpointURL(base, QStringLiteral("/v1/quota"), {{QStringLiteral("installId"), "a b"}});
        // Reached only when no exception was thrown, so an expected refusal that did not happen
        // fails here.
        QVERIFY2(!error, "an address the token must not go to was accepted");
        QCOMPARE(url.path(), QStringLiteral("/v1/quota"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("installId")), QStringLiteral("a b"));
    } catch (const CloudflareKeyError &e) {
        QVERIFY2(error, e.what());
        QCOMPARE(e.kind(), *error);
    }
}

void OnlineTest::replyCheck_data()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<std::optional<Kind>>("kind");
    QTest::addColumn<qint64>("retryAfter");
    QTest::addColumn<QString>("text");

    const auto none = std::optional<Kind>();
    // Any 2xx passes; a 204 with no body passes too, so an empty body alone is not an error.
    QTest::newRow("200") << 200 << QByteArray("{}") << Headers() << none << qint64(0) << QString();
    QTest::newRow("204 without body") << 204 << QByteArray() << Headers() << none << qint64(0) << QString();
    // install_banned decides the kind regardless of the status: 401 and 403 both give
    // installBanned, with the reason appended to the text.
    QTest::newRow("banned with reason") << 401 << QByteArray(R"({"error":"install_banned","reason":"abuse"})")
                                        << Headers() << std::optional(Kind::installBanned) << qint64(0)
                                        << QStringLiteral("This install is blocked: abuse");
    QTest::newRow("banned on 403") << 403 << QByteArray(R"({"error":"install_banned","reason":"spam"})") << Headers()
                                   << std::optional(Kind::installBanned) << qint64(0)
                                   << QStringLiteral("This install is blocked: spam");
    // An empty reason or a reason that is not a string falls back to the text without a reason.
    QTest::newRow("banned, empty reason") << 401 << QByteArray(R"({"error":"install_banned","reason":""})")
                                          << Headers() << std::optional(Kind::installBanned) << qint64(0)
                                          << QStringLiteral("This install is blocked from Cloudflare translations.");
    QTest::newRow("banned, reason not a string") << 401 << QByteArray(R"({"error":"install_banned","reason":7})")
                                                 << Headers() << std::optional(Kind::installBanned) << qint64(0)
                                                 << QStringLiteral("This install is blocked from Cloudflare translations.");
    // The ban marker is matched exactly, so "Install_Banned" only counts as unauthorized.
    QTest::newRow("ban marker in other letter case") << 401 << QByteArray(R"({"error":"Install_Banned","reason":"x"})")
                                                     << Headers() << std::optional(Kind::unauthorized) << qint64(0)
                                                     << QStringLiteral("This install is not authorized for Cloudflare translations.");
    // A 403 without a ban marker, even an HTML page, is unauthorized.
    QTest::newRow("403 HTML page") << 403 << QByteArray("<html><body>Forbidden</body></html>") << Headers()
                                   << std::optional(Kind::unauthorized) << qint64(0)
                                   << QStringLiteral("This install is not authorized for Cloudflare translations.");
    // 90 seconds shows as 1 minute(s), since minutes are rounded down.
    QTest::newRow("429 integer") << 429 << QByteArray(R"({"retryAfterSeconds":90})") << Headers()
                                 << std::optional(Kind::rateLimited) << qint64(90)
                                 << QStringLiteral("Too many requests. Try again in 1 minute(s).");
    // 2.9 from the snake_case key is cut to 2 seconds.
    QTest::newRow("429 number, fraction cut") << 429 << QByteArray(R"({"retry_after_seconds":2.9})") << Headers()
                                              << std::optional(Kind::rateLimited) << qint64(2)
                                              << QStringLiteral("Too many requests. Try again in 2 second(s).");
    // With both keys present, the exact integer 30 is taken over the fraction 7.5 in the other
    // key.
    QTest::newRow("429 exact integer wins over a number")
        << 429 << QByteArray(R"({"retryAfterSeconds":7.5,"retry_after_seconds":30})") << Headers()
        << std::optional(Kind::rateLimited) << qint64(30) << QStringLiteral("Too many requests. Try again in 30 second(s).");
    // A string value in the body is ignored, and the Retry-After header is read with its spaces
    // trimmed: " 120 " gives 120 seconds, shown as 2 minute(s).
    QTest::newRow("429 string ignored, Retry-After seconds")
        << 429 << QByteArray(R"({"retryAfterSeconds":"5"})") << Headers{{"Retry-After", " 120 "}}
        << std::optional(Kind::rateLimited) << qint64(120) << QStringLiteral("Too many requests. Try again in 2 minute(s).");
    // A Retry-After given in date form yields 60 seconds.
    QTest::newRow("429 HTTP date") << 429 << QByteArray("slow down") << Headers{{"Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"}}
                                   << std::optional(Kind::rateLimited) << qint64(60)
                                   << QStringLiteral("Too many requests. Try again in 1 minute(s).");
    // Zero is kept as 0 seconds, but the text never says less than 1 second.
    QTest::newRow("429 zero") << 429 << QByteArray(R"({"retryAfterSeconds":0})") << Headers()
                              << std::optional(Kind::rateLimited) << qint64(0)
                              << QStringLiteral("Too many requests. Try again in 1 second(s).");
    // 7199 seconds shows as 1 hour(s), since hours are rounded down.
    QTest::newRow("429 hours") << 429 << QByteArray(R"({"retryAfterSeconds":7199})") << Headers()
                               << std::optional(Kind::rateLimited) << qint64(7199)
                               << QStringLiteral("Too many requests. Try again in 1 hour(s).");
    // 1e300 does not fit in 64 bits, so the body yields nothing and the header's 30 is used.
    QTest::newRow("429 1e300 falls through to the header")
        << 429 << QByteArray(R"({"retryAfterSeconds":1e300})") << Headers{{"Retry-After", "30"}}
        << std::optional(Kind::rateLimited) << qint64(30) << QStringLiteral("Too many requests. Try again in 30 second(s).");
    // A header value past 64 bits also yields 60 seconds.
    QTest::newRow("429 enormous Retry-After") << 429 << QByteArray() << Headers{{"Retry-After", "99999999999999999999999"}}
                                              << std::optional(Kind::rateLimited) << qint64(60)
                                              << QStringLiteral("Too many requests. Try again in 1 minute(s).");
    // A leading plus is accepted. The largest qint64 is 9223372036854775807, and dividing it by
    // 3600 and rounding down gives 2562047788015215 hours.
    QTest::newRow("429 largest integer") << 429 << QByteArray() << Headers{{"Retry-After", "+9223372036854775807"}}
                                         << std::optional(Kind::rateLimited) << qint64(9223372036854775807)
                                         << QStringLiteral("Too many requests. Try again in 2562047788015215 hour(s).");
    // A body longer than 200 characters is cut to 200 followed by an ellipsis (U+2026). The next
    // row shows that exactly 200 stays whole.
    QTest::newRow("500 body of 201 characters")
        << 500 << QByteArray(200, 'a') + "b" << Headers() << std::optional(Kind::http) << qint64(0)
        << QStringLiteral("Cloudflare error 500: ") + QString(200, QLatin1Char('a')) + QChar(0x2026);
    QTest::newRow("500 body of 200 characters") << 500 << QByteArray(200, 'a') << Headers() << std::optional(Kind::http)
                                                << qint64(0)
                                                << QStringLiteral("Cloudflare error 500: ") + QString(200, QLatin1Char('a'));
    // The limit counts user-perceived characters: "e" plus a combining acute counts as one, so 201
    // pairs are cut to 200 pairs.
    QTest::newRow("500 counts user-perceived characters")
        << 500 << QString(QStringLiteral("e\u0301")).repeated(201).toUtf8() << Headers() << std::optional(Kind::http)
        << qint64(0) << QStringLiteral("Cloudflare error 500: ") + QStringLiteral("e\u0301").repeated(200) + QChar(0x2026);
    // Bytes that are not valid UTF-8 show as empty text after the status.
    QTest::newRow("502 body not UTF-8") << 502 << QByteArray("\xff\xfe\xfa") << Headers() << std::optional(Kind::http)
                                        << qint64(0) << QStringLiteral("Cloudflare error 502: ");
    // Any other status outside 2xx, such as 409 or 199, is an http error carrying the status and
    // the body text.
    QTest::newRow("409") << 409 << QByteArray(R"({"error":"exists"})") << Headers() << std::optional(Kind::http)
                         << qint64(0) << QStringLiteral(R"(Cloudflare error 409: {"error":"exists"})");
    QTest::newRow("199") << 199 << QByteArray() << Headers() << std::optional(Kind::http) << qint64(0)
                         << QStringLiteral("Cloudflare error 199: ");
}

void OnlineTest::replyCheck()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(Headers, headers);
    QFETCH(std::optional<Kind>, kind);
    QFETCH(qint64, retryAfter);
    QFETCH(QString, text);

    try {
        validateCloudflareResponse(reply(status, body, headers));
        QVERIFY2(!kind, "the reply passed the check");
    } catch (const CloudflareKeyError &error) {
        QVERIFY2(kind, error.what());
        QCOMPARE(error.kind(), *kind);
        QCOMPARE(error.errorDescription(), text);
        // retryAfterSeconds is meaningful only for rateLimited, and status only for http, so each
        // is checked just for its own kind.
        if (*kind == Kind::rateLimited)
            QCOMPARE(error.retryAfterSeconds(), retryAfter);
        if (*kind == Kind::http)
            QCOMPARE(error.status(), qint64(status));
    }
}

void OnlineTest::rateLimitText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Negative seconds show as 1 second.
    QTest::newRow("negative") << qint64(-3) << QStringLiteral("Too many requests. Try again in 1 second(s).");
    QTest::newRow("59") << qint64(59) << QStringLiteral("Too many requests. Try again in 59 second(s).");
    // 59 and 60 straddle the switch to minutes; 3599 and 3600 straddle the switch to hours.
    QTest::newRow("60") << qint64(60) << QStringLiteral("Too many requests. Try again in 1 minute(s).");
    QTest::newRow("3599") << qint64(3599) << QStringLiteral("Too many requests. Try again in 59 minute(s).");
    QTest::newRow("3600") << qint64(3600) << QStringLiteral("Too many requests. Try again in 1 hour(s).");
    QTest::newRow("7199") << qint64(7199) << QStringLiteral("Too many requests. Try again in 1 hour(s).");
}

void OnlineTest::rateLimitText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(rateLimitMessage(seconds), text);
}

void OnlineTest::descriptionsFollowInterfaceLanguage()
{
    // Every user text is in every table, and the lookup follows "vx.appLanguage" alone.
    const QList<CloudflareKeyError> errors = {
        CloudflareKeyError::installBanned(QStringLiteral("abuse")), CloudflareKeyError::installBanned(std::nullopt),
        CloudflareKeyError::rateLimited(5), CloudflareKeyError::rateLimited(300), CloudflareKeyError::rateLimited(7200),
        CloudflareKeyError::http(418, QStringLiteral("teapot")), CloudflareKeyError::notConfigured(),
        CloudflareKeyError::invalidURL(), CloudflareKeyError::unauthorized(), CloudflareKeyError::badResponse(),
        CloudflareKeyError::missingCachedConfig(), CloudflareKeyError::emptyTranslation(),
        CloudflareKeyError::keychainUnavailable()};
    // Six languages other than English. For each language every error is read once in English and
    // once in that language.
    for (const QString language : {"ru", "zh-Hans", "es", "hi", "de", "fr"}) {
        for (const CloudflareKeyError &error : errors) {
            // Switching the setting between reads shows that errorDescription looks up the
            // language at call time, not when the error was made.
            m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("en"));
            const QString english = error.errorDescription();
            m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), language);
            const QString translated = error.errorDescription();
            // A translated text equal to the English one shows a missing table entry, and the
            // message names the language and the text.
            QVERIFY2(translated != english, qPrintable(language + QStringLiteral(": ") + english));
            // A leftover "%" would be a placeholder left unfilled.
            QVERIFY2(!translated.contains(QLatin1Char('%')), qPrintable(translated));
            // Filled-in arguments survive translation.
            for (const QString &argument : {QStringLiteral("abuse"), QStringLiteral("418"), QStringLiteral("teapot")}) {
                if (english.contains(argument))
                    QVERIFY2(translated.contains(argument), qPrintable(translated));
            }
        }
    }
}

void OnlineTest::jsonIntegers_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<std::optional<qint64>>("expected");
    const auto none = std::optional<qint64>();
    // Numbers: integral doubles convert, fractions are cut toward zero (-7.9 gives -7), and values
    // outside qint64 such as 1e300 and -1e300 give nothing.
    QTest::newRow("integer") << QByteArray(R"({"n":7})") << std::optional<qint64>(7);
    QTest::newRow("integral double") << QByteArray(R"({"n":7.0})") << std::optional<qint64>(7);
    QTest::newRow("fraction cut") << QByteArray(R"({"n":7.9})") << std::optional<qint64>(7);
    QTest::newRow("negative fraction toward zero") << QByteArray(R"({"n":-7.9})") << std::optional<qint64>(-7);
    // Must come back exactly. As a double, 9223372036854775807 rounds up to 2^63, which is out of
    // range.
    QTest::newRow("largest integer") << QByteArray(R"({"n":9223372036854775807})")
                                     << std::optional<qint64>(std::numeric_limits<qint64>::max());
    QTest::newRow("1e300") << QByteArray(R"({"n":1e300})") << none;
    QTest::newRow("-1e300") << QByteArray(R"({"n":-1e300})") << none;
    // Strings are accepted only as an optional sign followed by digits: no spaces, decimal point
    // or exponent, and no value past 64 bits.
    QTest::newRow("digits") << QByteArray(R"({"n":"42"})") << std::optional<qint64>(42);
    QTest::newRow("plus sign") << QByteArray(R"({"n":"+42"})") << std::optional<qint64>(42);
    QTest::newRow("minus sign") << QByteArray(R"({"n":"-3"})") << std::optional<qint64>(-3);
    QTest::newRow("space before") << QByteArray(R"({"n":" 42"})") << none;
    QTest::newRow("space after") << QByteArray(R"({"n":"42 "})") << none;
    QTest::newRow("sign only") << QByteArray(R"({"n":"-"})") << none;
    QTest::newRow("empty string") << QByteArray(R"({"n":""})") << none;
    QTest::newRow("decimal string") << QByteArray(R"({"n":"4.5"})") << none;
    QTest::newRow("exponent string") << QByteArray(R"({"n":"1e3"})") << none;
    QTest::newRow("string beyond 64 bits") << QByteArray(R"({"n":"99999999999999999999"})") << none;
    // Other JSON types and a missing key all give nothing.
    QTest::newRow("boolean") << QByteArray(R"({"n":true})") << none;
    QTest::newRow("null") << QByteArray(R"({"n":null})") << none;
    QTest::newRow("array") << QByteArray(R"({"n":[1]})") << none;
    QTest::newRow("missing") << QByteArray(R"({"m":1})") << none;
}

void OnlineTest::jsonIntegers()
{
    QFETCH(QByteArray, object);
    QFETCH(std::optional<qint64>, expected);
    // Reads the member "n" from the parsed object.
    QCOMPARE(intFromJSONValue(QJsonDocument::fromJson(object).object(), QStringLiteral("n")), expected);
}

void OnlineTest::clientConfigParsing_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("provider");
    // Defaults come from a default-constructed VelarixClientConfig, so these rows follow whatever
    // it holds.
    const QString defaultModel = VelarixClientConfig().model;
    const QString defaultProvider = VelarixClientConfig().provider;
    // The model is trimmed, so " m-3\n" becomes "m-3".
    QTest::newRow("complete") << QByteArray(R"({"version":3,"model":" m-3\n","provider":"p"})") << qint64(3)
                              << QStringLiteral("m-3") << QStringLiteral("p");
    QTest::newRow("version as digits") << QByteArray(R"({"version":"12"})") << qint64(12) << defaultModel << defaultProvider;
    // A version string with a space is refused and leaves 0, by the same rule as jsonIntegers.
    QTest::newRow("version with a space") << QByteArray(R"({"version":" 12"})") << qint64(0) << defaultModel
                                          << defaultProvider;
    QTest::newRow("version 7.9") << QByteArray(R"({"version":7.9})") << qint64(7) << defaultModel << defaultProvider;
    QTest::newRow("version 1e300") << QByteArray(R"({"version":1e300})") << qint64(0) << defaultModel << defaultProvider;
    // A model of spaces alone and a provider that is not a string both fall back to their
    // defaults.
    QTest::newRow("model of spaces") << QByteArray(R"({"version":1,"model":"   ","provider":5})") << qint64(1)
                                     << defaultModel << defaultProvider;
    QTest::newRow("empty object") << QByteArray("{}") << qint64(0) << defaultModel << defaultProvider;
}

void OnlineTest::clientConfigParsing()
{
    QFETCH(QByteArray, object);
    QFETCH(qint64, version);
    QFETCH(QString, model);
    QFETCH(QString, provider);
    const VelarixClientConfig config = parseClientConfig(QJsonDocument::fromJson(object).object());
    QCOMPARE(config.version, version);
    QCOMPARE(config.model, model);
    QCOMPARE(config.provider, provider);
    // The cache keeps what was parsed.
    QCOMPARE(decodeClientConfig(encodeClientConfig(config)), std::optional(config));
}

// --- Identity storage ----------------------------------------------------------------------

void OnlineTest::storedIdIsTrimmedAndLowerCased()
{
    // installId normalizes what it reads but leaves the stored string untouched, as the last
    // comparison checks.
    const QString stored = QStringLiteral("  6F1C0E4A-2B7D-4C1E-9A3B-0D5E7F9A1B2C \n");
    m_stores->defaults->setString(kIdKey, stored);
    QCOMPARE(installId(), QStringLiteral("6f1c0e4a-2b7d-4c1e-9a3b-0d5e7f9a1b2c"));
    QCOMPARE(m_stores->defaults->stringValue(kIdKey), std::optional(stored));
}

void OnlineTest::newIdIsMadeOnceAndKept()
{
    // With no id stored, a new id is made and saved, and a second call returns the same one.
    const QString first = installId();
    // Lower-case hexadecimal in groups of 8-4-4-4-12.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
    QCOMPARE(m_stores->defaults->stringValue(kIdKey), std::optional(first));
    QCOMPARE(installId(), first);
}

void OnlineTest::keychainCopyOfIdIsMoved_data()
{
    QTest::addColumn<QString>("storedId");
    QTest::addColumn<QString>("keychainId");
    QTest::addColumn<QString>("expected");
    // Only the keychain holds an id: it is trimmed, lower-cased and moved into settings.
    QTest::newRow("no stored id: copy moved") << QString() << QStringLiteral(" ABCD-1 \n") << QStringLiteral("abcd-1");
    // Settings already hold an id: that id is kept and the keychain copy is deleted.
    QTest::newRow("stored id wins, copy deleted") << QStringLiteral("kept-id") << QStringLiteral("other")
                                                  << QStringLiteral("kept-id");
}

void OnlineTest::keychainCopyOfIdIsMoved()
{
    QFETCH(QString, storedId);
    QFETCH(QString, keychainId);
    QFETCH(QString, expected);
    if (!storedId.isEmpty())
        m_stores->defaults->setString(kIdKey, storedId);
    // Both the keychain item and its presence flag must be gone afterwards.
    QVERIFY(keychainSave(keychainId, kIdKey));

    QCOMPARE(installId(), expected);
    QVERIFY(!m_stores->secrets->has(kVelarix, kIdKey));
    QVERIFY(!m_stores->defaults->contains(keychainPresenceKey(kIdKey)));
    // The settings copy may keep its original form, so it is normalized before comparing.
    QCOMPARE(m_stores->defaults->stringValue(kIdKey).value_or(QString()).trimmed().toLower(), expected);
}

void OnlineTest::legacyTokenMovesOnlyWhenSafe_data()
{
    QTest::addColumn<QString>("keychainToken");  // planted with its flag; empty: none
    QTest::addColumn<bool>("flagWithoutItem");    // a flag left over from a deleted item
    QTest::addColumn<bool>("keychainRefuses");
    QTest::addColumn<QString>("expectedToken");   // what storedInstallToken gives
    QTest::addColumn<bool>("legacyCopyKept");

    // Nothing in the keychain: the plain copy moves in, trimmed to "old-token", and leaves
    // settings.
    QTest::newRow("moved into an empty keychain") << QString() << false << false << QStringLiteral("old-token") << false;
    // A token already in the keychain wins, and the plain copy is dropped without overwriting it.
    QTest::newRow("keychain token wins") << QStringLiteral("new-token") << false << false << QStringLiteral("new-token")
                                         << false;
    // A presence flag with no item behind it must not be taken as a stored token; the plain copy
    // still moves in.
    QTest::newRow("stale flag does not cost the copy") << QString() << true << false << QStringLiteral("old-token")
                                                       << false;
    // The keychain refuses writes: no token is returned, and the plain copy stays and is reported
    // by hasUnmigratedLegacyToken.
    QTest::newRow("keychain refuses: copy kept") << QString() << false << true << QString() << true;
}

void OnlineTest::legacyTokenMovesOnlyWhenSafe()
{
    QFETCH(QString, keychainToken);
    QFETCH(bool, flagWithoutItem);
    QFETCH(bool, keychainRefuses);
    QFETCH(QString, expectedToken);
    QFETCH(bool, legacyCopyKept);

    // Planted with surrounding spaces, to show that the moved token is trimmed.
    m_stores->defaults->setString(kTokenAccount, QStringLiteral("  old-token\n"));
    if (!keychainToken.isEmpty())
        QVERIFY(keychainSave(keychainToken, kTokenAccount));
    if (flagWithoutItem)
        m_stores->defaults->setBool(keychainPresenceKey(kTokenAccount), true);
    // Every keychain write then reports Failed until failWrites is called with nullopt.
    if (keychainRefuses)
        m_stores->secrets->failWrites(SecretStore::Status::Failed);

    QCOMPARE(storedInstallToken().value_or(QString()), expectedToken);
    QCOMPARE(m_stores->defaults->contains(kTokenAccount), legacyCopyKept);
    QCOMPARE(hasUnmigratedLegacyToken(), legacyCopyKept);
    // Whatever storedInstallToken returned must also be what the keychain holds now.
    if (!expectedToken.isEmpty())
        QCOMPARE(m_stores->secrets->get(kVelarix, kTokenAccount), expectedToken.toUtf8());

    // Once the keychain takes it, the copy moves.
    m_stores->secrets->failWrites(std::nullopt);
    // In the refusing row the retry now moves "old-token"; in the other rows the token is
    // unchanged.
    QCOMPARE(storedInstallToken().value_or(QString()), expectedToken.isEmpty() ? QStringLiteral("old-token") : expectedToken);
    QVERIFY(!m_stores->defaults->contains(kTokenAccount));
}

void OnlineTest::resetAndPurge()
{
    m_stores->defaults->setString(kIdKey, QStringLiteral("id-1"));
    m_stores->defaults->setString(kTokenAccount, QStringLiteral("plain-copy"));
    QVERIFY(keychainSave(QStringLiteral("tok"), kTokenAccount));
    // Every legacy account gets an item, each saved through keychainSave.
    for (const char *account : kLegacyCloudflareKeyAccounts)
        QVERIFY(keychainSave(QStringLiteral("legacy"), QString::fromLatin1(account)));
    // Put straight into the memory store, so no presence flag goes with it. It must survive both
    // the purge and the reset.
    m_stores->secrets->put(kVelarix, QStringLiteral("unflagged"), "x");

    // Removes each legacy item together with its presence flag.
    purgeLegacyCloudflareKeys();
    for (const char *account : kLegacyCloudflareKeyAccounts) {
        QVERIFY(!m_stores->secrets->has(kVelarix, QString::fromLatin1(account)));
        QVERIFY(!m_stores->defaults->contains(keychainPresenceKey(QString::fromLatin1(account))));
    }

    // Reset clears the id, the plain token copy and the keychain token.
    QVERIFY(resetInstallIdentity());
    QVERIFY(!m_stores->defaults->contains(kIdKey));
    QVERIFY(!m_stores->defaults->contains(kTokenAccount));
    QVERIFY(!m_stores->secrets->has(kVelarix, kTokenAccount));
    QCOMPARE(storedInstallToken(), std::nullopt);
    // With the old id cleared, installId makes a new one.
    QVERIFY(installId() != QStringLiteral("id-1"));
    QVERIFY(m_stores->secrets->has(kVelarix, QStringLiteral("unflagged")));

    // A token the keychain will not delete must not go out with the next id.
    QVERIFY(keychainSave(QStringLiteral("tok-2"), kTokenAccount));
    // With deletes failing, reset reports false, so a new id does not go out beside a token that
    // cannot be removed.
    m_stores->secrets->failRemoves(SecretStore::Status::Failed);
    QVERIFY(!resetInstallIdentity());
}

// --- Registration ------------------------------------------------------------------------

void OnlineTest::registerRequest_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    // An "unknown" version and an empty build: no X-App-Build header and no appBuild member are
    // expected.
    QTest::newRow("with a build") << QStringLiteral("2.3.4") << QStringLiteral("57");
    QTest::newRow("without a build") << QStringLiteral("unknown") << QString();
}

void OnlineTest::registerRequest()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    makeClient(options(version, build));

    // registerInstall only talks to the worker. The token returned must be the one the fake worker
    // issued for that id, and nothing is stored.
    const QString token = run(m_client->registerInstall(worker(), QStringLiteral("id-under-test")));
    QCOMPARE(token, m_worker->tokens.value(QStringLiteral("id-under-test")));
    QCOMPARE(storedInstallToken(), std::nullopt); // registering stores nothing

    const QList<RecordedRequest> sent = m_worker->requestsTo(QStringLiteral("/v1/register"));
    QCOMPARE(sent.size(), 1);
    const RecordedRequest &request = sent.first();
    QCOMPARE(request.method, QByteArray("POST"));
    // The order in which the register request sets its headers. There is no authorization header,
    // since no token exists yet.
    QStringList expectedOrder = {"content-type", "accept", "x-app-version", "x-install-id"};
    if (!build.isEmpty())
        expectedOrder.append(QStringLiteral("x-app-build"));
    QCOMPARE(serviceHeaderOrder(request), expectedOrder);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("X-App-Version"), version.toUtf8());
    QCOMPARE(request.header("X-Install-Id"), QByteArray("id-under-test"));
    QCOMPARE(request.header("X-App-Build"), build.toUtf8());

    const QJsonObject body = jsonBody(request);
    // Keys are sorted on both sides, so only the set of members is compared, not their order.
    QStringList members = {"appVersion", "deviceFingerprint", "installId"};
    if (!build.isEmpty())
        members.append(QStringLiteral("appBuild"));
    members.sort();
    QStringList keys = body.keys();
    keys.sort();
    QCOMPARE(keys, members);
    QCOMPARE(body.value(QStringLiteral("installId")).toString(), QStringLiteral("id-under-test"));
    QCOMPARE(body.value(QStringLiteral("appVersion")).toString(), version);
    QCOMPARE(body.value(QStringLiteral("deviceFingerprint")).toString(), QStringLiteral("fingerprint-of-this-machine"));
    if (!build.isEmpty())
        QCOMPARE(body.value(QStringLiteral("appBuild")).toString(), build);
}

void OnlineTest::registerReplyShapes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // a token, or "error:<kind>" / "json-error"
    // The token is trimmed. A blank token, a token that is not a string, or a top-level array
    // gives badResponse.
    QTest::newRow("padded token") << 200 << QByteArray(R"({"installToken":"  t-1 \n"})") << QStringLiteral("t-1");
    QTest::newRow("token of spaces") << 200 << QByteArray(R"({"installToken":"   "})")
                                     << QStringLiteral("error:badResponse");
    QTest::newRow("token not a string") << 200 << QByteArray(R"({"installToken":5})") << QStringLiteral("error:badResponse");
    QTest::newRow("array") << 200 << QByteArray(R"(["t"])") << QStringLiteral("error:badResponse");
    // Text that is not JSON raises JsonParseError rather than CloudflareKeyError.
    QTest::newRow("not JSON") << 200 << QByteArray("token=t") << QStringLiteral("json-error");
    // Failure statuses give the same kinds as validateCloudflareResponse does for other replies.
    QTest::newRow("banned") << 403 << QByteArray(R"({"error":"install_banned"})") << QStringLiteral("error:installBanned");
    QTest::newRow("server error") << 503 << QByteArray("down") << QStringLiteral("error:http");
}

void OnlineTest::registerReplyShapes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    // The scripted reply answers the first registration; any later one would get the worker's
    // normal answer.
    m_worker->registerScript = {FakeResponse::json(status, body)};
    QString result;
    try {
        result = run(m_client->registerInstall(worker(), QStringLiteral("id")));
    } catch (const CloudflareKeyError &error) {
        // Kinds outside this table read as "other", which no row expects.
        static const QHash<Kind, QString> names = {{Kind::badResponse, "badResponse"},
                                                   {Kind::installBanned, "installBanned"},
                                                   {Kind::http, "http"}};
        result = QStringLiteral("error:") + names.value(error.kind(), QStringLiteral("other"));
    } catch (const JsonParseError &) {
        result = QStringLiteral("json-error");
    }
    QCOMPARE(result, outcome);
}

void OnlineTest::conflictTwiceGivesUpAfterTwoRegistrations()
{
    const QString firstId = installId();
    const auto conflict = FakeResponse::json(409, R"({"error":"already_registered"})");
    // Three conflicts are scripted though only two may be used, so a third registration would also
    // be refused and would show up in the count of three.
    m_worker->registerScript = {conflict, conflict, conflict};

    // Registers the current id, gets 409, makes a new id and registers once more, then gives up
    // with the second 409.
    const auto error = keyErrorOf(m_client->ensureInstallToken(worker()));
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::http);
    QCOMPARE(error->status(), qint64(409));

    const QList<RecordedRequest> sent = m_worker->requestsTo(QStringLiteral("/v1/register"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(jsonBody(sent[0]).value(QStringLiteral("installId")).toString(), firstId);
    const QString secondId = jsonBody(sent[1]).value(QStringLiteral("installId")).toString();
    QVERIFY(secondId != firstId);
    // The new id stays stored even though no token came with it.
    QCOMPARE(m_stores->defaults->stringValue(kIdKey), std::optional(secondId));
    QCOMPARE(storedInstallToken(), std::nullopt);
}

void OnlineTest::conflictOnceRegistersNewIdentity()
{
    const QString firstId = installId();
    // An entry for the current id makes the fake worker refuse to register it again, as the two
    // registrations counted below show.
    m_worker->tokens.insert(firstId, QStringLiteral("someone-elses-token"));

    const InstallCredentials creds = run(m_client->ensureInstallCredentials(worker()));
    QVERIFY(creds.installId != firstId);
    QCOMPARE(creds.token, m_worker->tokens.value(creds.installId));
    QCOMPARE(installId(), creds.installId);
    QCOMPARE(storedInstallToken(), std::optional(creds.token));
    QCOMPARE(m_worker->registrations(), 2);

    // The very next request carries the pair that was registered.
    QCOMPARE(run(callEndpoint(QStringLiteral("/v1/translate"))), QStringLiteral("Hallo Welt"));
    // The fake worker accepts a translate request only when the header, the token and the body id
    // all match, so a stale id anywhere would have failed the call above.
    const RecordedRequest sent = m_worker->requestsTo(QStringLiteral("/v1/translate")).constFirst();
    QCOMPARE(sent.header("X-Install-Id"), creds.installId.toUtf8());
    QCOMPARE(jsonBody(sent).value(QStringLiteral("installId")).toString(), creds.installId);
}

void OnlineTest::concurrentCallersShareOneRegistration()
{
    // A 100 ms delay keeps the registration open long enough for all three callers to join it.
    m_worker->registerDelay = std::chrono::milliseconds(100);
    // Eager tasks: all three are waiting for the reply before any of them finishes.
    auto first = m_client->ensureInstallToken(worker());
    auto second = m_client->ensureInstallToken(worker());
    auto translation = callEndpoint(QStringLiteral("/v1/translate"));

    // The tasks are run one after another, but all of them progress in the same event loop while
    // any one is awaited.
    const QString a = run(std::move(first));
    const QString b = run(std::move(second));
    QCOMPARE(run(std::move(translation)), QStringLiteral("Hallo Welt"));
    // One registration served all three callers, including the translation, which needed a token
    // too.
    QCOMPARE(m_worker->registrations(), 1);
    QCOMPARE(a, b);
    QCOMPARE(storedInstallToken(), std::optional(a));
    QCOMPARE(m_worker->tokens.value(installId()), a);
}

void OnlineTest::installTokenIsReadOffTheEventLoop()
{
    const InstallCredentials registered = run(m_client->ensureInstallCredentials(worker()));

    // The keychain answers only once the event loop has turned again.
    auto gated = std::make_shared<GatedSecretStore>(m_stores->secrets);
    // The gated store wraps the same memory store, so the token registered above is found through
    // it.
    SecretStore::setShared(gated);
    // The gate opens only when the event loop next runs its timers. A keychain call that blocked
    // this thread would wait out the 20 s bound instead.
    QTimer::singleShot(0, this, [gated] { gated->open(); });
    const InstallCredentials again = run(m_client->ensureInstallCredentials(worker()));
    // The plain store is restored before any check, so a failing comparison leaves no gated store
    // behind for later tests.
    SecretStore::setShared(m_stores->secrets);
    QCOMPARE(again, registered);
    // A count above zero shows the gated store was actually consulted.
    QVERIFY(gated->calls() > 0);
    QVERIFY(!gated->heldUpTheEventLoop());
    QCOMPARE(m_worker->registrations(), 1);
}

void OnlineTest::keychainUnavailableDoesNotRegisterAgain()
{
    // Writes fail, so the token from the first registration cannot be stored.
    m_stores->secrets->failWrites(SecretStore::Status::Failed);
    // Three attempts, yet one registration in all: the client holds on to the token it was issued
    // instead of registering again each time.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto error = keyErrorOf(callEndpoint(QStringLiteral("/v1/quota")));
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::keychainUnavailable);
    }
    QCOMPARE(m_worker->registrations(), 1);
    // No quota request went out, since no stored token could be used.
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/quota")).size(), 0);

    // The keychain is back: the token issued earlier is stored and used, no new registration.
    m_stores->secrets->failWrites(std::nullopt);
    // The reply is the worker's normal quota, whose day bucket callEndpoint returns.
    QCOMPARE(run(callEndpoint(QStringLiteral("/v1/quota"))), QStringLiteral("2026-12-14"));
    QCOMPARE(m_worker->registrations(), 1);
    QCOMPARE(storedInstallToken(), std::optional(m_worker->tokens.value(installId())));
}

void OnlineTest::legacyTokenStuckOutsideKeychainIsReported()
{
    // A plain legacy token that the keychain refuses to take: the client reports
    // keychainUnavailable instead of registering.
    m_stores->defaults->setString(kTokenAccount, QStringLiteral("old-token"));
    m_stores->secrets->failWrites(SecretStore::Status::AccessDenied);
    const auto error = keyErrorOf(callEndpoint(QStringLiteral("/v1/translate")));
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::keychainUnavailable);
    // Nothing at all reached the worker, neither a registration nor the translation.
    QCOMPARE(m_worker->server.requestCount(), 0);
    QCOMPARE(m_stores->defaults->stringValue(kTokenAccount), std::optional(QStringLiteral("old-token")));
}

void OnlineTest::legacyTokenBesideAnUnreadableKeychainCopyIsKept()
{
    // The keychain holds the current token but refuses to read it; an older plain copy
    // still sits in the settings. Neither may be lost or overwritten by the other.
    const InstallCredentials creds = registered();
    m_stores->defaults->setString(kTokenAccount, QStringLiteral("old-token"));
    // Reads are denied while the stored item stays in place.
    m_stores->secrets->failReads(SecretStore::Status::AccessDenied);
    const auto error = keyErrorOf(callEndpoint(QStringLiteral("/v1/translate")));
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::keychainUnavailable);
    QCOMPARE(m_worker->server.requestCount(), 0);
    QCOMPARE(m_stores->defaults->stringValue(kTokenAccount), std::optional(QStringLiteral("old-token")));
    QVERIFY(hasUnmigratedLegacyToken());
    // The keychain still holds the registered token, untouched by the plain copy.
    QCOMPARE(m_stores->secrets->get(kVelarix, kTokenAccount), creds.token.toUtf8());

    // Readable again: the keychain's token wins and the plain copy goes.
    m_stores->secrets->failReads(std::nullopt);
    // With reads working again the keychain's token is used without a new registration, and the
    // plain copy is deleted.
    QCOMPARE(run(callEndpoint(QStringLiteral("/v1/translate"))), QStringLiteral("Hallo Welt"));
    QCOMPARE(m_worker->registrations(), 0);
    QCOMPARE(m_worker->server.lastRequest().header("Authorization"), "Bearer " + creds.token.toUtf8());
    QVERIFY(!m_stores->defaults->contains(kTokenAccount));
}

void OnlineTest::lockedKeychainIsReportedWithoutRegistering()
{
    const InstallCredentials creds = registered();
    m_stores->secrets->failReads(SecretStore::Status::AccessDenied);
    // Both endpoints must report the locked keychain.
    for (const QString endpoint : {"/v1/translate", "/v1/quota"}) {
        const auto error = keyErrorOf(callEndpoint(endpoint));
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::keychainUnavailable);
    }
    // No request went out for either endpoint, and no registration either.
    QCOMPARE(m_worker->server.requestCount(), 0);

    // Unlocked again: the same identity goes on working.
    m_stores->secrets->failReads(std::nullopt);
    QCOMPARE(run(callEndpoint(QStringLiteral("/v1/translate"))), QStringLiteral("Hallo Welt"));
    QCOMPARE(m_worker->registrations(), 0);
    // The same id is kept after the lock.
    QCOMPARE(installId(), creds.installId);
}

// --- Authorized requests -------------------------------------------------------------------

void OnlineTest::authorizedHeaders_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("queryName");
    QTest::addColumn<bool>("queryIsId");
    // Each endpoint sends exactly one query item: env=prod, except quota, which sends the install
    // id.
    QTest::newRow("bootstrap") << QStringLiteral("/v1/bootstrap") << QByteArray("GET") << QStringLiteral("env") << false;
    QTest::newRow("quota") << QStringLiteral("/v1/quota") << QByteArray("GET") << QStringLiteral("installId") << true;
    QTest::newRow("translate") << QStringLiteral("/v1/translate") << QByteArray("POST") << QStringLiteral("env") << false;
}

void OnlineTest::authorizedHeaders()
{
    QFETCH(QString, endpoint);
    QFETCH(QByteArray, method);
    QFETCH(QString, queryName);
    QFETCH(bool, queryIsId);
    const InstallCredentials creds = registered();

    run(callEndpoint(endpoint));
    QCOMPARE(m_worker->registrations(), 0); // a stored token is used as it is
    const QList<RecordedRequest> sent = m_worker->requestsTo(endpoint);
    QCOMPARE(sent.size(), 1);
    const RecordedRequest &request = sent.first();
    QCOMPARE(request.method, method);
    // The order of the client's own headers on authorized calls; content-type comes last and only
    // on POST.
    QStringList order = {"authorization", "accept", "x-install-id", "x-billing-env", "x-app-version", "x-app-build"};
    if (method == "POST")
        order.append(QStringLiteral("content-type"));
    QCOMPARE(serviceHeaderOrder(request), order);
    QCOMPARE(request.header("Authorization"), "Bearer " + creds.token.toUtf8());
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("X-Install-Id"), creds.installId.toUtf8());
    QCOMPARE(request.header("X-Billing-Env"), QByteArray("prod"));
    QCOMPARE(request.header("X-App-Version"), QByteArray("2.3.4"));
    QCOMPARE(request.header("X-App-Build"), QByteArray("57"));
    QCOMPARE(request.queryItems().queryItems().size(), 1);
    QCOMPARE(request.queryItems().queryItemValue(queryName), queryIsId ? creds.installId : QStringLiteral("prod"));

    // Only translate posts a body, and it repeats the version, build and id from the headers.
    if (method == "POST") {
        const QJsonObject body = jsonBody(request);
        QCOMPARE(body.value(QStringLiteral("text")).toString(), QStringLiteral("Hello world"));
        QCOMPARE(body.value(QStringLiteral("systemPrompt")).toString(), QStringLiteral("Translate."));
        QCOMPARE(body.value(QStringLiteral("model")).toString(), QStringLiteral("m-1"));
        QCOMPARE(body.value(QStringLiteral("appVersion")).toString(), QStringLiteral("2.3.4"));
        QCOMPARE(body.value(QStringLiteral("appBuild")).toString(), QStringLiteral("57"));
        QCOMPARE(body.value(QStringLiteral("installId")).toString(), creds.installId);
    }
}

void OnlineTest::firstUnauthorizedReply_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("refusal");
    // Twelve rows: three endpoints times four kinds of refusal.
    for (const QString endpoint : {"/v1/bootstrap", "/v1/quota", "/v1/translate"}) {
        for (const QString refusal : {"revoked", "refused twice", "banned", "forbidden"})
            QTest::newRow(qPrintable(endpoint + QStringLiteral(", ") + refusal)) << endpoint << refusal;
    }
}

void OnlineTest::firstUnauthorizedReply()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, refusal);
    const InstallCredentials old = registered();

    const auto unauthorized = FakeResponse::json(401, R"({"error":"invalid_token"})");
    // revoked: the worker forgets the id, so the old token fails and a renewal succeeds. refused
    // twice: every reply is 401, even after renewal. banned: a 401 carrying install_banned.
    // Otherwise: a plain 403.
    if (refusal == QLatin1String("revoked"))
        m_worker->revoke(old.installId);
    else if (refusal == QLatin1String("refused twice"))
        m_worker->endpointScript[endpoint] = {unauthorized, unauthorized, unauthorized};
    else if (refusal == QLatin1String("banned"))
        m_worker->endpointScript[endpoint] = {FakeResponse::json(401, R"({"error":"install_banned","reason":"abuse"})")};
    else
        m_worker->endpointScript[endpoint] = {FakeResponse::json(403, R"({"error":"forbidden"})")};

    std::optional<CloudflareKeyError> error;
    try {
        run(callEndpoint(endpoint));
    } catch (const CloudflareKeyError &e) {
        error = e;
    }
    const QList<RecordedRequest> sent = m_worker->requestsTo(endpoint);

    if (refusal == QLatin1String("revoked") || refusal == QLatin1String("refused twice")) {
        // Exactly one renewal and one more request, with the new pair everywhere.
        QCOMPARE(m_worker->registrations(), 1);
        QCOMPARE(sent.size(), 2);
        // Reads the pair now stored, which must be the renewed one.
        const InstallCredentials renewed{installId(), storedInstallToken().value_or(QString())};
        QVERIFY(renewed.installId != old.installId);
        QCOMPARE(renewed.token, m_worker->tokens.value(renewed.installId));
        QCOMPARE(sent[0].header("X-Install-Id"), old.installId.toUtf8());
        QCOMPARE(sent[1].header("X-Install-Id"), renewed.installId.toUtf8());
        QCOMPARE(sent[1].header("Authorization"), "Bearer " + renewed.token.toUtf8());
        if (endpoint == QLatin1String("/v1/quota"))
            QCOMPARE(sent[1].queryItems().queryItemValue(QStringLiteral("installId")), renewed.installId);
        if (endpoint == QLatin1String("/v1/translate")) {
            QCOMPARE(jsonBody(sent[1]).value(QStringLiteral("installId")).toString(), renewed.installId);
            QCOMPARE(jsonBody(sent[1]).value(QStringLiteral("text")).toString(), QStringLiteral("Hello world"));
        }
        if (refusal == QLatin1String("revoked")) {
            // After a revocation, the retry with the renewed pair succeeds.
            QVERIFY2(!error, error ? error->what() : "");
        } else {
            // A second 401 after the renewal is final: there is no further renewal.
            QVERIFY(error);
            QCOMPARE(error->kind(), Kind::unauthorized);
        }
        return;
    }

    // A ban or a 403: no renewal, the identity stays as it was.
    QVERIFY(error);
    // A ban or a 403 gives its kind straight away.
    QCOMPARE(error->kind(), refusal == QLatin1String("banned") ? Kind::installBanned : Kind::unauthorized);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(m_worker->registrations(), 0);
    QCOMPARE(installId(), old.installId);
    QCOMPARE(storedInstallToken(), std::optional(old.token));
}

void OnlineTest::concurrentRefusalsRenewOnce()
{
    const InstallCredentials old = registered();
    m_worker->revoke(old.installId);
    // Endpoint replies take 30 ms and the registration 60 ms, so the three refusals come back
    // while the one renewal is still running.
    m_worker->endpointDelay = std::chrono::milliseconds(30);
    m_worker->registerDelay = std::chrono::milliseconds(60);

    auto first = callEndpoint(QStringLiteral("/v1/translate"));
    auto second = callEndpoint(QStringLiteral("/v1/quota"));
    auto third = callEndpoint(QStringLiteral("/v1/translate"));
    QCOMPARE(run(std::move(first)), QStringLiteral("Hallo Welt"));
    QCOMPARE(run(std::move(second)), QStringLiteral("2026-12-14"));
    QCOMPARE(run(std::move(third)), QStringLiteral("Hallo Welt"));

    QCOMPARE(m_worker->registrations(), 1);
    // Only the renewed id holds a token: the revoked one was removed and no second new id was
    // registered.
    QCOMPARE(m_worker->tokens.size(), 1);
    QCOMPARE(m_worker->tokens.value(installId()), storedInstallToken().value_or(QString()));
    // Every request after the renewal carried the renewed pair (the worker checks it).
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/translate")).size(), 4);
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/quota")).size(), 2);
}

void OnlineTest::refusedAddressesSendNothing_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<Kind>("kind");
    // Plain http to a host other than loopback.
    QTest::newRow("plain http to another host") << QStringLiteral("http://worker.example.dev") << Kind::invalidURL;
    // "  / " trims to nothing, and the client has no built-in address.
    QTest::newRow("no address and no built-in one") << QStringLiteral("  / ") << Kind::notConfigured;
}

void OnlineTest::refusedAddressesSendNothing()
{
    QFETCH(QString, setting);
    QFETCH(Kind, kind);
    // The four calls that take a worker setting. Each must fail with the same kind before sending
    // anything.
    const QList<std::function<QCoro::Task<void>()>> calls = {
        [&]() -> QCoro::Task<void> { co_await m_client->fetchBootstrap(setting); },
        [&]() -> QCoro::Task<void> { co_await m_client->fetchQuota(setting); },
        [&]() -> QCoro::Task<void> { co_await m_client->translate(QStringLiteral("t"), QString(), QString(), setting); },
        [&]() -> QCoro::Task<void> { co_await m_client->syncConfig(false, setting); },
    };
    for (const auto &call : calls) {
        const auto error = keyErrorOf(call());
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
    }
}

void OnlineTest::translationWithoutAnAddressNamesTheSetting()
{
    // The expected text holds only when the shared client names no built-in address.
    if (!CloudflareClient::shared().options().builtInBaseURL.isEmpty())
        QSKIP("this build names a built-in address for the online service");
    // The online provider chosen and nothing set: whether or not an earlier run left a
    // configuration behind, the user reads what is missing and where to set it, and nothing
    // goes out.
    QSignalSpy replies(&HttpClient::networkManager(), &QNetworkAccessManager::finished);
    // Both the missing address and the setting's name must appear in the text the user reads.
    const QString expected = QStringLiteral(
        "The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.");
    // Run once without and once with a cached configuration; the cache must not change the
    // outcome.
    for (const bool cached : {false, true}) {
        if (cached)
            saveClientConfig(VelarixClientConfig{5, QStringLiteral("cached-model"), QStringLiteral("p")});
        TranslationRequest request;
        request.text = QStringLiteral("Hello world");
        request.provider = AIProvider::velarix;
        request.systemPrompt = QStringLiteral("Translate.");
        request.sourceLanguage = QStringLiteral("English");
        request.targetLanguage = QStringLiteral("German");
        const auto error = keyErrorOf(translateRequest(request));
        QVERIFY2(error, cached ? "with a cached configuration" : "without a cached configuration");
        QCOMPARE(error->kind(), Kind::notConfigured);
        QCOMPARE(error->errorDescription(), expected);
    }
    // No reply finished on the shared network manager, so no request was even attempted.
    QCOMPARE(replies.count(), 0);
    QCOMPARE(m_worker->server.requestCount(), 0);
}

// --- Configuration, quota and translation --------------------------------------------------

void OnlineTest::configVersionRule_data()
{
    QTest::addColumn<int>("cachedVersion"); // -1: nothing cached
    QTest::addColumn<int>("fetchedVersion");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("updated");

    // A fetched config replaces the cache only when its version is higher, or when the sync is
    // forced. An equal version with another model stays unchanged.
    QTest::newRow("same version, other model") << 3 << 3 << false << false;
    QTest::newRow("higher version") << 3 << 4 << false << true;
    QTest::newRow("lower version") << 3 << 2 << false << false;
    // With nothing cached, even version 0 is taken.
    QTest::newRow("no cache, version 0") << -1 << 0 << false << true;
    QTest::newRow("forced, lower version") << 3 << 2 << true << true;
}

void OnlineTest::configVersionRule()
{
    QFETCH(int, cachedVersion);
    QFETCH(int, fetchedVersion);
    QFETCH(bool, force);
    QFETCH(bool, updated);

    const VelarixClientConfig cached{cachedVersion, QStringLiteral("cached-model"), QStringLiteral("cached-provider")};
    if (cachedVersion >= 0)
        saveClientConfig(cached);
    // The worker answers with environment "canary".
    m_worker->bootstrapReply = QJsonObject{
        {QStringLiteral("config"), QJsonObject{{QStringLiteral("version"), fetchedVersion},
                                               {QStringLiteral("model"), QStringLiteral("fetched-model")},
                                               {QStringLiteral("provider"), QStringLiteral("fetched-provider")}}},
        {QStringLiteral("env"), QStringLiteral("canary")}};
    const VelarixClientConfig fetched{fetchedVersion, QStringLiteral("fetched-model"), QStringLiteral("fetched-provider")};

    const CloudflareSyncResult result = run(m_client->syncConfig(force, worker()));
    const VelarixClientConfig inForce = updated ? fetched : cached;
    QCOMPARE(result.outcome,
             updated ? CloudflareSyncResult::Outcome::updated : CloudflareSyncResult::Outcome::unchanged);
    QCOMPARE(result.bootstrap.config, inForce);
    // The environment follows the config in force: the fetched "canary" when updated, otherwise
    // "prod".
    QCOMPARE(result.bootstrap.environment, updated ? QStringLiteral("canary") : QStringLiteral("prod"));
    QCOMPARE(loadCachedClientConfig(), std::optional(inForce));
    QCOMPARE(m_config->currentClientConfig(), inForce);
    QCOMPARE(m_config->currentBootstrap(), result.bootstrap);
}

void OnlineTest::bootstrapReplyShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "model/provider/version/env", or "error:badResponse" / "json-error"
    // A missing or ill-typed config and env fall back to the defaults, with version 0 and env
    // "prod".
    QTest::newRow("without config") << QByteArray(R"({"env":"prod"})")
                                    << QStringLiteral("gemini-3.1-flash-lite/gemini/0/prod");
    QTest::newRow("config not an object, env not a string") << QByteArray(R"({"config":"x","env":3})")
                                                            << QStringLiteral("gemini-3.1-flash-lite/gemini/0/prod");
    // A version given as digits is taken as 8; the provider keeps its default.
    QTest::newRow("version as digits, env kept") << QByteArray(R"({"config":{"version":"8","model":"m"},"env":"dev"})")
                                                 << QStringLiteral("m/gemini/8/dev");
    // A top-level array is badResponse; text that is not JSON raises JsonParseError.
    QTest::newRow("array") << QByteArray("[]") << QStringLiteral("error:badResponse");
    QTest::newRow("not JSON") << QByteArray("<html/>") << QStringLiteral("json-error");
}

void OnlineTest::bootstrapReplyShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    registered();
    m_worker->endpointScript[QStringLiteral("/v1/bootstrap")] = {FakeResponse::json(200, body)};
    QString result;
    try {
        const CloudflareBootstrap b = run(m_client->fetchBootstrap(worker()));
        // Joins model, provider, version and environment with slashes, to compare against one
        // string.
        result = QStringLiteral("%1/%2/%3/%4").arg(b.config.model, b.config.provider).arg(b.config.version).arg(b.environment);
    } catch (const CloudflareKeyError &error) {
        result = error.kind() == Kind::badResponse ? QStringLiteral("error:badResponse") : QString::fromUtf8(error.what());
    } catch (const JsonParseError &) {
        result = QStringLiteral("json-error");
    }
    QCOMPARE(result, outcome);
}

void OnlineTest::bootstrapFromCacheIsProd()
{
    // With nothing cached and nothing fetched, currentBootstrap throws missingCachedConfig, while
    // currentClientConfig quietly gives the default.
    const auto error = [&]() -> std::optional<CloudflareKeyError> {
        try {
            m_config->currentBootstrap();
        } catch (const CloudflareKeyError &e) {
            return e;
        }
        return std::nullopt;
    }();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::missingCachedConfig);
    QCOMPARE(m_config->currentClientConfig(), VelarixClientConfig());

    // A sync from the worker with another environment, then a new process with that cache.
    m_worker->bootstrapReply[QStringLiteral("env")] = QStringLiteral("staging");
    // The sync adopts the environment "staging", which the next launch does not see.
    QCOMPARE(run(m_client->syncConfig(false, worker())).bootstrap.environment, QStringLiteral("staging"));
    // A second cache acts as the next launch: nothing is loaded until currentBootstrap reads the
    // stored config.
    CloudflareConfigCache nextLaunch;
    QCOMPARE(nextLaunch.loadedBootstrap(), std::nullopt);
    const CloudflareBootstrap fromCache = nextLaunch.currentBootstrap();
    QCOMPARE(fromCache.environment, QStringLiteral("prod"));
    // "worker-model" is the model in the fake worker's normal bootstrap reply.
    QCOMPARE(fromCache.config.model, QStringLiteral("worker-model"));
    QCOMPARE(nextLaunch.loadedBootstrap(), std::optional(fromCache));

    // Once in memory, the store is no longer read.
    m_stores->defaults->remove(QString::fromLatin1(kClientConfigCacheKey));
    QCOMPARE(nextLaunch.currentBootstrap(), fromCache);
}

void OnlineTest::quotaParsing_data()
{
    QTest::addColumn<QByteArray>("quota");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("dayBucket");
    // All six counters are required, while dayBucket is optional.
    QTest::newRow("numbers") << QByteArray(R"({"dayUsed":1,"dayLimit":2,"dayRemaining":1,"minuteUsed":0,"minuteLimit":5,"minuteRemaining":5,"dayBucket":"d1"})")
                             << true << QStringLiteral("d1");
    // Signed digit strings count, including a negative remaining value.
    QTest::newRow("numeric strings") << QByteArray(R"({"dayUsed":"1","dayLimit":"+2","dayRemaining":"1","minuteUsed":"0","minuteLimit":"5","minuteRemaining":"-5"})")
                                     << true << QString();
    // One counter missing makes the quota incomplete.
    QTest::newRow("a counter missing") << QByteArray(R"({"dayUsed":1,"dayLimit":2,"dayRemaining":1,"minuteUsed":0,"minuteLimit":5})")
                                       << false << QString();
    // So does a counter that does not fit in 64 bits.
    QTest::newRow("a counter beyond 64 bits") << QByteArray(R"({"dayUsed":1e300,"dayLimit":2,"dayRemaining":1,"minuteUsed":0,"minuteLimit":5,"minuteRemaining":5})")
                                              << false << QString();
    QTest::newRow("not an object") << QByteArray(R"("full")") << false << QString();
}

void OnlineTest::quotaParsing()
{
    QFETCH(QByteArray, quota);
    QFETCH(bool, complete);
    QFETCH(QString, dayBucket);
    registered();
    // Counts quotaDidChange signals from the notifier the quota store was built with.
    QSignalSpy changes(m_notifier.get(), &CloudflareQuotaNotifier::quotaDidChange);
    // The same quota object is wrapped once in a quota reply and once in a translate reply whose
    // text is " Hallo ".
    const QByteArray reply = "{\"quota\":" + quota + "}";
    const QByteArray translated = "{\"text\":\" Hallo \",\"quota\":" + quota + "}";
    m_worker->endpointScript[QStringLiteral("/v1/quota")] = {FakeResponse::json(200, reply)};
    m_worker->endpointScript[QStringLiteral("/v1/translate")] = {FakeResponse::json(200, translated)};

    // The quota request.
    const auto error = keyErrorOf(m_client->fetchQuota(worker()));
    if (complete) {
        QVERIFY2(!error, error ? error->what() : "");
        const std::optional<CloudflareQuota> stored = m_quota->current();
        QVERIFY(stored);
        QCOMPARE(stored->dayBucket, dayBucket);
        QCOMPARE(stored->dayLimit, qint64(2));
        QCOMPARE(loadCachedQuota(), stored);
        // The change notice is delivered later through the event loop, so it is waited for.
        QVERIFY(changes.wait(test::kStateWaitMs));
        QCOMPARE(changes.size(), 1);
    } else {
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::badResponse);
        // An incomplete quota is refused whole, and nothing is kept in memory or cached.
        QCOMPARE(m_quota->current(), std::nullopt);
        QCOMPARE(loadCachedQuota(), std::nullopt);
    }

    // A translation reply carrying the same quota: the translation never depends on it.
    m_quota->store(CloudflareQuota{9, 9, 9, 9, 9, 9, QStringLiteral("before")});
    // Storing also sends a notice; it is awaited and cleared before the translation.
    QVERIFY(changes.wait(test::kStateWaitMs));
    changes.clear();
    QCOMPARE(run(callEndpoint(QStringLiteral("/v1/translate"))), QStringLiteral("Hallo"));
    // A complete quota in the translate reply is stored; an incomplete one is ignored without
    // failing the translation.
    QCOMPARE(m_quota->current().value().dayBucket, complete ? dayBucket : QStringLiteral("before"));
    QTest::qWait(20); // a change notice is queued, never sent at once
    QCOMPARE(changes.size(), complete ? 1 : 0);
}

void OnlineTest::translateReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // the translation, "emptyTranslation" or "json-error"
    // Whitespace around the text is trimmed, while inner newlines and spaces are kept.
    QTest::newRow("newlines around") << QByteArray(R"({"text":"\n Hallo Welt \n"})") << QStringLiteral("Hallo Welt");
    QTest::newRow("inner layout kept") << QByteArray(R"({"text":"a\n\n b"})") << QStringLiteral("a\n\n b");
    // A blank text, a text that is not a string, or a reply that is not an object gives
    // emptyTranslation. Only text that is not JSON raises a JSON error.
    QTest::newRow("only spaces") << QByteArray(R"({"text":"   "})") << QStringLiteral("emptyTranslation");
    QTest::newRow("not a string") << QByteArray(R"({"text":5})") << QStringLiteral("emptyTranslation");
    QTest::newRow("not an object") << QByteArray(R"(["Hallo"])") << QStringLiteral("emptyTranslation");
    QTest::newRow("not JSON") << QByteArray("Hallo") << QStringLiteral("json-error");
}

void OnlineTest::translateReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    registered();
    m_worker->endpointScript[QStringLiteral("/v1/translate")] = {FakeResponse::json(200, body)};
    QString result;
    try {
        result = run(callEndpoint(QStringLiteral("/v1/translate")));
    } catch (const CloudflareKeyError &error) {
        result = error.kind() == Kind::emptyTranslation ? QStringLiteral("emptyTranslation") : QString::fromUtf8(error.what());
    } catch (const JsonParseError &) {
        result = QStringLiteral("json-error");
    }
    QCOMPARE(result, outcome);
}

void OnlineTest::configAndQuotaReadableFromOtherThreads()
{
    // Seeded so that readers find a consistent config from the start: its model is always "m-"
    // followed by its version.
    saveClientConfig(VelarixClientConfig{1, QStringLiteral("m-1"), QStringLiteral("p")});
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    QList<QThread *> readers;
    // Four readers spin on the cache and the quota store while this thread writes; any mismatch
    // they see is counted as torn.
    for (int i = 0; i < 4; ++i) {
        readers.append(QThread::create([&] {
            while (!stop.load()) {
                // A configuration is always one that was stored whole.
                const VelarixClientConfig config = m_config->currentClientConfig();
                if (config.model != QStringLiteral("m-%1").arg(config.version))
                    ++torn;
                const std::optional<CloudflareQuota> quota = m_quota->current();
                // Every stored quota has dayUsed equal to dayLimit, so unequal values would be
                // parts of two different writes.
                if (quota && quota->dayUsed != quota->dayLimit)
                    ++torn;
            }
        }));
        readers.last()->start();
    }
    // Versions 2 to 399, 398 adoptions in all, each higher than the last so that each one is
    // taken.
    for (int version = 2; version < 400; ++version) {
        m_config->adopt(CloudflareBootstrap{{version, QStringLiteral("m-%1").arg(version), QStringLiteral("p")}}, false);
        // Written right after each config, with dayUsed and dayLimit both set to the version.
        m_quota->store(CloudflareQuota{version, version, 0, 0, 0, 0, QString()});
    }
    stop = true;
    for (QThread *reader : readers) {
        // Waits up to 5 s for each reader, and deletes a thread only after it has finished.
        QVERIFY(reader->wait(5000));
        delete reader;
    }
    QCOMPARE(torn.load(), 0);
    // The last version written, 399, is the one in force.
    QCOMPARE(m_config->currentClientConfig().version, qint64(399));
}

// --- Launch ----------------------------------------------------------------------------------

void OnlineTest::redirectsToAnotherOriginAreNotFollowed_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("status");
    // 307 and 308 keep the method and body of a POST, so the register fingerprint or the text to
    // translate would reach the other origin if the redirect were followed.
    for (const QString &endpoint : {QStringLiteral("/v1/register"), QStringLiteral("/v1/translate")}) {
        for (int status : {307, 308})
            QTest::addRow("%s, %d", qPrintable(endpoint), status) << endpoint << status;
    }
    QTest::newRow("/v1/bootstrap, 307") << QStringLiteral("/v1/bootstrap") << 307;
    // A 302 on the quota GET.
    QTest::newRow("/v1/quota, 302") << QStringLiteral("/v1/quota") << 302;
}

void OnlineTest::redirectsToAnotherOriginAreNotFollowed()
{
    QFETCH(QString, endpoint);
    QFETCH(int, status);
    const bool registering = endpoint == QLatin1String("/v1/register");
    std::optional<InstallCredentials> old;
    // Apart from the registration row, the test starts from a stored pair, to show that a redirect
    // on an authorized call leaves it intact.
    if (!registering)
        old = registered();

    // The service sends the request on to another address (another port: another origin),
    // which would issue a token of its own and answer in the service's place.
    test::FakeHttpServer elsewhere;
    // Answers anything with a token, a text and a config, so following the redirect would show up
    // as a stored token or a changed result.
    elsewhere.setHandler([](const RecordedRequest &) {
        return std::optional(FakeResponse::json(
            200, R"({"installToken":"issued-elsewhere","text":"planted","config":{"version":9,"model":"x"}})"));
    });
    // The redirect points at the other server's own URL, on another port.
    const FakeResponse away = FakeResponse::redirect(status, elsewhere.url(QStringLiteral("/landing")));
    if (registering)
        m_worker->registerScript = {away};
    else
        m_worker->endpointScript[endpoint] = {away};

    std::optional<NetworkError> error;
    try {
        if (registering)
            run(m_client->ensureInstallToken(worker()));
        else
            run(callEndpoint(endpoint));
    } catch (const NetworkError &e) {
        error = e;
    }
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::redirectRefused);
    QCOMPARE(error->errorDescription(),
             QStringLiteral("The server redirected the request to an address that is not followed."));
    // Neither the text nor the install id went there, and nothing it says is kept.
    QCOMPARE(elsewhere.requestCount(), 0);
    // One request reached the worker: the call is not retried after the redirect.
    QCOMPARE(m_worker->requestsTo(endpoint).size(), 1);
    if (registering) {
        QCOMPARE(storedInstallToken(), std::nullopt);
        return;
    }
    QCOMPARE(m_worker->registrations(), 0);
    QCOMPARE(installId(), old->installId);
    QCOMPARE(storedInstallToken(), std::optional(old->token));
}

void OnlineTest::localhostGetsTheIdentityOnlyWhereItResolves_data()
{
    // What the hosts file says "localhost" is.
    QTest::addColumn<QString>("address");
    // Whether the address is on this computer, so that the call may go through.
    QTest::addColumn<bool>("reaches");
    QTest::newRow("this computer") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("another machine") << QStringLiteral("192.0.2.10") << false;
}

void OnlineTest::localhostGetsTheIdentityOnlyWhereItResolves()
{
    QFETCH(QString, address);
    QFETCH(bool, reaches);
    // Overrides host lookup so that "localhost" resolves to the row's address.
    HttpClient::setHostLookup([address](const QString &) { return QList<QHostAddress>{QHostAddress(address)}; });
    // The scope guard restores the normal lookup even when a comparison returns early.
    const auto restore = qScopeGuard([] { HttpClient::setHostLookup({}); });
    // Plain http to localhost on the fake worker's port.
    const QString setting = QStringLiteral("http://localhost:%1").arg(m_worker->server.port());

    std::optional<NetworkError> error;
    try {
        QCOMPARE(run(m_client->translate(QStringLiteral("Hello world"), QStringLiteral("Translate."),
                                         QStringLiteral("m-1"), setting)),
                 QStringLiteral("Hallo Welt"));
    } catch (const NetworkError &e) {
        error = e;
    }
    if (reaches) {
        QVERIFY(!error);
        QCOMPARE(m_worker->registrations(), 1);
        QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/translate")).size(), 1);
        return;
    }
    // A localhost that resolves to another machine counts as an insecure plain http address.
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::insecureAddress);
    // Not even the registration went out: the install id and the fingerprint stay here.
    QCOMPARE(m_worker->server.requestCount(), 0);
    QCOMPARE(storedInstallToken(), std::nullopt);
}

void OnlineTest::hugeTranslationAnswerIsRefused_data()
{
    QTest::addColumn<bool>("announced"); // 400 MB in Content-Length (then nothing), else streamed
    QTest::newRow("streaming 400 MB") << false;
    QTest::newRow("announcing 400 MB") << true;
}

void OnlineTest::hugeTranslationAnswerIsRefused()
{
    QFETCH(bool, announced);
    registered();
    // 400 MiB: 400 * 1024 * 1024 = 419430400 bytes.
    constexpr qint64 kAnswerBytes = qint64(400) * 1024 * 1024;
    const QByteArray opening = R"({"text":")";
    const QByteArray filler(64 * 1024, 'a');
    // Content is made on demand: the opening of a JSON string, then 64 KiB blocks of "a". The
    // server never holds the whole reply, and an empty block ends it.
    FakeResponse huge = FakeResponse::generated(kAnswerBytes, [opening, filler](qint64 offset) {
        if (offset >= kAnswerBytes)
            return QByteArray();
        return offset == 0 ? opening : filler;
    });
    huge.withHeader("Content-Type", "application/json");
    // Announced: Content-Length says 400 MiB but the body stalls after the opening. Streamed:
    // streamSize -1 sends no length, so the client must stop while reading.
    if (announced)
        huge.stallAfterBytes = opening.size(); // the headers alone must tell
    else
        huge.streamSize = -1;
    m_worker->endpointScript[QStringLiteral("/v1/translate")] = {huge};
    // Set only for this call and cleared again right after it.
    HttpClient::setTimeoutCap(std::chrono::milliseconds(8000));

    // Peak growth is held under 64 MiB below, a small part of the 400 MiB reply.
    const test::PeakResidentGrowth memory;
    QVERIFY(memory.isValid());
    std::optional<NetworkError> error;
    try {
        run(callEndpoint(QStringLiteral("/v1/translate")));
    } catch (const NetworkError &e) {
        error = e;
    }
    HttpClient::setTimeoutCap(std::nullopt);
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::replyTooLarge);
    QCOMPARE(error->errorDescription(), QStringLiteral("The answer from %1 was far too large and was not read.")
                                            .arg(displayName(AIProvider::velarix)));
    // The message gives the measured growth in bytes when the bound is broken.
    QVERIFY2(memory.bytes() < 64 * 1024 * 1024, qPrintable(QString::number(memory.bytes())));
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/translate")).size(), 1);
}

void OnlineTest::missingConfigurationIsFetchedAgain_data()
{
    QTest::addColumn<bool>("recovered");
    // In this order: the shared configuration stays unloaded after the first row.
    QTest::newRow("the service still fails") << false;
    QTest::newRow("the service has recovered") << true;
}

void OnlineTest::missingConfigurationIsFetchedAgain()
{
    QFETCH(bool, recovered);
    // A first launch of the application: nothing cached, and the service fails the
    // configuration.
    AppSettings &settings = AppSettings::shared();
    settings.setProvider(AIProvider::velarix);
    settings.setCloudflareWorkerURL(worker());
    const auto failure = FakeResponse::json(500, R"({"error":"internal"})");
    // The launch's bootstrap request gets a 500, leaving nothing loaded.
    m_worker->endpointScript[QStringLiteral("/v1/bootstrap")] = {failure};
    run(refreshCloudflareOnLaunch(settings));
    QCOMPARE(CloudflareConfigCache::shared().loadedBootstrap(), std::nullopt);
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/bootstrap")).size(), 1);

    // Scripting the failure again makes the translation's own bootstrap fetch fail too.
    if (!recovered)
        m_worker->endpointScript[QStringLiteral("/v1/bootstrap")] = {failure};
    TranslationRequest request;
    request.text = QStringLiteral("Hello world");
    request.provider = AIProvider::velarix;
    request.model = QStringLiteral("m-1");
    request.systemPrompt = QStringLiteral("Translate.");
    request.sourceLanguage = QStringLiteral("English");
    request.targetLanguage = QStringLiteral("German");
    // The translation asks for the configuration once more before it gives up.
    std::optional<QString> translation;
    std::optional<CloudflareKeyError> error;
    try {
        translation = run(translateRequest(request));
    } catch (const CloudflareKeyError &e) {
        error = e;
    }
    // Two bootstrap requests in either row: the launch's request and the one the translation made.
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/bootstrap")).size(), 2);
    if (!recovered) {
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::missingCachedConfig);
        QCOMPARE(error->errorDescription(),
                 QStringLiteral("Cloudflare config is not loaded yet. Restart the app or refresh in Settings."));
        // With no configuration, the translation is not sent at all.
        QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/translate")).size(), 0);
        return;
    }
    QVERIFY2(translation, error ? error->what() : "");
    QCOMPARE(*translation, QStringLiteral("Hallo Welt"));
    const QList<RecordedRequest> translated = m_worker->requestsTo(QStringLiteral("/v1/translate"));
    QCOMPARE(translated.size(), 1);
    // The translation uses the model from the fetched configuration, not the "m-1" set in the
    // request.
    QCOMPARE(jsonBody(translated[0]).value(QStringLiteral("model")).toString(), QStringLiteral("worker-model"));
    QCOMPARE(loadCachedClientConfig().value_or(VelarixClientConfig{}).model, QStringLiteral("worker-model"));
    // From now on the configuration is in force: the next translation fetches nothing.
    QCOMPARE(run(translateRequest(request)), QStringLiteral("Hallo Welt"));
    // Still two bootstrap requests: the second translation fetched nothing.
    QCOMPARE(m_worker->requestsTo(QStringLiteral("/v1/bootstrap")).size(), 2);
}

void OnlineTest::launchRefreshWithUnreachableWorker()
{
    // Binds a server and destroys it, to get an address on which nothing listens.
    QString unreachable;
    {
        test::FakeHttpServer gone;
        unreachable = gone.baseUrl().toString();
    }
    // Settings of its own over the test stores, apart from the shared settings.
    AppSettings settings(*m_stores->defaults, *m_stores->secrets);
    settings.setProvider(AIProvider::velarix);
    settings.setModel(QStringLiteral("settings-model"));
    settings.setCloudflareWorkerURL(unreachable);
    const VelarixClientConfig cached{5, QStringLiteral("cached-model"), QStringLiteral("p")};
    saveClientConfig(cached);

    run(refreshCloudflareOnLaunch(settings, *m_client)); // must not throw

    // The cached config is loaded with env "prod", the settings model is left alone, and no quota
    // is fetched.
    QCOMPARE(m_config->loadedBootstrap(), std::optional(CloudflareBootstrap{cached, QStringLiteral("prod")}));
    QCOMPARE(m_config->currentClientConfig(), cached);
    QCOMPARE(settings.model(), QStringLiteral("settings-model"));
    QCOMPARE(m_quota->current(), std::nullopt);

    // With nothing cached it still ends quietly.
    m_stores->defaults->remove(QString::fromLatin1(kClientConfigCacheKey));
    // A fresh cache and a second client, so nothing loaded earlier carries over.
    CloudflareConfigCache fresh;
    CloudflareClient second(options(), fresh, *m_quota);
    run(refreshCloudflareOnLaunch(settings, second));
    QCOMPARE(fresh.loadedBootstrap(), std::nullopt);
}

void OnlineTest::launchRefreshTakesModelOnlyForOnlineProvider_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<int>("cachedVersion");
    QTest::addColumn<QString>("expectedModel");
    // Cached version 7 is not replaced by the worker's config, so the cached model goes into
    // settings; version 0 is replaced, so the worker's model does; a provider with its own key
    // keeps its model.
    QTest::newRow("online provider, configuration unchanged") << AIProvider::velarix << 7 << QStringLiteral("cached-model");
    QTest::newRow("online provider, configuration updated") << AIProvider::velarix << 0 << QStringLiteral("worker-model");
    QTest::newRow("own-key provider") << AIProvider::chatGPT << 0 << QStringLiteral("gpt-own");
}

void OnlineTest::launchRefreshTakesModelOnlyForOnlineProvider()
{
    QFETCH(AIProvider, provider);
    QFETCH(int, cachedVersion);
    QFETCH(QString, expectedModel);
    AppSettings settings(*m_stores->defaults, *m_stores->secrets);
    settings.setProvider(provider);
    settings.setModel(QStringLiteral("gpt-own"));
    settings.setCloudflareWorkerURL(worker());
    saveClientConfig(VelarixClientConfig{cachedVersion, QStringLiteral("cached-model"), QStringLiteral("p")});
    // Ids and tokens of earlier versions are moved on the way.
    m_stores->defaults->setString(kTokenAccount, QStringLiteral("plain-old"));
    QVERIFY(keychainSave(QStringLiteral("legacy-key"), QStringLiteral("vx.cloudflare.apiKey.prod")));

    run(refreshCloudflareOnLaunch(settings, *m_client));

    QCOMPARE(settings.model(), expectedModel);
    QVERIFY(!m_stores->secrets->has(kVelarix, QStringLiteral("vx.cloudflare.apiKey.prod")));
    QVERIFY(!m_stores->defaults->contains(kTokenAccount));
    // The refresh also fetched and stored a quota.
    QVERIFY(m_quota->current().has_value());
}

// Runs without a GUI application object; the .moc include supplies the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(OnlineTest)
#include "tst_online.moc"
