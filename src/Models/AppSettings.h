#pragma once

#include "Models/AIProvider.h"
#include "Models/AppLanguage.h"
#include "Models/KeyChord.h"
#include "Models/KeychainStore.h"
#include "Models/LanguagePair.h"
#include "Models/TranslationWindowSize.h"
#include "platform/KeyValueStore.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace velarix {

class SecretStore;

// User-defaults keys of the settings.
namespace SettingsKey {
inline constexpr char provider[] = "vx.provider";
inline constexpr char modelPrefix[] = "vx.model."; // plus the provider's raw value
inline constexpr char legacyModel[] = "vx.model";
inline constexpr char promptTemplate[] = "vx.prompt";
inline constexpr char pairs[] = "vx.pairs";
inline constexpr char autoReplace[] = "vx.autoReplace";
inline constexpr char doubleHotKeyWindow[] = "vx.doubleHotKeyWindow";
inline constexpr char optionRightClickMenu[] = "vx.optionRightClickMenu";
inline constexpr char useOwnAI[] = "vx.useOwnAI";
inline constexpr char manualTranslationHotKey[] = "vx.manualTranslationHotKey";
inline constexpr char manualWindowSize[] = "vx.manualWindowSize";
inline constexpr char resultWindowSize[] = "vx.resultWindowSize";
inline constexpr char appLanguage[] = "vx.appLanguage";
inline constexpr char hasSeenOnboarding[] = "vx.hasSeenOnboarding";
inline constexpr char cloudflareWorkerURL[] = "vx.cloudflareWorkerURL";
} // namespace SettingsKey

// "vx.model.<raw value>": where the model chosen for a provider is kept.
QString modelKey(AIProvider provider);

// What a request is built from: the current provider with its own model and key.
struct ProviderCredentials final {
    AIProvider provider = AIProvider::smartOffline;
    QString model;          // as set; empty means the provider's default model
    QString apiKey;         // trimmed; empty when there is none or it was rejected
    bool apiKeyRejected = false; // the key holds control characters and must not be sent
    bool apiKeyUnreadable = false; // the keychain was locked or did not answer: the key is not known
    bool keychainMissing = false;  // with apiKeyUnreadable: no keychain service runs at all
};

// How far the current provider's API key is known. Unreadable: the keychain was locked or did
// not answer; noService: no keychain service runs. Either way the key may well be there; it is
// read again when next needed.
enum class APIKeyState { known, reading, unreadable, noService };

// The user's configuration: loaded once from the user-defaults store and the keychain (with
// the migrations from earlier releases), and written through to the store field by field as
// soon as a field changes. Lives on the main thread; read and write its fields there.
//
// A provider change switches the API key and the model to those of the new provider at once,
// so no request can be built with the previous provider's key or model. Stopping the offline
// engines that are no longer selected happens on the next turn of the event loop, and only
// for the last of several quick changes.
class AppSettings final : public QObject {
    Q_OBJECT

public:
    // Most language pairs that are stored and loaded; addPair() adds none beyond it.
    static constexpr int kMaxPairs = 10;

    // Stops offline engines; `keep` is the offline provider whose engine stays, none stops
    // all. Registered at start-up by the layer that owns the engines.
    using OfflineEngineStopper = std::function<void(std::optional<AIProvider> keep)>;
    static void setOfflineEngineStopper(OfflineEngineStopper stopper);

    // The shared instance, created and loaded on first use (safe against concurrent first
    // use; it is moved to the application's thread) and never released. It works on whatever
    // KeyValueStore::shared() and SecretStore::shared() are at the time of each access.
    static AppSettings &shared();

    // A fresh instance, loaded from the given stores, which must outlive it (tests).
    AppSettings(KeyValueStore &defaults, SecretStore &secrets, QObject *parent = nullptr);
    ~AppSettings() override;

    AIProvider provider() const { return m_provider; }
    QString model() const { return m_model; }
    QString promptTemplate() const { return m_promptTemplate; }
    QList<LanguagePair> pairs() const { return m_pairs; }
    QString apiKey() const { return m_apiKey; }
    bool autoReplace() const { return m_autoReplace; }
    bool doubleHotKeyWindow() const { return m_doubleHotKeyWindow; }
    bool optionRightClickMenu() const { return m_optionRightClickMenu; }
    bool useOwnAI() const { return m_useOwnAI; }
    std::optional<KeyChord> manualTranslationHotKey() const { return m_manualTranslationHotKey; }
    TranslationWindowSize manualWindowSize() const { return m_manualWindowSize; }
    TranslationWindowSize resultWindowSize() const { return m_resultWindowSize; }
    AppLanguage appLanguage() const { return m_appLanguage; }
    bool hasSeenOnboarding() const { return m_hasSeenOnboarding; }
    QString cloudflareWorkerURL() const { return m_cloudflareWorkerURL; }

    void setProvider(AIProvider provider);
    void setModel(const QString &model);
    void setPromptTemplate(const QString &promptTemplate);
    void setPairs(const QList<LanguagePair> &pairs);
    // Held in memory only (and known from then on); persistAPIKey() and clearAPIKey() touch
    // the keychain.
    void setApiKey(const QString &apiKey);
    void setAutoReplace(bool on);
    void setDoubleHotKeyWindow(bool on);
    void setOptionRightClickMenu(bool on);
    void setUseOwnAI(bool on);
    void setManualTranslationHotKey(const std::optional<KeyChord> &chord);
    void setManualWindowSize(TranslationWindowSize size);
    void setResultWindowSize(TranslationWindowSize size);
    void setAppLanguage(AppLanguage language);
    void setHasSeenOnboarding(bool seen);
    void setCloudflareWorkerURL(const QString &url);

    // Why the last write of the user-defaults store failed (any write of it, a window's origin
    // too); none while its writes succeed. The values set meanwhile stay in force for this
    // run, and the next write that succeeds writes them all. The shared instance watches the
    // store that was shared when it was made.
    std::optional<KeyValueStoreWriteFailure> settingsWriteFailure() const;

    // Where the settings file was kept, as it stood, before the first write of the pairs
    // replaced stored pairs that could not be read (a list that is no JSON list, or pairs
    // left out for a missing member or an impossible key code); empty when nothing was kept.
    QString unreadPairsCopy() const { return m_unreadPairsCopy; }

    bool isLoaded() const { return m_isLoaded; }
    // The last key known to be in the keychain, by account.
    QHash<QString, QString> lastPersistedAPIKeyByAccount() const { return m_lastPersistedAPIKeyByAccount; }

    // The model stored for a provider; none when missing or empty (not trimmed).
    std::optional<QString> storedModel(AIProvider provider) const;
    // The enabled pairs, in order.
    QList<LanguagePair> enabledPairs() const;
    // Appends "Any Language" -> "English (US)" and stores the pairs; false (and nothing
    // changes) when kMaxPairs pairs or more exist.
    bool addPair();
    // Removes every pair with this id and stores the pairs.
    void removePair(const QUuid &id);

    // Stores the trimmed key of the current provider in the keychain. False before loading,
    // for a provider without keys, for a blank key and when the keychain refuses it; true when
    // it is stored (or already was).
    // The keychain is called off the calling thread.
    QCoro::Task<bool> persistAPIKey();
    // True when the last persistAPIKey() failed because no keychain service runs.
    bool keychainMissingAtLastSave() const { return m_keychainMissingAtLastSave; }
    // Deletes the current provider's key from the keychain (the field keeps its text). True
    // when no item is left; false before loading and when the keychain refused the delete.
    QCoro::Task<bool> clearAPIKey();

    // The key is read from the keychain off the GUI thread: at loading and at a provider
    // change it is being read until the keychain answers.
    APIKeyState apiKeyState() const { return m_apiKeyState; }
    // Waits for a read of the key under way, and reads it again when the last read could not
    // (the user may have unlocked the keychain, or started its service, since); returns at once
    // when the key is known.
    QCoro::Task<void> ensureAPIKey();
    // Whether an item of the current provider's key is believed to be in the keychain (its
    // presence flag is set), whatever the keychain lets be read now.
    bool apiKeyStored() const;

    // The current provider with its model and its key, ready for a request.
    ProviderCredentials currentCredentials() const;
    // The key as it may go into a request: trimmed of white space and line breaks; none when
    // what is left holds a control character (it must never reach a request header).
    static std::optional<QString> sanitizedAPIKey(const QString &apiKey);

    // The deferred part of a provider change, queued by setProvider(): stops the offline
    // engines other than the provider's own. Does nothing when the provider changed again
    // in the meantime.
    void applyProviderChange(AIProvider provider);

Q_SIGNALS:
    void providerChanged();
    void modelChanged();
    void promptTemplateChanged();
    void pairsChanged();
    void apiKeyChanged();
    void apiKeyStateChanged();
    void autoReplaceChanged();
    void doubleHotKeyWindowChanged();
    void optionRightClickMenuChanged();
    void useOwnAIChanged();
    void manualTranslationHotKeyChanged();
    void manualWindowSizeChanged();
    void resultWindowSizeChanged();
    void appLanguageChanged();
    void hasSeenOnboardingChanged();
    void cloudflareWorkerURLChanged();
    // The outcome of the store's writes changed (see settingsWriteFailure()).
    void settingsWriteFailureChanged();
    void unreadPairsCopyChanged();

private:
    struct SharedStores {};
    explicit AppSettings(SharedStores);

    KeyValueStore &defaults() const;
    KeychainStore keychain() const;
    void watchWrites();
    void load();
    // The provider's key, moved from the account of earlier releases when needed (found, or
    // missing with an empty text); unreadable or noService when the keychain could not be read.
    QCoro::Task<KeychainItem> loadAPIKey(AIProvider provider);
    // Reads the provider's key into the settings, unless another read or a key set meanwhile
    // takes over.
    QCoro::Task<void> readAPIKey(AIProvider provider);
    void setAPIKeyState(APIKeyState state);
    // Sets the key and the model to those stored for the provider.
    void switchCredentials(AIProvider provider);
    void storePairs();

    // Null for the shared instance, which follows the shared stores.
    KeyValueStore *m_defaults = nullptr;
    SecretStore *m_secrets = nullptr;

    AIProvider m_provider = AIProvider::smartOffline;
    QString m_model;
    QString m_promptTemplate;
    QList<LanguagePair> m_pairs;
    QString m_apiKey;
    bool m_autoReplace = true;
    bool m_doubleHotKeyWindow = true;
    bool m_optionRightClickMenu = true;
    bool m_useOwnAI = false;
    std::optional<KeyChord> m_manualTranslationHotKey;
    TranslationWindowSize m_manualWindowSize = TranslationWindowSize::medium;
    TranslationWindowSize m_resultWindowSize = TranslationWindowSize::medium;
    AppLanguage m_appLanguage = AppLanguage::system;
    bool m_hasSeenOnboarding = false;
    QString m_cloudflareWorkerURL;

    bool m_isLoaded = false;
    // The stored pairs were not all read: the first write of the pairs keeps a copy first.
    bool m_storedPairsUnread = false;
    QString m_unreadPairsCopy;
    QHash<QString, QString> m_lastPersistedAPIKeyByAccount;
    APIKeyState m_apiKeyState = APIKeyState::known;
    bool m_keychainMissingAtLastSave = false;
    // Counts the reads of the key and the keys set, so that only the newest is applied.
    quint64 m_apiKeyRead = 0;
};

} // namespace velarix
