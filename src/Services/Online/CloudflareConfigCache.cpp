/*
 * Keeps the online service's configuration in memory and in the key-value store, reading the store
 * only when memory has nothing and doing every read and replacement under one lock.
 * currentClientConfig falls back to a default configuration, while currentBootstrap throws when
 * nothing is cached. adopt compares a fetched bootstrap with the stored copy and, when it wins,
 * writes it to the store before putting it in memory. The free functions at the end forward to the
 * process-wide instance.
 */
#include "Services/Online/CloudflareConfigCache.h"

#include "Services/Online/CloudflareKeyError.h"
#include "platform/KeyValueStore.h"

namespace velarix {

// Every outcome other than updated is named "unchanged".
QString outcomeName(CloudflareSyncResult::Outcome outcome)
{
    return outcome == CloudflareSyncResult::Outcome::updated ? QStringLiteral("updated")
                                                             : QStringLiteral("unchanged");
}

std::optional<VelarixClientConfig> loadCachedClientConfig()
{
    const std::optional<QByteArray> data = KeyValueStore::shared().dataValue(QString::fromLatin1(kClientConfigCacheKey));
    // A missing entry gives no configuration before any decoding is tried.
    if (!data)
        return std::nullopt;
    return decodeClientConfig(*data);
}

void saveClientConfig(const VelarixClientConfig &config)
{
    KeyValueStore::shared().setData(QString::fromLatin1(kClientConfigCacheKey), encodeClientConfig(config));
}

CloudflareConfigCache &CloudflareConfigCache::shared()
{
    static CloudflareConfigCache *instance = new CloudflareConfigCache; // lives until the process ends
    return *instance;
}

VelarixClientConfig CloudflareConfigCache::currentClientConfig()
{
    QMutexLocker lock(&m_mutex);
    // Only the first call reads the store; a default put here stays until currentBootstrap or
    // adopt replaces it, so a configuration cached later is not picked up by this path.
    if (!m_current)
        m_current = loadCachedClientConfig().value_or(VelarixClientConfig{});
    return *m_current;
}

CloudflareBootstrap CloudflareConfigCache::currentBootstrap()
{
    QMutexLocker lock(&m_mutex);
    return currentBootstrapLocked();
}

CloudflareBootstrap CloudflareConfigCache::currentBootstrapLocked()
{
    // Once a bootstrap is in memory the store is no longer read, even if its entry changes.
    if (m_loaded)
        return *m_loaded;
    const std::optional<VelarixClientConfig> cached = loadCachedClientConfig();
    if (!cached)
        throw CloudflareKeyError::missingCachedConfig();
    m_loaded = CloudflareBootstrap{*cached, QStringLiteral("prod")};
    // m_current is set too, so currentClientConfig agrees with the bootstrap now in force.
    m_current = *cached;
    return *m_loaded;
}

std::optional<CloudflareBootstrap> CloudflareConfigCache::loadedBootstrap() const
{
    QMutexLocker lock(&m_mutex);
    return m_loaded;
}

CloudflareSyncResult CloudflareConfigCache::adopt(const CloudflareBootstrap &fetched, bool force)
{
    QMutexLocker lock(&m_mutex);
    const std::optional<VelarixClientConfig> cached = loadCachedClientConfig();
    // The comparison is against the stored copy, not memory: cached version 3 and fetched 3 stay
    // unchanged unless `force`, while fetched 4 replaces it.
    const bool isNew = force || !cached || cached->version < fetched.config.version;
    if (!isNew)
        return {CloudflareSyncResult::Outcome::unchanged, currentBootstrapLocked()};
    // The store is written before memory, so a later launch starts from the adopted configuration.
    saveClientConfig(fetched.config);
    m_loaded = fetched;
    m_current = fetched.config;
    return {CloudflareSyncResult::Outcome::updated, fetched};
}

VelarixClientConfig currentClientConfig()
{
    return CloudflareConfigCache::shared().currentClientConfig();
}

CloudflareBootstrap currentCloudflareBootstrap()
{
    return CloudflareConfigCache::shared().currentBootstrap();
}

} // namespace velarix
