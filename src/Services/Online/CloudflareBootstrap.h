#pragma once

#include "Services/Online/VelarixClientConfig.h"

#include <QString>

namespace velarix {

// The configuration in force for online translations and the environment it came from.
struct CloudflareBootstrap {
    VelarixClientConfig config;
    // The reply's "env"; "prod" when it has none and when built from the cache.
    QString environment = QStringLiteral("prod");

    bool operator==(const CloudflareBootstrap &) const = default;
};

// What a configuration sync did.
struct CloudflareSyncResult {
    enum class Outcome { updated, unchanged };

    Outcome outcome = Outcome::unchanged;
    CloudflareBootstrap bootstrap;
};

// "updated" or "unchanged".
QString outcomeName(CloudflareSyncResult::Outcome outcome);

} // namespace velarix
