/*
 * Installs fresh in-memory stores as the shared ones and points the XDG data and config homes into
 * the fixture's temporary folder; the destructor clears both shared stores.
 */
#include "TestStores.h"

#include "Models/Localization.h"

namespace velarix::test {

TestStores::TestStores()
    : defaults(std::make_shared<MemoryKeyValueStore>())
    , secrets(std::make_shared<MemorySecretStore>())
{
    KeyValueStore::setShared(defaults);
    SecretStore::setShared(secrets);
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
}

TestStores::~TestStores()
{
    KeyValueStore::setShared(nullptr);
    SecretStore::setShared(nullptr);
}

} // namespace velarix::test
