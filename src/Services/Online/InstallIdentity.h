#pragma once

#include <QString>
#include <optional>

namespace velarix {

// The installation's identity towards the online service: an install id that Velarix makes
// itself (user-defaults store) and an install token that the worker issues at registration
// (keychain). Storage of earlier versions is moved the first time it is met.

inline constexpr const char *kInstallIdKey = "vx.installId";
inline constexpr const char *kInstallTokenAccount = "vx.cloudflare.installToken";
inline constexpr const char *kLegacyCloudflareKeyAccounts[] = {"vx.cloudflare.apiKey.dev",
                                                               "vx.cloudflare.apiKey.prod"};

// An install id with the token that the worker issued for exactly that id.
struct InstallCredentials {
    QString installId;
    QString token;
    bool operator==(const InstallCredentials &) const = default;
};

// The install id (lower-case UUID text), made and stored on first use.
QString installId();

// The stored install token, trimmed; none when there is none or it is blank.
std::optional<QString> storedInstallToken();

// The stored id together with its stored token; none while there is no token.
std::optional<InstallCredentials> storedInstallCredentials();

// Stores a non-empty token in the keychain, deletes it for none or "". Any user-defaults
// copy of an earlier version is removed only once the keychain holds the new state.
// False when the keychain refused the write (nothing is then believed stored).
bool setInstallToken(const std::optional<QString> &token);

// Forgets the install id and the install token; the next installId() makes a new id.
// False when the keychain refused to delete the token (it would otherwise go out with the
// new id).
bool resetInstallIdentity();

// Copies an install id kept in the keychain by an earlier version into the user-defaults
// store (when that has none) and deletes the keychain copy; then migrateInstallToken().
void migrateInstallIdentity();

// Moves a token kept in the user-defaults store by an earlier version into the keychain.
// A token already in the keychain wins. The old copy is removed only once the keychain
// holds a token; false while the old copy has to stay because the keychain refused it.
bool migrateInstallToken();

// True while a token of an earlier version still waits in the user-defaults store.
bool hasUnmigratedLegacyToken();

// True when the keychain is believed to hold a token (its presence flag is set) that could not
// be read just now: the keychain is locked or not answering. A missing item clears the flag.
bool installTokenUnreadable();

// Deletes the keychain items of earlier online-service keys.
void purgeLegacyCloudflareKeys();

} // namespace velarix
