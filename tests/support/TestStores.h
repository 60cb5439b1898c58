#pragma once

#include "platform/KeyValueStore.h"
#include "platform/SecretStore.h"
#include "platform/memory/MemoryKeyValueStore.h"
#include "platform/memory/MemorySecretStore.h"

#include <QTemporaryDir>
#include <memory>

namespace velarix::test {

// Fresh in-memory user-defaults store and keychain, installed as the shared ones for the
// life of the fixture; also points the data folders at a temporary folder.
struct TestStores {
    TestStores();
    ~TestStores();

    std::shared_ptr<MemoryKeyValueStore> defaults;
    std::shared_ptr<MemorySecretStore> secrets;
    QTemporaryDir home;
};

} // namespace velarix::test
