/*
 * Runs the launch refresh of the online service as separate steps, each guarded so its failure
 * ends only that step. The configuration sync is tried only after a token was obtained; otherwise
 * the cached configuration is put in force instead.
 */
#include "Services/Online/CloudflareLaunchRefresh.h"

#include "Models/AppSettings.h"
#include "Services/Online/CloudflareClient.h"
#include "Services/Online/CloudflareConfigCache.h"
#include "Services/Online/InstallIdentity.h"

namespace velarix {

namespace {

// Puts a cached configuration in force when there is one; no configuration is no error here.
void loadCachedConfigQuietly(CloudflareClient &client)
{
    try {
        client.configCache().currentBootstrap();
    } catch (...) {
    }
}

} // namespace

QCoro::Task<void> refreshCloudflareOnLaunch(AppSettings &settings)
{
    co_await refreshCloudflareOnLaunch(settings, CloudflareClient::shared());
}

QCoro::Task<void> refreshCloudflareOnLaunch(AppSettings &settings, CloudflareClient &client)
{
    // Migration runs before the token step so the lookup below reads identity already moved from
    // earlier storage.
    co_await runKeychainCalls([] {
        purgeLegacyCloudflareKeys();
        migrateInstallIdentity();
    });

    bool haveToken = false;
    try {
        const QString workerSetting = settings.cloudflareWorkerURL();
        co_await client.ensureInstallToken(workerSetting);
        haveToken = true;
    } catch (...) {
        // Without a token no sync is tried, but a cached configuration still goes into force.
        loadCachedConfigQuietly(client);
    }

    if (haveToken) {
        std::optional<CloudflareSyncResult> synced;
        try {
            const QString workerSetting = settings.cloudflareWorkerURL();
            synced = co_await client.syncConfig(false, workerSetting);
        } catch (...) {
            loadCachedConfigQuietly(client);
        }
        // Both updated and unchanged results carry a bootstrap, so the model is taken either way.
        if (synced && settings.provider() == AIProvider::velarix)
            settings.setModel(synced->bootstrap.config.model);
    }

    try {
        const QString workerSetting = settings.cloudflareWorkerURL();
        // The quota is tried even when the earlier steps failed; the result is ignored here since
        // fetchQuota stores it itself.
        co_await client.fetchQuota(workerSetting);
    } catch (...) {
    }
}

} // namespace velarix
