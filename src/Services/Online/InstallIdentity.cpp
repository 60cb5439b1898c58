/*
 * Keeps the install id in the user-defaults store and the install token in the keychain, and moves
 * both out of the places earlier versions kept them. Every read of the id or the token runs the
 * migration first, so callers never meet the old layout. identityMutex serialises each
 * read-then-write of the id. Whether a keychain item exists is judged by a boolean flag in the
 * user-defaults store, where a missing flag means absent.
 */
#include "Services/Online/InstallIdentity.h"

#include "Models/KeychainStore.h"
#include "platform/KeyValueStore.h"

#include <QMutex>
#include <QUuid>

namespace velarix {

namespace {

QString trimmedString(const std::optional<QString> &value)
{
    return value ? value->trimmed() : QString();
}

QString defaultsString(const char *key)
{
    return trimmedString(KeyValueStore::shared().stringValue(QString::fromLatin1(key)));
}

bool keychainFlagSet(const QString &account)
{
    return KeyValueStore::shared().boolValue(keychainPresenceKey(account)).value_or(false);
}

// Making a new id is a read-then-write; two first users must not store two ids.
QMutex &identityMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QString installId()
{
    // Runs before the lock is taken, because migrateInstallIdentity locks the same non-recursive
    // mutex itself.
    migrateInstallIdentity();
    QMutexLocker lock(&identityMutex());
    const QString stored = defaultsString(kInstallIdKey);
    if (!stored.isEmpty())
        return stored.toLower();
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    KeyValueStore::shared().setString(QString::fromLatin1(kInstallIdKey), made);
    return made;
}

void migrateInstallIdentity()
{
    const QString account = QString::fromLatin1(kInstallIdKey);
    {
        QMutexLocker lock(&identityMutex());
        // An id already in the user-defaults store wins; the keychain copy is read only when that
        // store has none.
        if (defaultsString(kInstallIdKey).isEmpty() && keychainFlagSet(account)) {
            const QString copy = trimmedString(keychainRead(account));
            if (!copy.isEmpty())
                KeyValueStore::shared().setString(account, copy.toLower());
        }
    }
    // Saving an empty value deletes the item. This runs whenever the flag is set, including when
    // the user-defaults store already had an id.
    if (keychainFlagSet(account))
        keychainSave(QString(), account);
    migrateInstallToken();
}

bool migrateInstallToken()
{
    KeyValueStore &defaults = KeyValueStore::shared();
    const QString key = QString::fromLatin1(kInstallTokenAccount);
    const std::optional<QString> legacy = defaults.stringValue(key);
    // No legacy copy, or only a blank one, leaves nothing to move and counts as success.
    if (!legacy)
        return true;
    const QString token = legacy->trimmed();
    if (token.isEmpty())
        return true;
    // The keychain's own token wins, but only one that can actually be read: a flag left
    // over from a deleted item must not cost the only copy there is.
    bool safe = keychainRead(key).has_value();
    // There are three cases. A readable keychain token means the old copy is dropped without being
    // saved. With no flag there is no item, so the old token is saved. A flag with an unreadable
    // item, such as a locked keychain, keeps the old copy and returns false.
    if (!safe && !keychainFlagSet(key))
        safe = keychainSave(token, key);
    if (safe)
        defaults.remove(key);
    return safe;
}

bool hasUnmigratedLegacyToken()
{
    return !defaultsString(kInstallTokenAccount).isEmpty();
}

bool installTokenUnreadable()
{
    const QString account = QString::fromLatin1(kInstallTokenAccount);
    return keychainFlagSet(account) && !keychainRead(account).has_value();
}

std::optional<QString> storedInstallToken()
{
    // Migrates first, so a token still left in the user-defaults store is returned by way of the
    // keychain.
    migrateInstallToken();
    const QString token = trimmedString(keychainRead(QString::fromLatin1(kInstallTokenAccount)));
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

std::optional<InstallCredentials> storedInstallCredentials()
{
    // Called first, so an id is made and stored even when no token exists yet.
    const QString id = installId();
    const std::optional<QString> token = storedInstallToken();
    if (!token)
        return std::nullopt;
    return InstallCredentials{id, *token};
}

bool setInstallToken(const std::optional<QString> &token)
{
    const QString account = QString::fromLatin1(kInstallTokenAccount);
    const QString value = token ? token->trimmed() : QString();
    const bool stored = keychainSave(value, account);
    // Forgetting the token always drops the old plain copy; a new token replaces it only
    // once the keychain holds the new one.
    if (stored || value.isEmpty())
        KeyValueStore::shared().remove(account);
    return stored;
}

bool resetInstallIdentity()
{
    {
        QMutexLocker lock(&identityMutex());
        // Done under the id lock, because installId() reads and writes this same key under it.
        KeyValueStore::shared().remove(QString::fromLatin1(kInstallIdKey));
        KeyValueStore::shared().remove(QString::fromLatin1(kInstallTokenAccount));
    }
    // Stays true when the token's flag is unset. The result of deleting the id item does not
    // affect the return value.
    bool tokenGone = true;
    for (const char *account : {kInstallIdKey, kInstallTokenAccount}) {
        const QString name = QString::fromLatin1(account);
        if (keychainFlagSet(name)) {
            const bool deleted = keychainSave(QString(), name);
            if (name == QLatin1String(kInstallTokenAccount))
                tokenGone = deleted;
        }
    }
    return tokenGone;
}

void purgeLegacyCloudflareKeys()
{
    for (const char *account : kLegacyCloudflareKeyAccounts) {
        const QString name = QString::fromLatin1(account);
        // Only items whose presence flag is set are deleted, each by saving an empty value.
        if (keychainFlagSet(name))
            keychainSave(QString(), name);
    }
}

} // namespace velarix
