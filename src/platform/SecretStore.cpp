/*
 * Holds the process-wide keychain backend. shared() creates it lazily under a mutex on first use,
 * and setShared() replaces it under the same mutex.
 */
#include "SecretStore.h"

#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/QtKeychainSecretStore.h"

#include <QMutex>

namespace velarix {

namespace {
QMutex secretStoreMutex;
std::shared_ptr<SecretStore> sharedSecretStore;
} // namespace

SecretStore &SecretStore::shared()
{
    QMutexLocker lock(&secretStoreMutex);
    if (!sharedSecretStore) {
        if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory"))
            sharedSecretStore = std::make_shared<MemorySecretStore>();
        else
            sharedSecretStore = std::make_shared<QtKeychainSecretStore>();
    }
    // After setShared(nullptr), the next shared() builds the default store again from the
    // environment.
    return *sharedSecretStore;
}

void SecretStore::setShared(std::shared_ptr<SecretStore> store)
{
    QMutexLocker lock(&secretStoreMutex);
    sharedSecretStore = std::move(store);
}

} // namespace velarix
