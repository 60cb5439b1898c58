/*
 * Holds the last quota in memory, loading the cached copy from the key-value store on the first
 * read. store updates memory and the store under the lock and then announces the change through
 * the notifier.
 */
#include "Services/Online/CloudflareQuotaStore.h"

#include "Services/Online/CloudflareQuotaNotifier.h"
#include "platform/KeyValueStore.h"

namespace velarix {

std::optional<CloudflareQuota> loadCachedQuota()
{
    const std::optional<QByteArray> data = KeyValueStore::shared().dataValue(QString::fromLatin1(kQuotaCacheKey));
    if (!data)
        return std::nullopt;
    return decodeCloudflareQuota(*data);
}

CloudflareQuotaStore::CloudflareQuotaStore(CloudflareQuotaNotifier &notifier)
    : m_notifier(notifier)
{
}

CloudflareQuotaStore &CloudflareQuotaStore::shared()
{
    static CloudflareQuotaStore *instance = new CloudflareQuotaStore(CloudflareQuotaNotifier::shared());
    return *instance;
}

std::optional<CloudflareQuota> CloudflareQuotaStore::current()
{
    QMutexLocker lock(&m_mutex);
    if (!m_loaded) {
        m_current = loadCachedQuota();
        // Set even when nothing is cached, so a missing or undecodable entry is read only once.
        m_loaded = true;
    }
    return m_current;
}

void CloudflareQuotaStore::store(const CloudflareQuota &quota)
{
    {
        QMutexLocker lock(&m_mutex);
        m_current = quota;
        m_loaded = true;
        // Writing inside the lock keeps memory and the store in agreement when two stores race.
        KeyValueStore::shared().setData(QString::fromLatin1(kQuotaCacheKey), encodeCloudflareQuota(quota));
    }
    // Posted after the lock is released, so a listener reading current() sees the new quota.
    m_notifier.post();
}

std::optional<CloudflareQuota> currentCloudflareQuota()
{
    return CloudflareQuotaStore::shared().current();
}

void storeCloudflareQuota(const CloudflareQuota &quota)
{
    CloudflareQuotaStore::shared().store(quota);
}

} // namespace velarix
