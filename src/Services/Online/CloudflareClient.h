#pragma once

#include "Services/Online/CloudflareBootstrap.h"
#include "Services/Online/CloudflareQuota.h"
#include "Services/Online/InstallIdentity.h"
#include "Services/Translation/HttpClient.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velarix {

class CloudflareConfigCache;
class CloudflareQuotaStore;

// Time-outs of the worker's requests.
inline constexpr std::chrono::milliseconds kCloudflareRegisterTimeout{30'000};
inline constexpr std::chrono::milliseconds kCloudflareBootstrapTimeout{30'000};
inline constexpr std::chrono::milliseconds kCloudflareQuotaTimeout{30'000};
inline constexpr std::chrono::milliseconds kCloudflareTranslateTimeout{180'000};

// What the client tells the worker about itself and how long it waits.
struct CloudflareClientOptions {
    QString builtInBaseURL;
    QString appVersion;
    QString appBuild;
    QString deviceFingerprint;
    std::chrono::milliseconds registerTimeout = kCloudflareRegisterTimeout;
    std::chrono::milliseconds bootstrapTimeout = kCloudflareBootstrapTimeout;
    std::chrono::milliseconds quotaTimeout = kCloudflareQuotaTimeout;
    std::chrono::milliseconds translateTimeout = kCloudflareTranslateTimeout;

    // The build's values: its built-in address, version, build number and this machine.
    static CloudflareClientOptions fromBuild();
};

// Adjusts an authorized request before it is sent (its time-out, a content type, a body).
using CloudflareRequestAdjuster = std::function<void(HttpRequest &)>;

// The client of the maker's online service: registration of this installation, the
// configuration, the quota and translations. Every call takes the worker setting (the text
// of "vx.cloudflareWorkerURL"); blank means the built-in address.
//
// Only one registration runs at a time: callers that need a token while one is under way
// await it and share its result. Every request carries an install id together with the token
// that was issued for exactly that id. Coroutines of one client run on the thread that
// created it.
class CloudflareClient final {
public:
    explicit CloudflareClient(CloudflareClientOptions options = CloudflareClientOptions::fromBuild());
    CloudflareClient(CloudflareClientOptions options, CloudflareConfigCache &config, CloudflareQuotaStore &quota);
    ~CloudflareClient();
    CloudflareClient(const CloudflareClient &) = delete;
    CloudflareClient &operator=(const CloudflareClient &) = delete;

    // The process-wide client with the build's options and the shared caches.
    static CloudflareClient &shared();

    const CloudflareClientOptions &options() const { return m_options; }
    // Throws CloudflareKeyError::notConfigured when neither the worker setting nor the build
    // names an address for the worker; nothing is sent either way.
    void requireAddress(const QString &workerSetting) const;
    CloudflareConfigCache &configCache() const { return m_config; }
    CloudflareQuotaStore &quotaStore() const { return m_quota; }

    // Registers an install id and gives the token the worker issued; stores nothing.
    QCoro::Task<QString> registerInstall(QString workerSetting, QString installId);

    // The stored install token, or a new one from a registration (stored). A registration
    // answered 409 resets the identity and registers a new id once more.
    QCoro::Task<QString> ensureInstallToken(QString workerSetting);
    // The same, with the install id that token belongs to.
    QCoro::Task<InstallCredentials> ensureInstallCredentials(QString workerSetting);

    // Sends one request with the install token as bearer credential and gives the reply
    // unchecked.
    QCoro::Task<HttpResponse> authorizedRequest(QUrl url, QByteArray method, QString workerSetting,
                                                CloudflareRequestAdjuster adjust = {});

    // GET /v1/bootstrap: the configuration the worker hands out.
    QCoro::Task<CloudflareBootstrap> fetchBootstrap(QString workerSetting);
    // Fetches the configuration and adopts it when it is new (see CloudflareConfigCache::adopt).
    QCoro::Task<CloudflareSyncResult> syncConfig(bool force, QString workerSetting);
    // The configuration a translation goes with: the one in force, else (none in memory nor
    // cached, as after a failed fetch at launch) one fetched now. Throws missingCachedConfig
    // when that fetch fails too.
    QCoro::Task<CloudflareBootstrap> bootstrapForTranslation(QString workerSetting);
    // GET /v1/quota: the usage counters, stored before they are given.
    QCoro::Task<CloudflareQuota> fetchQuota(QString workerSetting);
    // POST /v1/translate: the translation, trimmed. A quota in the reply is stored.
    QCoro::Task<QString> translate(QString text, QString systemPrompt, QString model, QString workerSetting);

    // The translation of a reply body; throws emptyTranslation without a non-blank "text".
    QString parseTranslateResponse(const QByteArray &body);

private:
    struct Flight;
    using RequestBuilder = std::function<HttpRequest(const InstallCredentials &)>;

    QString baseURL(const QString &workerSetting) const;
    HttpRequest authorizedRequestFor(const QUrl &url, const QByteArray &method, const InstallCredentials &creds) const;
    // Sends a request made for the current credentials; a first 401 that is not a ban gets
    // new credentials and exactly one more request. The reply is checked.
    QCoro::Task<HttpResponse> exchange(QString workerSetting, RequestBuilder build);
    // Single-flight registration. With `stale`, the credentials the worker just refused
    // are replaced, unless someone has replaced them already.
    QCoro::Task<InstallCredentials> obtainCredentials(QString workerSetting, std::optional<InstallCredentials> stale);
    QCoro::Task<InstallCredentials> registerFresh(QString workerSetting);

    CloudflareClientOptions m_options;
    CloudflareConfigCache &m_config;
    CloudflareQuotaStore &m_quota;
    std::shared_ptr<Flight> m_flight;
    // A token the worker issued that the keychain would not take yet; retried before any new
    // registration, so a missing keychain does not cost a registration per request.
    std::optional<InstallCredentials> m_unsaved;
};

// The shared client's calls, under the names the rest of Velarix uses.
void requireCloudflareWorkerAddress(const QString &workerSetting);
QCoro::Task<QString> registerInstall(QString workerSetting, QString installId);
QCoro::Task<QString> ensureInstallToken(QString workerSetting);
QCoro::Task<HttpResponse> authorizedCloudflareRequest(QUrl url, QByteArray method, QString workerSetting,
                                                      CloudflareRequestAdjuster adjust = {});
QCoro::Task<CloudflareBootstrap> fetchCloudflareBootstrap(QString workerSetting);
QCoro::Task<CloudflareSyncResult> syncCloudflareConfig(bool force, QString workerSetting);
QCoro::Task<CloudflareQuota> fetchCloudflareQuota(QString workerSetting);
QCoro::Task<QString> translateViaCloudflare(QString text, QString systemPrompt, QString model, QString workerSetting);

} // namespace velarix
