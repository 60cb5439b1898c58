#pragma once

#include "Models/AIProvider.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace velarix {

class KeyValueStore;
class SecretStore;

// Keychain service of every Velarix item.
inline constexpr const char *kKeychainService = "Velarix";
// User-defaults flag "vx.keychain.has.<account>": the item of that account is believed to
// exist. An item is only ever read while its flag is set.
inline constexpr const char *kKeychainPresencePrefix = "vx.keychain.has.";
// Set once the flags of items stored before flags existed have been added.
inline constexpr const char *kKeychainPresenceMigratedKey = "vx.keychain.presenceMigrated";
// Keychain account of a provider's API key is this prefix plus the provider's raw value;
// the prefix without the dot is the single account of earlier releases.
inline constexpr const char *kAPIKeyAccountPrefix = "vx.apiKey.";
inline constexpr const char *kLegacyAPIKeyAccount = "vx.apiKey";

QString keychainPresenceKey(const QString &account);
QString apiKeyAccount(AIProvider provider);

// What a read of an item found. Unreadable: the keychain is locked, refused or did not answer;
// noService: no keychain service runs at all. Either way the item may well be there, so it is
// read again when next needed.
struct KeychainItem final {
    enum class Outcome { found, missing, unreadable, noService };
    Outcome outcome = Outcome::missing;
    QString text; // when found

    bool isUnreadable() const { return outcome == Outcome::unreadable || outcome == Outcome::noService; }
};

// What a write of an item came to. noService: no keychain service runs, so no write can succeed
// until one does.
enum class KeychainWrite { stored, failed, noService };

// Secrets of the program (API keys, the online service's install token) in the keychain,
// mirrored by presence flags in the user-defaults store. Holds no state of its own beyond
// the two stores; safe from any thread when the stores are.
class KeychainStore final {
public:
    // The shared user-defaults store and keychain.
    KeychainStore();
    KeychainStore(KeyValueStore &defaults, SecretStore &secrets);

    // The item's text. None when the flag is not set (the keychain is not asked), when the
    // item is missing (the flag is then removed), when access is refused or fails (the flag
    // stays, so the item can still be deleted), or when the data is empty or not UTF-8.
    std::optional<QString> read(const QString &account) const;
    // The same, telling an item that cannot be read now (unreadable) from one that is not
    // there or holds no usable text (missing).
    KeychainItem readItem(const QString &account) const;

    // A non-empty value is written (an existing item is replaced); true and the flag set
    // only when the keychain accepted it, otherwise false and the flag untouched.
    // The empty value deletes the item (see remove()).
    bool save(const QString &value, const QString &account) const;
    // The same, telling a keychain that failed from one that is not there at all.
    KeychainWrite saveItem(const QString &value, const QString &account) const;

    // Deletes the item. Without a flag nothing is believed stored: true without asking the
    // keychain. Otherwise true and the flag removed when the item is gone (deleted or
    // already missing); false and the flag kept when the keychain refused or failed.
    bool remove(const QString &account) const;

    // Gives items of releases without flags their flags, once per installation: every
    // own-key provider's account when ownModels is on, else the provider's account when it
    // needs a key (then also the single account of earlier releases).
    void migratePresenceFlags(AIProvider provider, bool ownModels) const;

    // The keychain's calls block while it waits for an answer (an unlock prompt, a busy
    // service): these make them on a thread of their own, so the caller's thread (the GUI
    // thread) goes on meanwhile; a store that answers from memory is called in place.
    // The arguments are copied before the calls start; they need not outlive them.
    QCoro::Task<KeychainItem> readItemAsync(const QString &account) const;
    QCoro::Task<bool> saveAsync(const QString &value, const QString &account) const;
    QCoro::Task<KeychainWrite> saveItemAsync(const QString &value, const QString &account) const;
    QCoro::Task<bool> removeAsync(const QString &account) const;

private:
    KeyValueStore &m_defaults;
    SecretStore &m_secrets;
};

// Runs `calls` (calls of the shared keychain, which may block) on a thread of their own and
// waits for them without blocking the calling thread; in place when the shared keychain
// answers from memory.
// `calls` is copied before they start.
QCoro::Task<void> runKeychainCalls(const std::function<void()> &calls);

// The same on the shared stores.
std::optional<QString> keychainRead(const QString &account);
bool keychainSave(const QString &value, const QString &account);
bool keychainDelete(const QString &account);
void migrateKeychainPresenceFlags(AIProvider provider, bool ownModels);

} // namespace velarix
