/*
 * Holds the Translation category's engine, key and model-list state over AppSettings, and runs the
 * model-list fetch that also serves as the API key check. Each fetch carries a Stamp of provider,
 * trimmed key and generation. invalidateRequests raises the generation, and a reply is used only
 * while its stamp still matches the settings, so a provider change, a new key or a newer request
 * makes an older reply stale. A successful fetch marks the key verified, persists it and fills the
 * remote model list. Every state change emits changed, and the views read the state back through
 * the query methods.
 */
#include "Views/Settings/TranslationSettingsModel.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Services/Translation/ModelLists.h"
#include "Shell/ErrorDescription.h"

namespace velarix {

namespace {

// Masking keeps the last four characters and pads the front with at least eight mask characters.
constexpr qsizetype kMaskedMinimumBullets = 8;
constexpr qsizetype kMaskedVisibleTail = 4;
// Shorter keys are not searched for in error texts (they would match ordinary words).
constexpr qsizetype kRedactedMinimumLength = 4;
const QChar kBullet(0x2022);

// An error text never shows the key it was about.
QString withoutKey(QString text, const QString &apiKey)
{
    // Keys shorter than four characters are left in the text.
    if (apiKey.size() >= kRedactedMinimumLength)
        text.replace(apiKey, QStringLiteral("[redacted]"));
    return text;
}

} // namespace

TranslationSettingsModel::TranslationSettingsModel(AppSettings &settings, OfflineEngineGroup &engines,
                                                   ModelFetcher fetcher, QObject *parent)
    : QObject(parent), m_settings(settings), m_engines(engines), m_fetcher(std::move(fetcher))
{
    if (!m_fetcher)
        m_fetcher = [](AIProvider provider, QString apiKey) { return fetchModels(provider, std::move(apiKey)); };
    // Every provider change resets the key verdict, lists and errors; see platformDidChange.
    connect(&m_settings, &AppSettings::providerChanged, this,
            [this] { platformDidChange(m_settings.provider()); });
    // The key row follows the read of the key.
    connect(&m_settings, &AppSettings::apiKeyStateChanged, this, &TranslationSettingsModel::changed);
    // The settings window needs the key: read it again when the keychain could not be read
    // before; the key field follows when it arrives.
    m_settings.ensureAPIKey();
}

TranslationSettingsModel::~TranslationSettingsModel()
{
    *m_alive = false;
}

void TranslationSettingsModel::setAllowCustomModel(bool on)
{
    // Setting the same value emits nothing.
    if (on == m_allowCustomModel)
        return;
    m_allowCustomModel = on;
    Q_EMIT changed();
}

QList<TranslationSettingsModel::PlatformItem> TranslationSettingsModel::platformPickerItems() const
{
    // Four built-in providers always come first. With Pro Mode on, a separator (nullopt) and then
    // every own-key provider follow.
    QList<PlatformItem> items{AIProvider::velarix, AIProvider::smartOffline, AIProvider::balancedOffline,
                              AIProvider::fastOffline};
    if (m_settings.useOwnAI()) {
        items.append(std::nullopt);
        for (AIProvider provider : ownAIProviders)
            items.append(provider);
    }
    return items;
}

SmartOfflineEngineManager *TranslationSettingsModel::engineFor(AIProvider provider) const
{
    return m_engines.engineForProvider(provider);
}

void TranslationSettingsModel::platformDidChange(AIProvider provider)
{
    // The check for the old provider must not land on the new one, so running requests are dropped
    // and every result is cleared.
    invalidateRequests();
    m_remoteModels.clear();
    m_modelsError.reset();
    m_keyStorageError.reset();
    m_allowCustomModel = false;
    m_verifiedKey.reset();
    Q_EMIT changed();
    // An offline engine is refreshed and warmed up with no model load. Any other provider stops
    // all engines and loads models; for velarix that only clears state, since loadModels finds no
    // key to check.
    if (SmartOfflineEngineManager *engine = engineFor(provider)) {
        engine->refreshStatus();
        engine->warmUp();
        return;
    }
    m_engines.stopAll();
    startLoadingModels(false);
}

bool TranslationSettingsModel::canUseCustomPrompt() const
{
    const AIProvider provider = m_settings.provider();
    // The trimmed key must be non-empty and be exactly the one that passed the last check.
    return requiresAPIKey(provider) && provider != AIProvider::deepL && !m_settings.apiKey().trimmed().isEmpty()
        && apiKeyVerified();
}

bool TranslationSettingsModel::apiKeyVerified() const
{
    // Comparing with the current trimmed key means editing the key unverifies it without any
    // reset.
    return m_verifiedKey && *m_verifiedKey == m_settings.apiKey().trimmed();
}

bool TranslationSettingsModel::isCurrent(const Stamp &stamp) const
{
    // All three must match: a newer request changes the generation, and a provider or key change
    // alters the settings.
    return stamp.generation == m_generation && stamp.provider == m_settings.provider()
        && stamp.apiKey == m_settings.apiKey().trimmed();
}

void TranslationSettingsModel::invalidateRequests()
{
    ++m_generation;
    m_running.reset();
    // setLoading emits changed only if loading was actually on.
    setLoading(false);
}

void TranslationSettingsModel::setLoading(bool on)
{
    if (on == m_isLoadingModels)
        return;
    m_isLoadingModels = on;
    Q_EMIT changed();
}

void TranslationSettingsModel::startLoadingModels(bool force)
{
    // Runs on its own; the model keeps what it needs.
    loadModels(force);
}

// The task is not awaited by its caller; it runs until its first suspension and resumes when the
// fetch answers.
QCoro::Task<void> TranslationSettingsModel::loadModels(bool force)
{
    const AIProvider provider = m_settings.provider();
    const QString apiKey = m_settings.apiKey().trimmed();
    // With no key to check, all list state is cleared instead of fetching.
    if (!requiresAPIKey(provider) || provider == AIProvider::deepL || apiKey.isEmpty()) {
        invalidateRequests();
        m_remoteModels.clear();
        m_modelsError.reset();
        m_verifiedKey.reset();
        Q_EMIT changed();
        co_return;
    }
    // A non-forced call returns while a check for the same stamp is running, for example when the
    // page is shown twice in a row.
    if (!force && m_running && isCurrent(*m_running))
        co_return;

    // Raising the generation makes every earlier running stamp stale.
    const Stamp stamp{provider, apiKey, ++m_generation};
    m_running = stamp;
    m_modelsError.reset();
    // The flag is set directly so that a single changed signal covers both this and the error
    // reset.
    m_isLoadingModels = true;
    Q_EMIT changed();

    // A copy of the flag outlives the object, so it can be read after each await.
    const std::shared_ptr<bool> alive = m_alive;
    std::optional<QList<RemoteModel>> models;
    std::exception_ptr failure;
    try {
        auto request = m_fetcher(provider, apiKey);
        models = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may have gone while the fetch was suspended.
    if (!*alive)
        co_return;
    // A list means the key works: it is stored first, so that the verdict and the keychain's
    // answer show together. The settings hold exactly the key that was checked (the stamp is
    // current).
    bool stored = false;
    if (!failure && isCurrent(stamp)) {
        stored = co_await m_settings.persistAPIKey();
        if (!*alive)
            co_return;
    }
    if (!isCurrent(stamp)) {
        // A provider change, another key or a newer request made this reply stale.
        if (m_running && m_running->generation == stamp.generation) {
            m_running.reset();
            setLoading(false);
        }
        co_return;
    }
    m_running.reset();
    m_isLoadingModels = false;

    if (failure) {
        m_remoteModels.clear();
        m_verifiedKey.reset();
        // The error text has the checked key replaced before it is shown.
        m_modelsError = withoutKey(errorDescription(failure), apiKey);
        Q_EMIT changed();
        co_return;
    }

    m_remoteModels = *models;
    m_verifiedKey = apiKey;
    // Success leaves no storage error; a failed save reports whether the keychain service was
    // missing or the save itself failed.
    if (stored)
        m_keyStorageError.reset();
    else if (m_settings.keychainMissingAtLastSave())
        m_keyStorageError = L("No keychain service is running, so the API key cannot be saved.");
    else
        m_keyStorageError = L("API key works, but it could not be saved to Keychain. Try saving the key again.");
    // An empty list opens the custom-ID field. A non-empty list fills in the provider's default
    // model only when no model is stored yet.
    if (models->isEmpty()) {
        m_modelsError = L("No models returned. You can type a model ID manually.");
        m_allowCustomModel = true;
    } else if (m_settings.model().isEmpty()) {
        m_settings.setModel(defaultModel(provider));
    }
    Q_EMIT changed();
}

void TranslationSettingsModel::refreshModels()
{
    // Forced, so a running check for the same key is replaced by a new one.
    startLoadingModels(true);
}

bool TranslationSettingsModel::canRefreshModels() const
{
    // Disabled while loading or when the trimmed key is empty.
    return !m_isLoadingModels && !m_settings.apiKey().trimmed().isEmpty();
}

void TranslationSettingsModel::saveAPIKey(const QString &apiKey)
{
    // The verdict is cleared first, so the old key's check never vouches for the new key.
    m_settings.setApiKey(apiKey);
    m_keyStorageError.reset();
    m_verifiedKey.reset();
    // An empty key is removed from storage. DeepL keys are stored unchecked. Any other key is
    // checked by a forced load, which persists it on success.
    if (apiKey.trimmed().isEmpty()) {
        // Also drops a check still running, so it can never store the key again.
        invalidateRequests();
        m_remoteModels.clear();
        m_modelsError.reset();
        Q_EMIT changed();
        storeKeyChange(KeyChange::remove);
        return;
    }
    if (m_settings.provider() == AIProvider::deepL) {
        // DeepL has no model list to check the key with: it is stored as saved.
        invalidateRequests();
        Q_EMIT changed();
        storeKeyChange(KeyChange::store);
        return;
    }
    Q_EMIT changed();
    startLoadingModels(true);
}

QCoro::Task<void> TranslationSettingsModel::storeKeyChange(KeyChange change)
{
    const std::shared_ptr<bool> alive = m_alive;
    // The generation is captured so that an outcome arriving after a later invalidation is
    // ignored.
    const quint64 generation = m_generation;
    const bool done = change == KeyChange::remove ? co_await m_settings.clearAPIKey()
                                                  : co_await m_settings.persistAPIKey();
    // A later save or provider change reports its own outcome.
    if (!*alive || generation != m_generation || done)
        co_return;
    if (change == KeyChange::remove)
        m_keyStorageError = L("The API key could not be removed from Keychain.");
    else if (m_settings.keychainMissingAtLastSave())
        m_keyStorageError = L("No keychain service is running, so the API key cannot be saved.");
    else
        m_keyStorageError = L("The API key could not be saved to Keychain. Try saving the key again.");
    Q_EMIT changed();
}

TranslationSettingsModel::KeyRowState TranslationSettingsModel::keyRowState() const
{
    // A readable key wins. With no key stored the state is none; otherwise the keychain's state
    // decides.
    if (!m_settings.apiKey().trimmed().isEmpty())
        return KeyRowState::set;
    if (!m_settings.apiKeyStored())
        return KeyRowState::none;
    switch (m_settings.apiKeyState()) {
    case APIKeyState::known:
        return KeyRowState::none;
    case APIKeyState::reading:
        return KeyRowState::reading;
    case APIKeyState::unreadable:
        return KeyRowState::locked;
    case APIKeyState::noService:
        return KeyRowState::noService;
    }
    // Reached only for a state value outside the listed cases.
    return KeyRowState::none;
}

QString TranslationSettingsModel::keyRowText() const
{
    switch (keyRowState()) {
    case KeyRowState::none:
    case KeyRowState::set:
        return maskedAPIKey();
    case KeyRowState::reading:
        return L("Reading the API key from the keychain…");
    case KeyRowState::locked:
        return L("An API key is stored, but the keychain is locked.");
    case KeyRowState::noService:
        return L("An API key is stored, but no keychain service is running.");
    }
    return maskedAPIKey();
}

QString TranslationSettingsModel::keyButtonText() const
{
    // Offers "Add" only when there is no key at all, including a stored key that read back empty.
    return keyRowState() == KeyRowState::none ? L("Add Key…") : L("Edit Key…");
}

void TranslationSettingsModel::readKeyAgain()
{
    // Asks the settings to read the key from storage again; its state then arrives through
    // apiKeyStateChanged.
    m_settings.ensureAPIKey();
}

QString TranslationSettingsModel::maskedAPIKey() const
{
    return maskedAPIKey(m_settings.apiKey());
}

QString TranslationSettingsModel::maskedAPIKey(const QString &apiKey)
{
    const QString key = apiKey.trimmed();
    if (key.isEmpty())
        return L("No API key set");
    // A key of 8 characters or fewer shows only mask characters, one per character.
    if (key.size() <= kMaskedMinimumBullets)
        return QString(key.size(), kBullet);
    // A 20-character key gives max(16, 8) = 16 mask characters plus its last 4. A 10-character key
    // gives max(6, 8) = 8 plus its last 4, so the mask of 12 is longer than the key.
    const qsizetype bullets = std::max(key.size() - kMaskedVisibleTail, kMaskedMinimumBullets);
    return QString(bullets, kBullet) + key.right(kMaskedVisibleTail);
}

QList<TranslationSettingsModel::ModelPickerItem> TranslationSettingsModel::modelPickerItems() const
{
    QList<ModelPickerItem> items;
    bool listed = false;
    const QString model = m_settings.model();
    for (const RemoteModel &remote : m_remoteModels) {
        items.append({remote.label, remote.apiID});
        // Tracks whether the stored model is among the fetched ones.
        listed = listed || remote.apiID == model;
    }
    if (!model.isEmpty() && !listed)
        items.append({localizedFormat(QStringLiteral("%@ (saved)"), {model}), model});
    return items;
}

void TranslationSettingsModel::saveGlobalPrompt(const QString &prompt)
{
    m_settings.setPromptTemplate(prompt);
}

void TranslationSettingsModel::resetPromptToDefault()
{
    // The new template reaches the views through the settings' promptTemplateChanged signal.
    m_settings.setPromptTemplate(defaultPromptTemplate());
}

} // namespace velarix
