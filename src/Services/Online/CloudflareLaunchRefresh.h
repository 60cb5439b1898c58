#pragma once

#include <QCoroTask>

namespace velarix {

class AppSettings;
class CloudflareClient;

// Brings the online service up to date once at launch, on the main thread: moves storage of
// earlier versions, makes sure of an install token, syncs the configuration (and, while the
// online service is the provider, takes its model into the settings) and fetches the quota.
// Every failure is swallowed; when the configuration cannot be synced the cached one is put
// in force. The worker address is read from the settings anew at each step.
QCoro::Task<void> refreshCloudflareOnLaunch(AppSettings &settings);
QCoro::Task<void> refreshCloudflareOnLaunch(AppSettings &settings, CloudflareClient &client);

} // namespace velarix
