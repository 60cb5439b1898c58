#pragma once

#include "Services/Online/CloudflareBootstrap.h"

#include <QMutex>
#include <optional>

namespace velarix {

inline constexpr const char *kClientConfigCacheKey = "vx.cloudflare.config.prod";

// The cached configuration in the user-defaults store; none when missing or not decodable.
std::optional<VelarixClientConfig> loadCachedClientConfig();
void saveClientConfig(const VelarixClientConfig &config);

// The online service's configuration in memory: the bootstrap in force and the current
// client configuration. Every read and replacement holds one lock, so both are safe to read
// from any thread and a replacement never overlaps another.
class CloudflareConfigCache final {
public:
    CloudflareConfigCache() = default;
    CloudflareConfigCache(const CloudflareConfigCache &) = delete;
    CloudflareConfigCache &operator=(const CloudflareConfigCache &) = delete;

    // The process-wide instance, created on first use and kept.
    static CloudflareConfigCache &shared();

    // The current configuration: the last one adopted, else the cached one, else the default.
    VelarixClientConfig currentClientConfig();

    // The bootstrap in force: from memory, else built from the cache (environment "prod"),
    // which then becomes the one in memory. Throws CloudflareKeyError::missingCachedConfig
    // when neither exists. The store is read only until a bootstrap is in memory.
    CloudflareBootstrap currentBootstrap();

    // The bootstrap in memory, if any (no cache read).
    std::optional<CloudflareBootstrap> loadedBootstrap() const;

    // Decides whether a fetched bootstrap replaces the configuration: it does when `force`
    // is set, when nothing is cached, or when the cached version is lower. A replacement is
    // cached and put in memory; otherwise the bootstrap in force is given back unchanged.
    CloudflareSyncResult adopt(const CloudflareBootstrap &fetched, bool force);

private:
    CloudflareBootstrap currentBootstrapLocked();

    mutable QMutex m_mutex;
    std::optional<CloudflareBootstrap> m_loaded;
    std::optional<VelarixClientConfig> m_current;
};

// The shared instance's values.
VelarixClientConfig currentClientConfig();
CloudflareBootstrap currentCloudflareBootstrap();

} // namespace velarix
