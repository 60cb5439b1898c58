#include "SecretStore.h"

#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/QtKeychainSecretStore.h"

#include <QMutex>

namespace velarix {

namespace {
QMutex sharedMutex;
std::shared_ptr<SecretStore> sharedStore;
} // namespace

SecretStore &SecretStore::shared()
{
    QMutexLocker lock(&sharedMutex);
    if (!sharedStore) {
        if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory"))
            sharedStore = std::make_shared<MemorySecretStore>();
        else
            sharedStore = std::make_shared<QtKeychainSecretStore>();
    }
    return *sharedStore;
}

void SecretStore::setShared(std::shared_ptr<SecretStore> store)
{
    QMutexLocker lock(&sharedMutex);
    sharedStore = std::move(store);
}

} // namespace velarix
