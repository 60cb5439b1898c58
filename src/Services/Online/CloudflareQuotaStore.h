#pragma once

#include "Services/Online/CloudflareQuota.h"

#include <QMutex>
#include <optional>

namespace velarix {

class CloudflareQuotaNotifier;

inline constexpr const char *kQuotaCacheKey = "vx.cloudflare.quota.prod";

// The cached quota in the user-defaults store; none when missing or not decodable.
std::optional<CloudflareQuota> loadCachedQuota();

// The last quota the online service reported, in memory and cached. Safe from any thread.
class CloudflareQuotaStore final {
public:
    explicit CloudflareQuotaStore(CloudflareQuotaNotifier &notifier);
    CloudflareQuotaStore(const CloudflareQuotaStore &) = delete;
    CloudflareQuotaStore &operator=(const CloudflareQuotaStore &) = delete;

    // The process-wide store, announcing through the shared notifier.
    static CloudflareQuotaStore &shared();

    // The current quota: the last stored, else the cached one.
    std::optional<CloudflareQuota> current();

    // Replaces the current quota, caches it and then announces the change.
    void store(const CloudflareQuota &quota);

    CloudflareQuotaNotifier &notifier() const { return m_notifier; }

private:
    CloudflareQuotaNotifier &m_notifier;
    QMutex m_mutex;
    bool m_loaded = false;
    std::optional<CloudflareQuota> m_current;
};

// The shared store's values.
std::optional<CloudflareQuota> currentCloudflareQuota();
void storeCloudflareQuota(const CloudflareQuota &quota);

} // namespace velarix
