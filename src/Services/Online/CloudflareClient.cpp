/*
 * Talks to the online translation worker on behalf of one install, tying together install
 * credentials, the configuration cache and the quota store. obtainCredentials reads the keychain
 * off the calling thread and, when no usable token is stored, runs one registration at a time that
 * every concurrent caller awaits through a shared Flight. exchange sends each authorized request
 * and, on the worker's own 401, fetches fresh credentials and rebuilds and resends the request
 * once. Bootstrap, quota and translation calls build on exchange and parse JSON replies, throwing
 * CloudflareKeyError on bad or empty content; free functions at the end forward to the
 * process-wide client.
 */
#include "Services/Online/CloudflareClient.h"

#include "Models/AIProvider.h"
#include "Models/KeychainStore.h"
#include "Services/Online/AppBuildInfo.h"
#include "Services/Online/CloudflareConfigCache.h"
#include "Services/Online/CloudflareKeyError.h"
#include "Services/Online/CloudflareQuotaStore.h"
#include "Services/Online/CloudflareReplyCheck.h"
#include "Services/Online/OnlineLog.h"
#include "Services/Online/WorkerAddress.h"
#include "Services/Translation/NetworkError.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QUrlQuery>

namespace velarix {

Q_LOGGING_CATEGORY(lcOnline, "app.quorbel.velarix.online")

namespace {

// Sent as the X-Billing-Env header and the "env" query item, and used as the environment when a
// bootstrap reply names none.
const QString kBillingEnvironment = QStringLiteral("prod");
const QByteArray kJsonType = QByteArrayLiteral("application/json");

// Announces the end of a registration to the callers waiting for it.
class FlightSignal final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitted once per registration, after its result or error is stored in the Flight, to resume
    // every caller awaiting it.
    void finished();
};

// Malformed JSON throws JsonParseError; valid JSON that is not an object yields an empty object
// with isObject false, so callers decide which error that becomes.
QJsonObject parseJsonObjectOrThrow(const QByteArray &body, bool &isObject)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonParseError(error.errorString());
    isObject = document.isObject();
    return document.object();
}

// A reply body that must be a JSON object: not JSON throws the parser's error, any other
// JSON throws badResponse.
QJsonObject replyObject(const QByteArray &body)
{
    bool isObject = false;
    QJsonObject object = parseJsonObjectOrThrow(body, isObject);
    if (!isObject)
        throw CloudflareKeyError::badResponse();
    return object;
}

// Missing members and members of any other JSON type both give nullopt.
std::optional<QJsonObject> memberObject(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Held through a shared_ptr so waiters can still read result or error after m_flight is cleared;
// exactly one of the two is set when finished fires.
struct CloudflareClient::Flight {
    FlightSignal signal;
    std::optional<InstallCredentials> result;
    std::exception_ptr error;
};

// Fills the options from build-time values: the built-in worker address, version, build number and
// the salted device fingerprint.
CloudflareClientOptions CloudflareClientOptions::fromBuild()
{
    CloudflareClientOptions options;
    options.builtInBaseURL = builtInWorkerBaseURL();
    options.appVersion = appVersionString();
    options.appBuild = appBuildString();
    options.deviceFingerprint = velarix::deviceFingerprint();
    return options;
}

// Uses the process-wide configuration cache and quota store; the other constructor takes them
// explicitly.
CloudflareClient::CloudflareClient(CloudflareClientOptions options)
    : CloudflareClient(std::move(options), CloudflareConfigCache::shared(), CloudflareQuotaStore::shared())
{
}

CloudflareClient::CloudflareClient(CloudflareClientOptions options, CloudflareConfigCache &config,
                                   CloudflareQuotaStore &quota)
    : m_options(std::move(options))
    , m_config(config)
    , m_quota(quota)
{
}

CloudflareClient::~CloudflareClient() = default;

CloudflareClient &CloudflareClient::shared()
{
    static CloudflareClient *instance = new CloudflareClient; // lives until the process ends
    return *instance;
}

QString CloudflareClient::baseURL(const QString &workerSetting) const
{
    return normalizedWorkerBaseURL(workerSetting, m_options.builtInBaseURL);
}

// An empty setting falls back to the built-in address; only when both give no address does this
// throw notConfigured.
void CloudflareClient::requireAddress(const QString &workerSetting) const
{
    if (baseURL(workerSetting).isEmpty())
        throw CloudflareKeyError::notConfigured();
}

// Registers an install id with the worker and returns its install token, trimmed; it stores
// nothing, and a reply that is not an object or lacks a non-blank string "installToken" throws
// badResponse.
QCoro::Task<QString> CloudflareClient::registerInstall(QString workerSetting, QString id)
{
    HttpRequest request;
    request.method = "POST";
    request.url = workerEndpointURL(baseURL(workerSetting), QStringLiteral("/v1/register"));
    request.timeout = m_options.registerTimeout;
    request.engine = displayName(AIProvider::velarix);
    // The install id and the device fingerprint go to the service alone, and only the service
    // issues the token: no redirect to another host is followed.
    request.keepsToItsOrigin = true;
    request.header("Content-Type", kJsonType)
        .header("Accept", kJsonType)
        .header("X-App-Version", m_options.appVersion.toUtf8())
        // Held to the addresses a key may go to, as the token is on every later request.
        .secretHeader("X-Install-Id", id.toUtf8());
    // The build number is optional: empty means neither the header nor the body member is sent.
    if (!m_options.appBuild.isEmpty())
        request.header("X-App-Build", m_options.appBuild.toUtf8());

    QJsonObject body{{QStringLiteral("installId"), id},
                     {QStringLiteral("appVersion"), m_options.appVersion},
                     {QStringLiteral("deviceFingerprint"), m_options.deviceFingerprint}};
    if (!m_options.appBuild.isEmpty())
        body.insert(QStringLiteral("appBuild"), m_options.appBuild);
    request.body = compactJson(body);

    const HttpResponse response = co_await HttpClient::send(std::move(request));
    // The status is checked before the body, so error replies are reported by
    // validateCloudflareResponse rather than as a bad body.
    validateCloudflareResponse(response);

    bool isObject = false;
    const QJsonObject reply = parseJsonObjectOrThrow(response.body, isObject);
    const QJsonValue token = reply.value(QStringLiteral("installToken"));
    if (!isObject || !token.isString() || token.toString().trimmed().isEmpty())
        throw CloudflareKeyError::badResponse();
    co_return token.toString().trimmed();
}

// Registers the keychain's install id; only an HTTP 409 triggers a reset of the identity and one
// more attempt, and any error of that second attempt, a second 409 included, reaches the caller.
QCoro::Task<InstallCredentials> CloudflareClient::registerFresh(QString workerSetting)
{
    // The identity's calls of the keychain may wait for it (locked, busy): off this thread.
    QString id;
    co_await runKeychainCalls([&id] { id = installId(); });
    try {
        const QString token = co_await registerInstall(workerSetting, id);
        co_return InstallCredentials{id, token};
    } catch (const CloudflareKeyError &error) {
        if (error.kind() != CloudflareKeyError::Kind::http || error.status() != 409)
            throw;
    }
    // 409: the worker knows this id already. Start over with a new one, once.
    qCInfo(lcOnline) << "install id already registered; registering a new identity";
    co_await runKeychainCalls([&id] {
        resetInstallIdentity();
        id = installId();
    });
    const QString token = co_await registerInstall(workerSetting, id);
    co_return InstallCredentials{id, token};
}

// Returns stored credentials unless they equal `stale`, the ones the worker just refused;
// otherwise registers anew. Example: two requests both get 401 with token A; the first registers
// token B, the second then reads B from the keychain, sees B differs from its stale A and returns
// B without registering again.
QCoro::Task<InstallCredentials> CloudflareClient::obtainCredentials(QString workerSetting,
                                                                    std::optional<InstallCredentials> stale)
{
    if (m_flight) {
        // A registration is under way: its result serves this caller too.
        const std::shared_ptr<Flight> flight = m_flight;
        // Waits for the running registration and shares its outcome, error included.
        co_await qCoro(&flight->signal, &FlightSignal::finished);
        if (flight->error)
            std::rethrow_exception(flight->error);
        // Copied into a local first: `co_return *flight->result` may be moved from by the
        // compiler, which would empty the result for the other waiters.
        InstallCredentials shared = *flight->result;
        co_return shared;
    }

    // The keychain is asked off this thread: a locked one may keep it waiting.
    std::optional<InstallCredentials> stored;
    bool unreadable = false;
    QString id;
    co_await runKeychainCalls([&] {
        stored = storedInstallCredentials();
        if (!stored)
            unreadable = hasUnmigratedLegacyToken() || installTokenUnreadable();
        id = installId();
    });
    if (m_flight) // a registration began meanwhile: its result serves this caller too
        co_return co_await obtainCredentials(std::move(workerSetting), std::move(stale));
    if (stored && (!stale || *stored != *stale))
        co_return *stored; // still valid, or already replaced by another caller
    // Without a readable keychain a registration would only be lost: say so instead.
    if (unreadable)
        throw CloudflareKeyError::keychainUnavailable();

    // Credentials registered earlier whose token the keychain refused to save: a plain request for
    // the same id retries only the save, saving a second registration; a refusal or a changed id
    // discards them.
    if (m_unsaved) {
        if (!stale && m_unsaved->installId == id) {
            const InstallCredentials unsaved = *m_unsaved;
            bool tokenSaved = false;
            co_await runKeychainCalls([&] { tokenSaved = setInstallToken(unsaved.token); });
            if (!tokenSaved)
                throw CloudflareKeyError::keychainUnavailable();
            m_unsaved.reset();
            co_return unsaved;
        }
        m_unsaved.reset();
    }

    // Published before the first suspension so callers arriving during registration join it
    // instead of starting their own.
    const auto flight = std::make_shared<Flight>();
    m_flight = flight;
    try {
        if (stale) {
            qCInfo(lcOnline) << "install token refused; registering a new identity";
            bool reset = false;
            // A refused token belongs to a refused identity: it is reset before registering, and a
            // keychain that cannot reset it fails the call.
            co_await runKeychainCalls([&reset] { reset = resetInstallIdentity(); });
            if (!reset)
                throw CloudflareKeyError::keychainUnavailable();
        }
        const InstallCredentials fresh = co_await registerFresh(workerSetting);
        bool saved = false;
        co_await runKeychainCalls([&] { saved = setInstallToken(fresh.token); });
        if (!saved) {
            qCWarning(lcOnline) << "the keychain did not take the install token";
            // Kept so a later call can retry the save for the same id instead of registering
            // again.
            m_unsaved = fresh;
            throw CloudflareKeyError::keychainUnavailable();
        }
        flight->result = fresh;
    } catch (...) {
        flight->error = std::current_exception();
    }
    // Cleared before the signal so a caller starting from here on begins its own registration
    // rather than awaiting a signal that has already fired.
    m_flight.reset();
    Q_EMIT flight->signal.finished();
    if (flight->error)
        std::rethrow_exception(flight->error);
    InstallCredentials obtained = *flight->result; // a copy: waiters still read the flight's result
    co_return obtained;
}

QCoro::Task<InstallCredentials> CloudflareClient::ensureInstallCredentials(QString workerSetting)
{
    co_return co_await obtainCredentials(std::move(workerSetting), std::nullopt);
}

QCoro::Task<QString> CloudflareClient::ensureInstallToken(QString workerSetting)
{
    const InstallCredentials creds = co_await obtainCredentials(std::move(workerSetting), std::nullopt);
    co_return creds.token;
}

// Builds a request carrying the token as a secret Bearer header plus the install id, billing
// environment, version and, when set, build number.
HttpRequest CloudflareClient::authorizedRequestFor(const QUrl &url, const QByteArray &method,
                                                   const InstallCredentials &creds) const
{
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.engine = displayName(AIProvider::velarix);
    request.keepsToItsOrigin = true; // the install id, and the user's text when it translates
    request.secretHeader("Authorization", "Bearer " + creds.token.toUtf8())
        .header("Accept", kJsonType)
        .header("X-Install-Id", creds.installId.toUtf8())
        .header("X-Billing-Env", kBillingEnvironment.toUtf8())
        .header("X-App-Version", m_options.appVersion.toUtf8());
    if (!m_options.appBuild.isEmpty())
        request.header("X-App-Build", m_options.appBuild.toUtf8());
    return request;
}

// Sends one authorized request with no 401 retry and no response validation; `adjust`, when given,
// runs after the standard headers are set.
QCoro::Task<HttpResponse> CloudflareClient::authorizedRequest(QUrl url, QByteArray method, QString workerSetting,
                                                              CloudflareRequestAdjuster adjust)
{
    const InstallCredentials creds = co_await obtainCredentials(std::move(workerSetting), std::nullopt);
    HttpRequest request = authorizedRequestFor(url, method, creds);
    if (adjust)
        adjust(request);
    co_return co_await HttpClient::send(std::move(request));
}

// `build` may run twice, once per set of credentials, so it must produce a complete request from
// the credentials it is given.
QCoro::Task<HttpResponse> CloudflareClient::exchange(QString workerSetting, RequestBuilder build)
{
    InstallCredentials creds = co_await obtainCredentials(workerSetting, std::nullopt);
    // Requests are named before they are awaited: no temporary with a destructor lives
    // across a suspension point.
    HttpRequest request = build(creds);
    const QUrl sentTo = request.url;
    HttpResponse response = co_await HttpClient::send(std::move(request));
    // Only the service's own refusal speaks about this install: a 401 from wherever a redirect
    // led is that server's business and fails the request as it is.
    if (response.isHttp && response.status == 401 && !isInstallBanReply(response)
        && HttpClient::isSameOrigin(response.url, sentTo)) {
        // Passing the refused credentials as stale makes obtainCredentials register a new
        // identity, unless another caller has already replaced them.
        creds = co_await obtainCredentials(workerSetting, creds);
        HttpRequest retry = build(creds);
        response = co_await HttpClient::send(std::move(retry));
    }
    // Runs on whichever response came last, so a second 401 fails the call.
    validateCloudflareResponse(response);
    co_return response;
}

// Fetches the configuration for the billing environment; a reply without a "config" object parses
// an empty object, and a missing or non-string "env" becomes "prod".
QCoro::Task<CloudflareBootstrap> CloudflareClient::fetchBootstrap(QString workerSetting)
{
    const QUrl url = workerEndpointURL(baseURL(workerSetting), QStringLiteral("/v1/bootstrap"),
                                       {{QStringLiteral("env"), kBillingEnvironment}});
    const auto timeout = m_options.bootstrapTimeout;
    RequestBuilder build = [this, url, timeout](const InstallCredentials &creds) {
        HttpRequest request = authorizedRequestFor(url, "GET", creds);
        request.timeout = timeout;
        return request;
    };
    const HttpResponse response = co_await exchange(workerSetting, std::move(build));
    const QJsonObject reply = replyObject(response.body);
    CloudflareBootstrap bootstrap;
    bootstrap.config = parseClientConfig(memberObject(reply, QStringLiteral("config")).value_or(QJsonObject()));
    const QJsonValue environment = reply.value(QStringLiteral("env"));
    bootstrap.environment = environment.isString() ? environment.toString() : kBillingEnvironment;
    co_return bootstrap;
}

// Drops keys of the older scheme from the keychain, makes sure credentials exist, then fetches the
// bootstrap and lets the cache decide, with `force`, whether it counts as updated.
QCoro::Task<CloudflareSyncResult> CloudflareClient::syncConfig(bool force, QString workerSetting)
{
    co_await runKeychainCalls([] { purgeLegacyCloudflareKeys(); });
    co_await obtainCredentials(workerSetting, std::nullopt);
    const CloudflareBootstrap fetched = co_await fetchBootstrap(workerSetting);
    const CloudflareSyncResult result = m_config.adopt(fetched, force);
    qCInfo(lcOnline) << "configuration" << outcomeName(result.outcome) << "version" << result.bootstrap.config.version;
    co_return result;
}

// Prefers the configuration in force; only a missing cached configuration leads to a fetch, and
// any other cache error reaches the caller.
QCoro::Task<CloudflareBootstrap> CloudflareClient::bootstrapForTranslation(QString workerSetting)
{
    std::optional<CloudflareBootstrap> inForce;
    try {
        inForce = m_config.currentBootstrap();
    } catch (const CloudflareKeyError &error) {
        if (error.kind() != CloudflareKeyError::Kind::missingCachedConfig)
            throw;
    }
    if (inForce)
        co_return *inForce;

    qCInfo(lcOnline) << "no configuration loaded; fetching it again";
    std::optional<CloudflareSyncResult> synced;
    try {
        // Fetched without force; any failure is only logged and becomes missingCachedConfig, so a
        // caller sees the same error whether the cache was empty or the fetch failed.
        synced = co_await syncConfig(false, workerSetting);
    } catch (const std::exception &error) {
        qCInfo(lcOnline) << "the configuration could not be fetched:" << error.what();
    }
    if (!synced)
        throw CloudflareKeyError::missingCachedConfig();
    co_return synced->bootstrap;
}

// The install id goes in the query and is taken from the credentials of each attempt, so a retry
// after 401 names the new identity; a reply without a valid quota throws badResponse, and a valid
// one is stored before it is returned.
QCoro::Task<CloudflareQuota> CloudflareClient::fetchQuota(QString workerSetting)
{
    const QUrl url = workerEndpointURL(baseURL(workerSetting), QStringLiteral("/v1/quota"));
    const auto timeout = m_options.quotaTimeout;
    RequestBuilder build = [this, url, timeout](const InstallCredentials &creds) {
        QUrl withId = url;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("installId"), creds.installId);
        withId.setQuery(query);
        HttpRequest request = authorizedRequestFor(withId, "GET", creds);
        request.timeout = timeout;
        return request;
    };
    const HttpResponse response = co_await exchange(workerSetting, std::move(build));
    const QJsonObject reply = replyObject(response.body);
    const std::optional<CloudflareQuota> quota = parseCloudflareQuota(memberObject(reply, QStringLiteral("quota")));
    if (!quota)
        throw CloudflareKeyError::badResponse();
    m_quota.store(*quota);
    co_return *quota;
}

// Sends the text, system prompt and model together with the version and install id; the body is
// rebuilt per attempt so a retry carries the new install id.
QCoro::Task<QString> CloudflareClient::translate(QString text, QString systemPrompt, QString model,
                                                 QString workerSetting)
{
    const QUrl url = workerEndpointURL(baseURL(workerSetting), QStringLiteral("/v1/translate"),
                                       {{QStringLiteral("env"), kBillingEnvironment}});
    const auto timeout = m_options.translateTimeout;
    RequestBuilder build = [this, url, timeout, text, systemPrompt, model](const InstallCredentials &creds) {
        HttpRequest request = authorizedRequestFor(url, "POST", creds);
        request.header("Content-Type", kJsonType);
        request.timeout = timeout;
        QJsonObject body{{QStringLiteral("text"), text},
                         {QStringLiteral("systemPrompt"), systemPrompt},
                         {QStringLiteral("model"), model},
                         {QStringLiteral("appVersion"), m_options.appVersion},
                         {QStringLiteral("installId"), creds.installId}};
        if (!m_options.appBuild.isEmpty())
            body.insert(QStringLiteral("appBuild"), m_options.appBuild);
        request.body = compactJson(body);
        return request;
    };
    const HttpResponse response = co_await exchange(workerSetting, std::move(build));
    co_return parseTranslateResponse(response.body);
}

// Any reply that is not an object, or whose "text" is missing, not a string or blank after
// trimming, throws emptyTranslation; a quota in the reply is stored when it parses, and its
// absence is no error.
QString CloudflareClient::parseTranslateResponse(const QByteArray &body)
{
    bool isObject = false;
    const QJsonObject reply = parseJsonObjectOrThrow(body, isObject);
    const QJsonValue text = reply.value(QStringLiteral("text"));
    const QString translation = text.isString() ? text.toString().trimmed() : QString();
    if (!isObject || translation.isEmpty())
        throw CloudflareKeyError::emptyTranslation();
    if (const std::optional<CloudflareQuota> quota = parseCloudflareQuota(memberObject(reply, QStringLiteral("quota"))))
        m_quota.store(*quota);
    return translation;
}

// The free functions below forward to the process-wide client, so they share its flight, pending
// unsaved credentials, cache and quota store.
void requireCloudflareWorkerAddress(const QString &workerSetting)
{
    CloudflareClient::shared().requireAddress(workerSetting);
}

QCoro::Task<QString> registerInstall(QString workerSetting, QString installId)
{
    return CloudflareClient::shared().registerInstall(std::move(workerSetting), std::move(installId));
}

QCoro::Task<QString> ensureInstallToken(QString workerSetting)
{
    return CloudflareClient::shared().ensureInstallToken(std::move(workerSetting));
}

QCoro::Task<HttpResponse> authorizedCloudflareRequest(QUrl url, QByteArray method, QString workerSetting,
                                                      CloudflareRequestAdjuster adjust)
{
    return CloudflareClient::shared().authorizedRequest(std::move(url), std::move(method), std::move(workerSetting),
                                                        std::move(adjust));
}

QCoro::Task<CloudflareBootstrap> fetchCloudflareBootstrap(QString workerSetting)
{
    return CloudflareClient::shared().fetchBootstrap(std::move(workerSetting));
}

QCoro::Task<CloudflareSyncResult> syncCloudflareConfig(bool force, QString workerSetting)
{
    return CloudflareClient::shared().syncConfig(force, std::move(workerSetting));
}

QCoro::Task<CloudflareQuota> fetchCloudflareQuota(QString workerSetting)
{
    return CloudflareClient::shared().fetchQuota(std::move(workerSetting));
}

QCoro::Task<QString> translateViaCloudflare(QString text, QString systemPrompt, QString model, QString workerSetting)
{
    return CloudflareClient::shared().translate(std::move(text), std::move(systemPrompt), std::move(model),
                                                std::move(workerSetting));
}

} // namespace velarix

#include "CloudflareClient.moc"
