/*
 * A main-thread QObject whose post() queues quotaDidChange, so listeners hear of a stored quota on
 * the notifier's thread whatever thread stored it.
 */
#include "Services/Online/CloudflareQuotaNotifier.h"

#include <QCoreApplication>
#include <QThread>

namespace velarix {

CloudflareQuotaNotifier::CloudflareQuotaNotifier(QObject *parent)
    : QObject(parent)
{
}

CloudflareQuotaNotifier &CloudflareQuotaNotifier::shared()
{
    static CloudflareQuotaNotifier *instance = [] {
        auto *notifier = new CloudflareQuotaNotifier; // lives until the process ends
        // With no application yet, the notifier stays on the calling thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            notifier->moveToThread(app->thread());
        return notifier;
    }();
    return *instance;
}

void CloudflareQuotaNotifier::post()
{
    // Queued even when called on its own thread, so the signal always comes after post returns.
    QMetaObject::invokeMethod(this, &CloudflareQuotaNotifier::quotaDidChange, Qt::QueuedConnection);
}

} // namespace velarix
