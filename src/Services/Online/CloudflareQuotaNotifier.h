#pragma once

#include <QObject>

namespace velarix {

// Announces that a new quota has been stored ("CloudflareQuotaDidChange"). Lives on the
// main thread; the signal is always emitted there, after the quota has been stored.
class CloudflareQuotaNotifier final : public QObject {
    Q_OBJECT
public:
    explicit CloudflareQuotaNotifier(QObject *parent = nullptr);

    // The process-wide notifier, created on first use on the application's main thread.
    static CloudflareQuotaNotifier &shared();

    // Queues quotaDidChange() on the notifier's thread; safe from any thread.
    void post();

Q_SIGNALS:
    void quotaDidChange();
};

} // namespace velarix
