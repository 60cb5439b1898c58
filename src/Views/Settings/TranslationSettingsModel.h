#pragma once

#include "Models/AIProvider.h"
#include "Services/Translation/RemoteModel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class OfflineEngineGroup;
class SmartOfflineEngineManager;

// What the Translation category of the settings window shows and does, without a widget:
// the engine picker, the reaction to a provider change, the API key with its verification
// through the provider's model list, the model choice and the global prompt.
//
// A model-list request is stamped with the provider, the key it checks and a generation. Its
// reply is applied only while all three are still current: a reply for another provider or
// an older key, or one overtaken by a newer request, is dropped. So the picker never shows
// another provider's models, a key is marked verified only by its own check, and the
// keychain receives exactly the key that was checked.
class TranslationSettingsModel final : public QObject {
    Q_OBJECT
public:
    using ModelFetcher = std::function<QCoro::Task<QList<RemoteModel>>(AIProvider provider, QString apiKey)>;

    // One entry of the engine picker; no provider stands for the divider.
    using PlatformItem = std::optional<AIProvider>;
    struct ModelPickerItem {
        QString label;
        QString apiID;
        bool operator==(const ModelPickerItem &) const = default;
    };

    // `fetcher` defaults to the providers' real model lists.
    TranslationSettingsModel(AppSettings &settings, OfflineEngineGroup &engines, ModelFetcher fetcher = {},
                             QObject *parent = nullptr);
    ~TranslationSettingsModel() override;

    AppSettings &settings() const { return m_settings; }

    // --- view state --------------------------------------------------------------------
    const QList<RemoteModel> &remoteModels() const { return m_remoteModels; }
    // A request for the current provider and key runs.
    bool isLoadingModels() const { return m_isLoadingModels; }
    // The model list's message (red under the model row); none hides it.
    const std::optional<QString> &modelsError() const { return m_modelsError; }
    // The keychain's message (under the key row); no other message replaces it.
    const std::optional<QString> &keyStorageError() const { return m_keyStorageError; }
    bool allowCustomModel() const { return m_allowCustomModel; }
    void setAllowCustomModel(bool on);
    // The current key produced a model list (a key changed since, by whatever means, did not).
    bool apiKeyVerified() const;

    // --- the engine picker ---------------------------------------------------------------
    // The online service and the three offline engines; with Pro Mode a divider and the
    // seven own-key providers.
    QList<PlatformItem> platformPickerItems() const;
    // The page's reaction to a provider change (connected to the settings' own signal, so
    // it runs whichever control made the change).
    void platformDidChange(AIProvider provider);
    // The engine of an offline provider; nullptr for the others.
    SmartOfflineEngineManager *engineFor(AIProvider provider) const;

    // Custom prompts apply: an own-key provider other than DeepL with a verified key.
    bool canUseCustomPrompt() const;

    // --- key and model list --------------------------------------------------------------
    // Asks the provider for its models with the current key. Without `force` it returns at
    // once while a request for the same provider and key runs.
    QCoro::Task<void> loadModels(bool force);
    // Starts loadModels() without waiting for it (when the window comes on screen: not forced).
    void startLoadingModels(bool force);
    // The "Refresh models" button: a forced load.
    void refreshModels();
    bool canRefreshModels() const;
    // What the key sheet saved: kept in memory and checked (DeepL, which has no model list,
    // is stored at once); an empty key deletes the stored one.
    void saveAPIKey(const QString &apiKey);
    // What the key row stands for: no key; a key known (set); a stored key being read, or
    // that cannot be read because the keychain is locked or no keychain service runs.
    enum class KeyRowState { none, set, reading, locked, noService };
    KeyRowState keyRowState() const;
    // The key row's text: the masked key, "No API key set", or one sentence on why a stored key
    // is not shown.
    QString keyRowText() const;
    // "Edit Key…" wherever a key is set or stored, "Add Key…" only where none is.
    QString keyButtonText() const;
    // Reads the key again when it could not be read (the page came back on screen, or the user
    // asked to unlock the keychain: the read opens the keychain's unlock prompt).
    void readKeyAgain();
    // The current key with all but at most its last 4 characters hidden.
    QString maskedAPIKey() const;
    static QString maskedAPIKey(const QString &apiKey);
    // The listed models, then the stored model as "(saved)" when the list lacks it.
    QList<ModelPickerItem> modelPickerItems() const;

    // --- prompt --------------------------------------------------------------------------
    void saveGlobalPrompt(const QString &prompt);
    void resetPromptToDefault();

Q_SIGNALS:
    // Any of the view-state fields above changed.
    void changed();

private:
    struct Stamp {
        AIProvider provider;
        QString apiKey;
        quint64 generation = 0;
    };
    bool isCurrent(const Stamp &stamp) const;
    enum class KeyChange { store, remove };
    // Stores or deletes the key in the keychain, off the GUI thread; a failure is reported
    // unless a later change took over meanwhile.
    QCoro::Task<void> storeKeyChange(KeyChange change);
    // Drops every request in flight (their replies will not be applied).
    void invalidateRequests();
    void setLoading(bool on);

    AppSettings &m_settings;
    OfflineEngineGroup &m_engines;
    ModelFetcher m_fetcher;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QList<RemoteModel> m_remoteModels;
    bool m_isLoadingModels = false;
    std::optional<QString> m_modelsError;
    std::optional<QString> m_keyStorageError;
    bool m_allowCustomModel = false;
    // The key the last successful check accepted; none after a failed check or a reset.
    std::optional<QString> m_verifiedKey;

    quint64 m_generation = 0;
    // The stamp of the newest request still running; none when it ended or was dropped.
    std::optional<Stamp> m_running;
};

} // namespace velarix
