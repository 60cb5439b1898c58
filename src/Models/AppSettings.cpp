#include "Models/AppSettings.h"

#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Models/SettingsLog.h"
#include "platform/KeyValueStore.h"
#include "platform/SecretStore.h"
#include "platform/SignalAwaiter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace velarix {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Earlier releases defaulted ChatGPT to a model that is now retired.
constexpr char kRetiredChatGPTModel[] = "gpt-4o-mini";
constexpr char kChatGPTReplacementModel[] = "gpt-5-nano";

constexpr char kNewPairSource[] = "Any Language";
constexpr char kNewPairTarget[] = "English (US)";

QMutex stopperMutex;
AppSettings::OfflineEngineStopper &engineStopper()
{
    static AppSettings::OfflineEngineStopper stopper;
    return stopper;
}

// The stored pairs that can be read. A hand-edited settings file may spoil one element; the
// others are kept so that the next edit does not write the defaults over them. None when
// nothing is stored, the value is no JSON list, or not one of its elements can be read;
// `unread` tells whether a stored value or element was left out. The store is only read
// (loading writes nothing back); the log says how many elements were left out, never what
// they hold.
std::optional<QList<LanguagePair>> readableStoredPairs(const KeyValueStore &store, bool &unread)
{
    const QString name = key(SettingsKey::pairs);
    unread = false;
    if (!store.contains(name))
        return std::nullopt;
    const auto data = store.dataValue(name);
    const auto decoded = data ? decodeLanguagePairs(*data) : std::nullopt;
    unread = !decoded || decoded->undecodable > 0;
    if (!decoded) {
        qCWarning(lcSettings) << "the stored language pairs are not a JSON list; the default pairs are used";
        return std::nullopt;
    }
    if (decoded->undecodable == 0)
        return decoded->pairs;
    if (decoded->pairs.isEmpty()) {
        qCWarning(lcSettings).nospace() << "none of the " << decoded->undecodable
                                        << " stored language pairs could be read; the default pairs are used";
        return std::nullopt;
    }
    qCWarning(lcSettings).nospace() << "left out " << decoded->undecodable
                                    << " stored language pair(s) that could not be read; kept "
                                    << decoded->pairs.size();
    return decoded->pairs;
}

// The offline engine that keeps running when this provider is selected.
std::optional<AIProvider> offlineEngineToKeep(AIProvider provider)
{
    switch (provider) {
    case AIProvider::smartOffline:
    case AIProvider::balancedOffline:
    case AIProvider::fastOffline:
        return provider;
    default:
        return std::nullopt;
    }
}

QList<LanguagePair> firstPairsToStore(const QList<LanguagePair> &pairs)
{
    return pairs.size() > AppSettings::kMaxPairs ? pairs.first(AppSettings::kMaxPairs) : pairs;
}

} // namespace

QString modelKey(AIProvider provider)
{
    return key(SettingsKey::modelPrefix) + rawValue(provider);
}

void AppSettings::setOfflineEngineStopper(OfflineEngineStopper stopper)
{
    QMutexLocker lock(&stopperMutex);
    engineStopper() = std::move(stopper);
}

AppSettings &AppSettings::shared()
{
    static AppSettings *const instance = [] {
        auto *settings = new AppSettings(SharedStores{});
        if (auto *app = QCoreApplication::instance(); app && settings->thread() != app->thread())
            settings->moveToThread(app->thread());
        return settings;
    }();
    return *instance;
}

AppSettings::AppSettings(KeyValueStore &defaults, SecretStore &secrets, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_secrets(&secrets)
{
    watchWrites();
    load();
}

AppSettings::AppSettings(SharedStores)
{
    watchWrites();
    load();
}

void AppSettings::watchWrites()
{
    connect(defaults().notifier(), &KeyValueStoreNotifier::writeFailureChanged, this,
            &AppSettings::settingsWriteFailureChanged);
}

std::optional<KeyValueStoreWriteFailure> AppSettings::settingsWriteFailure() const
{
    return defaults().writeFailure();
}

KeyValueStore &AppSettings::defaults() const
{
    return m_defaults ? *m_defaults : KeyValueStore::shared();
}

KeychainStore AppSettings::keychain() const
{
    return m_defaults ? KeychainStore(*m_defaults, *m_secrets) : KeychainStore();
}

AppSettings::~AppSettings() = default;

// ---- loading ---------------------------------------------------------------------------

QCoro::Task<KeychainItem> AppSettings::loadAPIKey(AIProvider provider)
{
    const QPointer<AppSettings> self(this);
    const KeychainStore store = keychain();
    const QString account = apiKeyAccount(provider);
    const QString legacyAccount = key(kLegacyAPIKeyAccount);
    const KeychainItem own = co_await store.readItemAsync(account);
    if (own.outcome == KeychainItem::Outcome::found) {
        if (self)
            m_lastPersistedAPIKeyByAccount.insert(account, own.text);
        co_return own; // a leftover item of an earlier release stays untouched
    }
    const KeychainItem legacy = co_await store.readItemAsync(legacyAccount);
    // Either item may be there when the keychain cannot be read: the key is not known.
    for (const KeychainItem &item : {own, legacy}) {
        if (item.isUnreadable())
            co_return KeychainItem{item.outcome, {}};
    }
    if (legacy.outcome != KeychainItem::Outcome::found)
        co_return KeychainItem{KeychainItem::Outcome::missing, {}};
    // Move the key of the single-account era to the provider's account; the old item goes
    // only once the new one is safely stored.
    if (co_await store.saveAsync(legacy.text, account)) {
        if (self)
            m_lastPersistedAPIKeyByAccount.insert(account, legacy.text);
        if (!co_await store.removeAsync(legacyAccount))
            qCWarning(lcSettings) << "could not delete the API key item of an earlier release";
    } else {
        qCWarning(lcSettings) << "could not move the API key of an earlier release; it stays where it is";
    }
    co_return legacy;
}

QCoro::Task<void> AppSettings::readAPIKey(AIProvider provider)
{
    const QPointer<AppSettings> self(this);
    const quint64 read = ++m_apiKeyRead;
    setAPIKeyState(APIKeyState::reading);
    const KeychainItem loaded = co_await loadAPIKey(provider);
    // Gone, or a later read, a provider change or a key the user set took over.
    if (!self || read != m_apiKeyRead || provider != m_provider)
        co_return;
    const QString newKey = loaded.text;
    if (newKey != m_apiKey) {
        m_apiKey = newKey;
        Q_EMIT apiKeyChanged();
    }
    switch (loaded.outcome) {
    case KeychainItem::Outcome::found:
    case KeychainItem::Outcome::missing:
        setAPIKeyState(APIKeyState::known);
        break;
    case KeychainItem::Outcome::unreadable:
        setAPIKeyState(APIKeyState::unreadable);
        break;
    case KeychainItem::Outcome::noService:
        setAPIKeyState(APIKeyState::noService);
        break;
    }
}

void AppSettings::setAPIKeyState(APIKeyState state)
{
    if (state == m_apiKeyState)
        return;
    m_apiKeyState = state;
    Q_EMIT apiKeyStateChanged();
}

QCoro::Task<void> AppSettings::ensureAPIKey()
{
    const QPointer<AppSettings> self(this);
    const bool unreadable = m_apiKeyState == APIKeyState::unreadable || m_apiKeyState == APIKeyState::noService;
    if (unreadable && requiresAPIKey(m_provider))
        readAPIKey(m_provider); // runs on its own; waited for below
    // Resumed from the event loop, never inside the signal's emission: a caller that does not
    // await this task may be gone by the time the state changes.
    while (self && m_apiKeyState == APIKeyState::reading) {
        SignalAwaiter changed(self.data(), &AppSettings::apiKeyStateChanged);
        co_await changed;
    }
}

void AppSettings::load()
{
    // 1. Nothing is written through while loading.
    m_isLoaded = false;
    m_lastPersistedAPIKeyByAccount.clear();

    // 2. Provider; a legacy display name is rewritten to the raw value, an unknown one stays.
    m_provider = AIProvider::smartOffline;
    if (const auto stored = defaults().stringValue(key(SettingsKey::provider))) {
        if (const auto matched = providerFromStoredName(*stored)) {
            m_provider = *matched;
            if (rawValue(*matched) != *stored)
                defaults().setString(key(SettingsKey::provider), rawValue(*matched));
        }
    }

    // 3. Model: the provider's own, else the single model key of earlier releases, else the
    //    default.
    QString model;
    if (const auto stored = storedModel(m_provider))
        model = *stored;
    else if (const auto legacy = defaults().stringValue(key(SettingsKey::legacyModel)))
        model = *legacy;
    else
        model = defaultModel(m_provider);
    if (m_provider == AIProvider::chatGPT && model == QLatin1String(kRetiredChatGPTModel))
        model = QString::fromLatin1(kChatGPTReplacementModel);
    if (model.isEmpty())
        model = defaultModel(m_provider);
    m_model = model;
    // Written only when they change: each write of the settings file is synced to disk, and a
    // launch with settled settings has nothing to write.
    if (defaults().stringValue(modelKey(m_provider)) != m_model)
        defaults().setString(modelKey(m_provider), m_model);
    if (defaults().contains(key(SettingsKey::legacyModel)))
        defaults().remove(key(SettingsKey::legacyModel));

    // 4. Prompt; a built-in template of an earlier release gives way to today's.
    const auto prompt = defaults().stringValue(key(SettingsKey::promptTemplate));
    if (!prompt || legacyPromptTemplates().contains(*prompt))
        m_promptTemplate = defaultPromptTemplate();
    else
        m_promptTemplate = *prompt;

    // 5. Own-models switch, first pass.
    const bool storedOwnAI = defaults().boolValue(key(SettingsKey::useOwnAI)) == true;
    const bool ownAI = storedOwnAI || isOwnAIProvider(m_provider);

    // 6. Presence flags for keychain items of releases without them (once).
    keychain().migratePresenceFlags(m_provider, ownAI);

    // 7. API key: read off this thread; known at once from a store that answers from memory.
    m_apiKey.clear();
    if (requiresAPIKey(m_provider))
        readAPIKey(m_provider);

    // 8. Switches.
    m_autoReplace = defaults().boolValue(key(SettingsKey::autoReplace)).value_or(true);
    m_doubleHotKeyWindow = defaults().boolValue(key(SettingsKey::doubleHotKeyWindow)).value_or(true);
    m_optionRightClickMenu = defaults().boolValue(key(SettingsKey::optionRightClickMenu)).value_or(true);

    // 9. Own-models switch, final value.
    m_useOwnAI = isOwnAIProvider(m_provider) || storedOwnAI;
    if (m_useOwnAI && !storedOwnAI)
        defaults().setBool(key(SettingsKey::useOwnAI), true);

    // 10. Manual-translation hot key.
    m_manualTranslationHotKey = std::nullopt;
    if (const auto data = defaults().dataValue(key(SettingsKey::manualTranslationHotKey)))
        m_manualTranslationHotKey = decodeOptionalKeyChord(*data);

    // 11. Window sizes.
    const auto size = [this](const char *name) {
        const auto stored = defaults().stringValue(key(name));
        return stored ? translationWindowSizeFromRawValue(*stored).value_or(TranslationWindowSize::medium)
                      : TranslationWindowSize::medium;
    };
    m_manualWindowSize = size(SettingsKey::manualWindowSize);
    m_resultWindowSize = size(SettingsKey::resultWindowSize);

    // 12. Interface language.
    m_appLanguage = AppLanguage::system;
    if (const auto stored = defaults().stringValue(key(SettingsKey::appLanguage)))
        m_appLanguage = appLanguageFromRawValue(*stored).value_or(AppLanguage::system);

    // 13. Pairs: the elements that decode, in order; a list none of whose elements decodes,
    //     or a default list of an earlier release, gives today's defaults; otherwise the
    //     first kMaxPairs with canonical language names.
    const std::optional<QList<LanguagePair>> pairs = readableStoredPairs(defaults(), m_storedPairsUnread);
    if (!pairs || isLegacyDefaultPairs(*pairs)) {
        m_pairs = defaultPairs();
    } else {
        m_pairs = firstPairsToStore(*pairs);
        for (LanguagePair &pair : m_pairs) {
            pair.source = canonicalLanguageName(pair.source);
            pair.target = canonicalLanguageName(pair.target);
        }
    }

    // 14. Onboarding flag.
    m_hasSeenOnboarding = defaults().boolValue(key(SettingsKey::hasSeenOnboarding)).value_or(false);

    // 15. Worker address.
    m_cloudflareWorkerURL = defaults().stringValue(key(SettingsKey::cloudflareWorkerURL)).value_or(QString());

    // 16. The key recorded as persisted was recorded by step 7, and only when it really is
    //     in the keychain under the provider's account.

    // 17. Loaded.
    m_isLoaded = true;
    setCurrentInterfaceLanguage(m_appLanguage);
}

// ---- fields and their write-through ----------------------------------------------------

void AppSettings::setProvider(AIProvider provider)
{
    defaults().setString(key(SettingsKey::provider), rawValue(provider));
    if (provider == m_provider)
        return;
    m_provider = provider;
    if (m_isLoaded) {
        // Key and model follow at once; stopping engines waits for the event loop so that
        // only the last of several quick changes does it.
        switchCredentials(provider);
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<AppSettings>(this), provider] {
                if (self)
                    self->applyProviderChange(provider);
            },
            Qt::QueuedConnection);
    }
    Q_EMIT providerChanged();
}

void AppSettings::switchCredentials(AIProvider provider)
{
    // The previous provider's key goes at once; the new one's follows from the keychain.
    ++m_apiKeyRead;
    if (!m_apiKey.isEmpty()) {
        m_apiKey.clear();
        Q_EMIT apiKeyChanged();
    }
    setAPIKeyState(APIKeyState::known);
    if (requiresAPIKey(provider))
        readAPIKey(provider);

    const QString newModel = storedModel(provider).value_or(defaultModel(provider));
    if (newModel != m_model)
        setModel(newModel);
}

void AppSettings::applyProviderChange(AIProvider provider)
{
    if (provider != m_provider)
        return; // a later change has its own run queued
    OfflineEngineStopper stopper;
    {
        QMutexLocker lock(&stopperMutex);
        stopper = engineStopper();
    }
    if (stopper)
        stopper(offlineEngineToKeep(provider));
    else
        qCDebug(lcSettings) << "no offline engines registered to stop";
}

void AppSettings::setModel(const QString &model)
{
    if (m_isLoaded)
        defaults().setString(modelKey(m_provider), model);
    if (model == m_model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void AppSettings::setPromptTemplate(const QString &promptTemplate)
{
    defaults().setString(key(SettingsKey::promptTemplate), promptTemplate);
    if (promptTemplate == m_promptTemplate)
        return;
    m_promptTemplate = promptTemplate;
    Q_EMIT promptTemplateChanged();
}

void AppSettings::storePairs()
{
    const QByteArray data = encodeLanguagePairs(firstPairsToStore(m_pairs));
    if (data.isEmpty()) {
        qCWarning(lcSettings) << "could not encode the language pairs; the stored ones stay";
        return;
    }
    // What could not be read is not written over before the user can find it elsewhere: a
    // copy of the settings file as it stands, made once; without it the stored value stays.
    if (m_storedPairsUnread) {
        const std::optional<QString> copy = defaults().keepCopy();
        if (!copy) {
            qCWarning(lcSettings) << "the stored language pairs that could not be read stay in the settings file; "
                                     "the changed pairs hold until Velarix quits";
            return;
        }
        m_storedPairsUnread = false;
        if (!copy->isEmpty()) {
            m_unreadPairsCopy = *copy;
            Q_EMIT unreadPairsCopyChanged();
        }
    }
    defaults().setData(key(SettingsKey::pairs), data);
}

void AppSettings::setPairs(const QList<LanguagePair> &pairs)
{
    const bool changed = pairs != m_pairs;
    m_pairs = pairs;
    storePairs();
    if (changed)
        Q_EMIT pairsChanged();
}

void AppSettings::setApiKey(const QString &apiKey)
{
    // A key set by hand wins over a read still under way.
    ++m_apiKeyRead;
    setAPIKeyState(APIKeyState::known);
    if (apiKey == m_apiKey)
        return;
    m_apiKey = apiKey;
    Q_EMIT apiKeyChanged();
}

void AppSettings::setAutoReplace(bool on)
{
    defaults().setBool(key(SettingsKey::autoReplace), on);
    if (on == m_autoReplace)
        return;
    m_autoReplace = on;
    Q_EMIT autoReplaceChanged();
}

void AppSettings::setDoubleHotKeyWindow(bool on)
{
    defaults().setBool(key(SettingsKey::doubleHotKeyWindow), on);
    if (on == m_doubleHotKeyWindow)
        return;
    m_doubleHotKeyWindow = on;
    Q_EMIT doubleHotKeyWindowChanged();
}

void AppSettings::setOptionRightClickMenu(bool on)
{
    defaults().setBool(key(SettingsKey::optionRightClickMenu), on);
    if (on == m_optionRightClickMenu)
        return;
    m_optionRightClickMenu = on;
    Q_EMIT optionRightClickMenuChanged();
}

void AppSettings::setUseOwnAI(bool on)
{
    defaults().setBool(key(SettingsKey::useOwnAI), on);
    const bool changed = on != m_useOwnAI;
    m_useOwnAI = on;
    if (changed)
        Q_EMIT useOwnAIChanged();
    // Switching own models off leaves no own-key provider selectable.
    if (m_isLoaded && !on && isOwnAIProvider(m_provider))
        setProvider(AIProvider::velarix);
}

void AppSettings::setManualTranslationHotKey(const std::optional<KeyChord> &chord)
{
    const QByteArray data = encodeOptionalKeyChord(chord);
    if (data.isEmpty())
        qCWarning(lcSettings) << "could not encode the manual-translation hot key; the stored one stays";
    else
        defaults().setData(key(SettingsKey::manualTranslationHotKey), data);
    if (chord == m_manualTranslationHotKey)
        return;
    m_manualTranslationHotKey = chord;
    Q_EMIT manualTranslationHotKeyChanged();
}

void AppSettings::setManualWindowSize(TranslationWindowSize size)
{
    defaults().setString(key(SettingsKey::manualWindowSize), rawValue(size));
    if (size == m_manualWindowSize)
        return;
    m_manualWindowSize = size;
    Q_EMIT manualWindowSizeChanged();
}

void AppSettings::setResultWindowSize(TranslationWindowSize size)
{
    defaults().setString(key(SettingsKey::resultWindowSize), rawValue(size));
    if (size == m_resultWindowSize)
        return;
    m_resultWindowSize = size;
    Q_EMIT resultWindowSizeChanged();
}

void AppSettings::setAppLanguage(AppLanguage language)
{
    defaults().setString(key(SettingsKey::appLanguage), rawValue(language));
    if (language == m_appLanguage)
        return;
    m_appLanguage = language;
    setCurrentInterfaceLanguage(language);
    Q_EMIT appLanguageChanged();
}

void AppSettings::setHasSeenOnboarding(bool seen)
{
    defaults().setBool(key(SettingsKey::hasSeenOnboarding), seen);
    if (seen == m_hasSeenOnboarding)
        return;
    m_hasSeenOnboarding = seen;
    Q_EMIT hasSeenOnboardingChanged();
}

void AppSettings::setCloudflareWorkerURL(const QString &url)
{
    if (m_isLoaded)
        defaults().setString(key(SettingsKey::cloudflareWorkerURL), url);
    if (url == m_cloudflareWorkerURL)
        return;
    m_cloudflareWorkerURL = url;
    Q_EMIT cloudflareWorkerURLChanged();
}

// ---- operations ------------------------------------------------------------------------

std::optional<QString> AppSettings::storedModel(AIProvider provider) const
{
    const auto stored = defaults().stringValue(modelKey(provider));
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return stored;
}

QList<LanguagePair> AppSettings::enabledPairs() const
{
    QList<LanguagePair> enabled;
    for (const LanguagePair &pair : m_pairs) {
        if (pair.enabled)
            enabled.append(pair);
    }
    return enabled;
}

bool AppSettings::addPair()
{
    if (m_pairs.size() >= kMaxPairs)
        return false;
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.enabled = true;
    pair.source = QString::fromLatin1(kNewPairSource);
    pair.target = QString::fromLatin1(kNewPairTarget);
    QList<LanguagePair> pairs = m_pairs;
    pairs.append(pair);
    setPairs(pairs);
    return true;
}

void AppSettings::removePair(const QUuid &id)
{
    QList<LanguagePair> pairs = m_pairs;
    pairs.removeIf([&id](const LanguagePair &pair) { return pair.id == id; });
    setPairs(pairs);
}

QCoro::Task<bool> AppSettings::persistAPIKey()
{
    m_keychainMissingAtLastSave = false;
    if (!m_isLoaded || !requiresAPIKey(m_provider))
        co_return false;
    const QString trimmed = m_apiKey.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QString account = apiKeyAccount(m_provider);
    const auto known = m_lastPersistedAPIKeyByAccount.constFind(account);
    if (known != m_lastPersistedAPIKeyByAccount.cend() && *known == trimmed)
        co_return true;
    const QPointer<AppSettings> self(this);
    const KeychainWrite written = co_await keychain().saveItemAsync(trimmed, account);
    if (self)
        m_keychainMissingAtLastSave = written == KeychainWrite::noService;
    if (written != KeychainWrite::stored)
        co_return false;
    if (self)
        m_lastPersistedAPIKeyByAccount.insert(account, trimmed);
    co_return true;
}

bool AppSettings::apiKeyStored() const
{
    if (!requiresAPIKey(m_provider))
        return false;
    const KeyValueStore &store = defaults();
    for (const QString &account : {apiKeyAccount(m_provider), key(kLegacyAPIKeyAccount)}) {
        if (store.boolValue(keychainPresenceKey(account)) == true)
            return true;
    }
    return false;
}

QCoro::Task<bool> AppSettings::clearAPIKey()
{
    if (!m_isLoaded)
        co_return false;
    const QString account = apiKeyAccount(m_provider);
    const QPointer<AppSettings> self(this);
    if (!co_await keychain().removeAsync(account))
        co_return false;
    if (self)
        m_lastPersistedAPIKeyByAccount.remove(account);
    co_return true;
}

std::optional<QString> AppSettings::sanitizedAPIKey(const QString &apiKey)
{
    const QString trimmed = apiKey.trimmed();
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return trimmed;
}

ProviderCredentials AppSettings::currentCredentials() const
{
    ProviderCredentials credentials;
    credentials.provider = m_provider;
    credentials.model = m_model;
    if (requiresAPIKey(m_provider)) {
        const auto key = sanitizedAPIKey(m_apiKey);
        credentials.apiKey = key.value_or(QString());
        credentials.apiKeyRejected = !key.has_value();
        credentials.apiKeyUnreadable = m_apiKeyState != APIKeyState::known;
        credentials.keychainMissing = m_apiKeyState == APIKeyState::noService;
    }
    return credentials;
}

} // namespace velarix
