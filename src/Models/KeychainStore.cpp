#include "Models/KeychainStore.h"

#include "Models/SettingsLog.h"
#include "platform/KeyValueStore.h"
#include "platform/SecretStore.h"

#include <QUtf8StringView>

namespace velarix {

namespace {

QString service()
{
    return QString::fromLatin1(kKeychainService);
}

} // namespace

QString keychainPresenceKey(const QString &account)
{
    return QString::fromLatin1(kKeychainPresencePrefix) + account;
}

QString apiKeyAccount(AIProvider provider)
{
    return QString::fromLatin1(kAPIKeyAccountPrefix) + rawValue(provider);
}

KeychainStore::KeychainStore()
    : KeychainStore(KeyValueStore::shared(), SecretStore::shared())
{
}

KeychainStore::KeychainStore(KeyValueStore &defaults, SecretStore &secrets)
    : m_defaults(defaults)
    , m_secrets(secrets)
{
}

std::optional<QString> KeychainStore::read(const QString &account) const
{
    const QString flag = keychainPresenceKey(account);
    if (m_defaults.boolValue(flag) != true)
        return std::nullopt;

    const SecretStore::ReadResult result = m_secrets.read(service(), account);
    switch (result.status) {
    case SecretStore::Status::Ok:
        break;
    case SecretStore::Status::NotFound:
        m_defaults.remove(flag);
        return std::nullopt;
    case SecretStore::Status::AccessDenied:
        // The item may well be there: keep the flag so that it can still be deleted.
        qCWarning(lcSettings) << "keychain refused reading" << account;
        return std::nullopt;
    case SecretStore::Status::Failed:
        qCWarning(lcSettings) << "keychain read failed for" << account;
        return std::nullopt;
    }
    if (result.data.isEmpty() || !QUtf8StringView(result.data).isValidUtf8())
        return std::nullopt;
    return QString::fromUtf8(result.data);
}

bool KeychainStore::save(const QString &value, const QString &account) const
{
    if (value.isEmpty())
        return remove(account);
    // The backend replaces an existing item in place, so a refused write keeps the old one.
    const SecretStore::Status status = m_secrets.write(service(), account, value.toUtf8());
    if (status != SecretStore::Status::Ok) {
        qCWarning(lcSettings) << "keychain did not store" << account;
        return false;
    }
    m_defaults.setBool(keychainPresenceKey(account), true);
    return true;
}

bool KeychainStore::remove(const QString &account) const
{
    const QString flag = keychainPresenceKey(account);
    if (m_defaults.boolValue(flag) != true)
        return true;
    const SecretStore::Status status = m_secrets.remove(service(), account);
    if (status != SecretStore::Status::Ok && status != SecretStore::Status::NotFound) {
        qCWarning(lcSettings) << "keychain did not delete" << account;
        return false;
    }
    m_defaults.remove(flag);
    return true;
}

void KeychainStore::migratePresenceFlags(AIProvider provider, bool ownModels) const
{
    const QString migrated = QString::fromLatin1(kKeychainPresenceMigratedKey);
    if (m_defaults.boolValue(migrated) == true)
        return;
    m_defaults.setBool(migrated, true);

    if (ownModels) {
        for (AIProvider own : ownAIProviders)
            m_defaults.setBool(keychainPresenceKey(apiKeyAccount(own)), true);
    } else if (requiresAPIKey(provider)) {
        m_defaults.setBool(keychainPresenceKey(apiKeyAccount(provider)), true);
    } else {
        return;
    }
    m_defaults.setBool(keychainPresenceKey(QString::fromLatin1(kLegacyAPIKeyAccount)), true);
}

std::optional<QString> keychainRead(const QString &account)
{
    return KeychainStore().read(account);
}

bool keychainSave(const QString &value, const QString &account)
{
    return KeychainStore().save(value, account);
}

bool keychainDelete(const QString &account)
{
    return KeychainStore().remove(account);
}

void migrateKeychainPresenceFlags(AIProvider provider, bool ownModels)
{
    KeychainStore().migratePresenceFlags(provider, ownModels);
}

} // namespace velarix
