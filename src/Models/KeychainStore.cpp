#include "Models/KeychainStore.h"

#include "Models/SettingsLog.h"
#include "platform/KeyValueStore.h"
#include "platform/SecretStore.h"

#include <QCoroThread>
#include <QThread>
#include <QUtf8StringView>
#include <memory>

namespace velarix {

namespace {

QString service()
{
    return QString::fromLatin1(kKeychainService);
}

// The thread the keychain's blocking calls are made on, one after the other in the order they
// were asked for (a delete asked for after a write is made after it); created once and kept for
// the life of the process.
QThread *keychainCallThread()
{
    static QThread *const thread = [] {
        auto *made = new QThread;
        made->setObjectName(QStringLiteral("keychain calls"));
        made->start();
        return made;
    }();
    return thread;
}

// Runs `call` (a call of the keychain that may block) on the keychain's thread and waits for it
// without blocking the calling thread, which must run an event loop; a store that answers at once
// is called in place. The call is copied before the first suspension, so the caller's object may
// go meanwhile.
template <typename Result>
QCoro::Task<Result> offThread(const SecretStore &secrets, const std::function<Result()> &call)
{
    if (!secrets.mayBlock())
        co_return call();
    const std::function<Result()> copy = call;
    QThread *const home = QThread::currentThread();
    co_await QCoro::moveToThread(keychainCallThread());
    const Result result = copy();
    co_await QCoro::moveToThread(home);
    co_return result;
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
    const KeychainItem item = readItem(account);
    if (item.outcome != KeychainItem::Outcome::found)
        return std::nullopt;
    return item.text;
}

KeychainItem KeychainStore::readItem(const QString &account) const
{
    using Outcome = KeychainItem::Outcome;
    const QString flag = keychainPresenceKey(account);
    if (m_defaults.boolValue(flag) != true)
        return {Outcome::missing, {}};

    const SecretStore::ReadResult result = m_secrets.read(service(), account);
    switch (result.status) {
    case SecretStore::Status::Ok:
        break;
    case SecretStore::Status::NotFound:
        m_defaults.remove(flag);
        return {Outcome::missing, {}};
    // The item may well be there: keep the flag so that it can still be read or deleted.
    case SecretStore::Status::Locked:
        qCWarning(lcSettings) << "keychain locked while reading" << account;
        return {Outcome::unreadable, {}};
    case SecretStore::Status::AccessDenied:
        qCWarning(lcSettings) << "keychain refused reading" << account;
        return {Outcome::unreadable, {}};
    case SecretStore::Status::Failed:
        qCWarning(lcSettings) << "keychain read failed for" << account;
        return {Outcome::unreadable, {}};
    case SecretStore::Status::NoService:
        qCWarning(lcSettings) << "no keychain service to read" << account << "from";
        return {Outcome::noService, {}};
    }
    if (result.data.isEmpty() || !QUtf8StringView(result.data).isValidUtf8())
        return {Outcome::missing, {}};
    return {Outcome::found, QString::fromUtf8(result.data)};
}

bool KeychainStore::save(const QString &value, const QString &account) const
{
    if (value.isEmpty())
        return remove(account);
    return saveItem(value, account) == KeychainWrite::stored;
}

KeychainWrite KeychainStore::saveItem(const QString &value, const QString &account) const
{
    if (value.isEmpty())
        return remove(account) ? KeychainWrite::stored : KeychainWrite::failed;
    // The backend replaces an existing item in place, so a refused write keeps the old one.
    const SecretStore::Status status = m_secrets.write(service(), account, value.toUtf8());
    if (status != SecretStore::Status::Ok) {
        qCWarning(lcSettings) << "keychain did not store" << account;
        return status == SecretStore::Status::NoService ? KeychainWrite::noService : KeychainWrite::failed;
    }
    m_defaults.setBool(keychainPresenceKey(account), true);
    return KeychainWrite::stored;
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

QCoro::Task<KeychainItem> KeychainStore::readItemAsync(const QString &account) const
{
    // The stores and the account are copied before the first suspension.
    const KeychainStore store = *this;
    const std::function<KeychainItem()> call = [store, account] { return store.readItem(account); };
    const KeychainItem item = co_await offThread<KeychainItem>(m_secrets, call);
    co_return item;
}

QCoro::Task<bool> KeychainStore::saveAsync(const QString &value, const QString &account) const
{
    const KeychainStore store = *this;
    const std::function<bool()> call = [store, value, account] { return store.save(value, account); };
    const bool saved = co_await offThread<bool>(m_secrets, call);
    co_return saved;
}

QCoro::Task<KeychainWrite> KeychainStore::saveItemAsync(const QString &value, const QString &account) const
{
    const KeychainStore store = *this;
    const std::function<KeychainWrite()> call = [store, value, account] { return store.saveItem(value, account); };
    const KeychainWrite written = co_await offThread<KeychainWrite>(m_secrets, call);
    co_return written;
}

QCoro::Task<bool> KeychainStore::removeAsync(const QString &account) const
{
    const KeychainStore store = *this;
    const std::function<bool()> call = [store, account] { return store.remove(account); };
    const bool removed = co_await offThread<bool>(m_secrets, call);
    co_return removed;
}

QCoro::Task<void> runKeychainCalls(const std::function<void()> &calls)
{
    const std::function<bool()> call = [calls] {
        calls();
        return true;
    };
    co_await offThread<bool>(SecretStore::shared(), call);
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
