// The Translation category's logic without a window: the engine picker, the reaction to a
// provider change, custom prompts, and the key check through the model list, with a fake
// model list whose replies the test releases one by one (late, out of order, stale).
#include "../../Offline/OfflineTestKit.h"

#include "Models/AppSettings.h"
#include "Models/KeychainStore.h"
#include "Models/LanguageCatalog.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Services/Translation/TranslationError.h"
#include "Views/Settings/TranslationSettingsModel.h"
#include "support/FakeHttpServer.h"
#include "support/StateWait.h"

#include <QCoroSignal>
#include <QScopeGuard>
#include <QtTest>

using namespace velarix;
using namespace velarix::test;

Q_DECLARE_METATYPE(velarix::SecretStore::Status)
Q_DECLARE_METATYPE(velarix::TranslationSettingsModel::KeyRowState)

namespace {

// One model-list request of the fake; the test settles it.
class PendingList final : public QObject {
    Q_OBJECT
public:
    PendingList(AIProvider provider, QString apiKey) : provider(provider), apiKey(std::move(apiKey)) {}

    void reply(QList<RemoteModel> models)
    {
        result = std::move(models);
        settle();
    }
    void fail(TranslationError error)
    {
        failure = std::move(error);
        settle();
    }

    const AIProvider provider;
    const QString apiKey;
    std::optional<QList<RemoteModel>> result;
    std::optional<TranslationError> failure;
    bool settled = false;

Q_SIGNALS:
    void done();

private:
    void settle()
    {
        settled = true;
        Q_EMIT done();
        // The awaiting request resumes from the event loop.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

QCoro::Task<QList<RemoteModel>> awaitPending(std::shared_ptr<PendingList> pending)
{
    if (!pending->settled)
        co_await qCoro(pending.get(), &PendingList::done);
    if (pending->failure)
        throw *pending->failure;
    co_return *pending->result;
}

QList<RemoteModel> models(std::initializer_list<const char *> ids)
{
    QList<RemoteModel> list;
    for (const char *id : ids)
        list.append({QString::fromLatin1(id), QString::fromLatin1(id).toUpper()});
    return list;
}

const QString kGeminiKey = QStringLiteral("gemini-key-0123456789");
const QString kClaudeKey = QStringLiteral("claude-key-ABCDEFGHIJ");

} // namespace

class TranslationSettingsModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void canUseCustomPrompt_data();
    void canUseCustomPrompt();
    void platformPicker();
    void proModeOffFallsBackToOnlineService();
    void offlineProviderWarmsUpAndLoadsNoList();
    void ownKeyProviderStopsEnginesAndReloads();

    void replyAfterProviderChangeIsDropped();
    void repliesOutOfOrderKeepTheNewest();
    void replyForAnOlderKeyIsDropped();
    void emptyKeySavedDuringCheckStaysDeleted();
    void keyChangedOnTheSettingsDuringItsCheck_data();
    void keyChangedOnTheSettingsDuringItsCheck();
    void nonForcedLoadJoinsTheRunningOne();
    void failedCheckShowsNoKey();
    void keychainFailureAndEmptyListBothShown_data();
    void keychainFailureAndEmptyListBothShown();
    void deepLKeyIsStored();
    void openingReadsAKeyTheKeychainCouldNotRead();
    void keyRowTellsAStoredKeyItCannotRead_data();
    void keyRowTellsAStoredKeyItCannotRead();
    void emptyListTurnsOnCustomModel();
    void savedModelMissingFromList();
    void emptyStoredModelTakesTheDefault();
    void maskedKey_data();
    void maskedKey();
    void promptReset();

private:
    TranslationSettingsModel &model() { return *m_model; }
    // Selects an own-key provider (Pro Mode on) with a key in the keychain.
    void selectWithStoredKey(AIProvider provider, const QString &key);
    std::shared_ptr<PendingList> lastRequest() const { return m_requests.isEmpty() ? nullptr : m_requests.last(); }
    void storeKey(AIProvider provider, const QString &key)
    {
        QVERIFY(KeychainStore(*m_fixture->stores.defaults, *m_fixture->stores.secrets).save(key, apiKeyAccount(provider)));
    }
    QString storedKey(AIProvider provider) const
    {
        return QString::fromUtf8(m_fixture->stores.secrets->get(QString::fromLatin1(kKeychainService),
                                                                 apiKeyAccount(provider)));
    }

    std::unique_ptr<OfflineFixture> m_fixture;
    std::unique_ptr<OfflineEngineGroup> m_group;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<TranslationSettingsModel> m_model;
    QList<std::shared_ptr<PendingList>> m_requests;
};

void TranslationSettingsModelTest::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_group = std::make_unique<OfflineEngineGroup>(m_fixture->config());
    m_settings = std::make_unique<AppSettings>(*m_fixture->stores.defaults, *m_fixture->stores.secrets);
    QVERIFY(m_settings->isLoaded());
    m_requests.clear();
    m_model = std::make_unique<TranslationSettingsModel>(
        *m_settings, *m_group, [this](AIProvider provider, QString key) {
            auto pending = std::make_shared<PendingList>(provider, key);
            m_requests.append(pending);
            return awaitPending(pending);
        });
}

void TranslationSettingsModelTest::cleanup()
{
    for (const auto &pending : m_requests) {
        if (!pending->settled)
            pending->fail(TranslationError::badResponse());
    }
    m_model.reset();
    m_settings.reset();
    m_group.reset();
    m_fixture.reset();
}

void TranslationSettingsModelTest::selectWithStoredKey(AIProvider provider, const QString &key)
{
    storeKey(provider, key);
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(provider);
    QCOMPARE(m_settings->apiKey(), key);
}

void TranslationSettingsModelTest::canUseCustomPrompt_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("listSucceeds");
    QTest::addColumn<bool>("expected");
    QTest::newRow("gemini, verified") << AIProvider::gemini << kGeminiKey << true << true;
    QTest::newRow("gemini, list failed") << AIProvider::gemini << kGeminiKey << false << false;
    QTest::newRow("claude, verified") << AIProvider::claude << kClaudeKey << true << true;
    QTest::newRow("deepL, key") << AIProvider::deepL << QStringLiteral("deepl-key-123456") << true << false;
    QTest::newRow("online service") << AIProvider::velarix << QString() << true << false;
    QTest::newRow("offline") << AIProvider::fastOffline << QString() << true << false;
}

void TranslationSettingsModelTest::canUseCustomPrompt()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, key);
    QFETCH(bool, listSucceeds);
    QFETCH(bool, expected);
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(provider);
    QVERIFY(!model().canUseCustomPrompt());
    if (!key.isEmpty()) {
        model().saveAPIKey(key);
        // Before its check a new key allows no custom prompt.
        QVERIFY(!model().canUseCustomPrompt());
    }
    if (auto pending = lastRequest()) {
        if (listSucceeds)
            pending->reply(models({"m1"}));
        else
            pending->fail(TranslationError::http(401, QStringLiteral("unauthorised")));
    }
    QCOMPARE(model().canUseCustomPrompt(), expected);
    if (expected) {
        // A blank key in memory takes it away again.
        m_settings->setApiKey(QStringLiteral("   "));
        QVERIFY(!model().canUseCustomPrompt());
    }
}

void TranslationSettingsModelTest::platformPicker()
{
    using Items = QList<TranslationSettingsModel::PlatformItem>;
    const Items base{AIProvider::velarix, AIProvider::smartOffline, AIProvider::balancedOffline,
                     AIProvider::fastOffline};
    m_settings->setUseOwnAI(false);
    QCOMPARE(model().platformPickerItems(), base);
    m_settings->setUseOwnAI(true);
    Items withOwn = base;
    withOwn << std::nullopt << AIProvider::chatGPT << AIProvider::gemini << AIProvider::claude << AIProvider::deepSeek
            << AIProvider::mistral << AIProvider::grok << AIProvider::deepL;
    QCOMPARE(model().platformPickerItems(), withOwn);
}

void TranslationSettingsModelTest::proModeOffFallsBackToOnlineService()
{
    selectWithStoredKey(AIProvider::claude, kClaudeKey);
    QVERIFY(lastRequest());
    QVERIFY(model().isLoadingModels());
    m_settings->setUseOwnAI(false);
    QCOMPARE(m_settings->provider(), AIProvider::velarix);
    QCOMPARE(model().platformPickerItems().size(), 4);
    // The provider reaction ran: the list request of claude no longer counts.
    QVERIFY(!model().isLoadingModels());
    lastRequest()->reply(models({"claude-x"}));
    QVERIFY(model().remoteModels().isEmpty());
    QVERIFY(!model().apiKeyVerified());
}

void TranslationSettingsModelTest::offlineProviderWarmsUpAndLoadsNoList()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    lastRequest()->reply(models({"gemini-a"}));
    model().setAllowCustomModel(true);
    QVERIFY(model().apiKeyVerified());
    const int requestsBefore = int(m_requests.size());

    SmartOfflineEngineManager &fast = m_group->fast();
    placeEngineFiles(fast);
    QCOMPARE(fast.status(), LocalEngineStatus::notInstalled());
    m_settings->setProvider(AIProvider::fastOffline);
    // Refreshed at once, then warmed up: the server starts.
    QVERIFY(fast.status().isReady());
    QVERIFY(model().remoteModels().isEmpty());
    QVERIFY(!model().apiKeyVerified());
    QVERIFY(!model().allowCustomModel());
    QCOMPARE(model().modelsError(), std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(fast.isServerRunning(), kStateWaitMs);
    QCOMPARE(m_requests.size(), requestsBefore);
}

void TranslationSettingsModelTest::ownKeyProviderStopsEnginesAndReloads()
{
    SmartOfflineEngineManager &fast = m_group->fast();
    placeEngineFiles(fast);
    m_settings->setProvider(AIProvider::fastOffline);
    QTRY_VERIFY_WITH_TIMEOUT(fast.isServerRunning(), kStateWaitMs);
    QVERIFY(m_requests.isEmpty());

    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    QVERIFY(!fast.isServerRunning());
    QVERIFY(!fast.isWarmingUp());
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(lastRequest()->provider, AIProvider::gemini);
    QCOMPARE(lastRequest()->apiKey, kGeminiKey);
    QVERIFY(model().isLoadingModels());

    // Between two own-key providers the list is reloaded with the new key.
    storeKey(AIProvider::claude, kClaudeKey);
    m_settings->setProvider(AIProvider::claude);
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(lastRequest()->provider, AIProvider::claude);
    QCOMPARE(lastRequest()->apiKey, kClaudeKey);

    // The online service needs no list: the load clears it.
    m_settings->setProvider(AIProvider::velarix);
    QCOMPARE(m_requests.size(), 2);
    QVERIFY(!model().isLoadingModels());
}

void TranslationSettingsModelTest::replyAfterProviderChangeIsDropped()
{
    selectWithStoredKey(AIProvider::gemini, QString());
    model().saveAPIKey(kGeminiKey);
    auto geminiRequest = lastRequest();
    QVERIFY(geminiRequest);
    storeKey(AIProvider::claude, kClaudeKey);
    m_settings->setProvider(AIProvider::claude);
    auto claudeRequest = lastRequest();
    QVERIFY(claudeRequest != geminiRequest);

    geminiRequest->reply(models({"gemini-a", "gemini-b"}));
    QVERIFY(model().remoteModels().isEmpty());
    QVERIFY(!model().apiKeyVerified());
    QVERIFY(model().isLoadingModels());
    QVERIFY(m_fixture->stores.secrets->get(QString::fromLatin1(kKeychainService), apiKeyAccount(AIProvider::gemini))
                .isEmpty());
    QCOMPARE(m_settings->provider(), AIProvider::claude);

    claudeRequest->reply(models({"claude-a"}));
    QCOMPARE(model().remoteModels(), models({"claude-a"}));
    QVERIFY(model().apiKeyVerified());
    QVERIFY(!model().isLoadingModels());
}

void TranslationSettingsModelTest::repliesOutOfOrderKeepTheNewest()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    auto first = lastRequest();
    model().refreshModels();
    auto second = lastRequest();
    QVERIFY(first != second);
    second->reply(models({"new"}));
    QCOMPARE(model().remoteModels(), models({"new"}));
    QVERIFY(!model().isLoadingModels());
    first->fail(TranslationError::http(500, QStringLiteral("old failure")));
    QCOMPARE(model().remoteModels(), models({"new"}));
    QVERIFY(model().apiKeyVerified());
    QCOMPARE(model().modelsError(), std::nullopt);

    // The other order: the older reply arrives first and changes nothing while the newer runs.
    model().refreshModels();
    auto third = lastRequest();
    model().refreshModels();
    auto fourth = lastRequest();
    third->reply(models({"third"}));
    QCOMPARE(model().remoteModels(), models({"new"}));
    QVERIFY(model().isLoadingModels());
    fourth->reply(models({"fourth"}));
    QCOMPARE(model().remoteModels(), models({"fourth"}));
    QVERIFY(!model().isLoadingModels());
}

void TranslationSettingsModelTest::replyForAnOlderKeyIsDropped()
{
    selectWithStoredKey(AIProvider::gemini, QString());
    const QString olderKey = QStringLiteral("older-key-1111111111");
    model().saveAPIKey(olderKey);
    auto older = lastRequest();
    model().saveAPIKey(kGeminiKey);
    auto newer = lastRequest();
    QCOMPARE(newer->apiKey, kGeminiKey);
    older->reply(models({"a"}));
    QVERIFY(!model().apiKeyVerified());
    QVERIFY(model().remoteModels().isEmpty());
    QCOMPARE(storedKey(AIProvider::gemini), QString());
    newer->fail(TranslationError::http(401, QStringLiteral("unauthorised")));
    QVERIFY(!model().apiKeyVerified());
    QCOMPARE(storedKey(AIProvider::gemini), QString());
    QVERIFY(model().modelsError().has_value());

    // Saving the key again repeats the check; its success stores exactly that key.
    model().saveAPIKey(QStringLiteral("  ") + kGeminiKey + QStringLiteral("\n"));
    lastRequest()->reply(models({"a"}));
    QVERIFY(model().apiKeyVerified());
    QCOMPARE(storedKey(AIProvider::gemini), kGeminiKey);
}

void TranslationSettingsModelTest::emptyKeySavedDuringCheckStaysDeleted()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    lastRequest()->reply(models({"a"}));
    QVERIFY(model().apiKeyVerified());
    const QString newKey = QStringLiteral("replacement-key-9999");
    model().saveAPIKey(newKey);
    // A newly saved key counts as unverified until its own check succeeds.
    QVERIFY(!model().apiKeyVerified());
    auto check = lastRequest();
    model().saveAPIKey(QString());
    QVERIFY(!m_fixture->stores.secrets->has(QString::fromLatin1(kKeychainService), apiKeyAccount(AIProvider::gemini)));
    QVERIFY(!model().isLoadingModels());
    check->reply(models({"a"}));
    QVERIFY(!m_fixture->stores.secrets->has(QString::fromLatin1(kKeychainService), apiKeyAccount(AIProvider::gemini)));
    QVERIFY(!model().apiKeyVerified());
    QVERIFY(model().remoteModels().isEmpty());
    QCOMPARE(m_settings->apiKey(), QString());
}

void TranslationSettingsModelTest::keyChangedOnTheSettingsDuringItsCheck_data()
{
    QTest::addColumn<bool>("verifiedBefore");
    QTest::newRow("a new key") << false;
    QTest::newRow("a verified key checked again") << true;
}

// The key changes on the settings themselves, not through the key sheet, while the provider
// checks it (a real model-list request to a fake provider that answers late): the reply is
// about a key that is no longer the current one, so it leaves the current key unverified and
// writes nothing to the keychain.
void TranslationSettingsModelTest::keyChangedOnTheSettingsDuringItsCheck()
{
    using namespace std::chrono_literals;
    QFETCH(bool, verifiedBefore);
    FakeHttpServer provider;
    QVERIFY(provider.isListening());
    provider.route("GET", QStringLiteral("/v1/models"),
                   FakeResponse::json(200, R"({"data":[{"id":"gpt-4.1"},{"id":"gpt-5-mini"}]})").withDelay(300ms));
    qputenv("VELARIX_ENDPOINT_OPENAI", provider.baseUrl().toString().toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("VELARIX_ENDPOINT_OPENAI"); });
    m_model.reset();
    TranslationSettingsModel checked(*m_settings, *m_group);  // the providers' real model lists
    const QString checkedKey = QStringLiteral("sk-checked-0123456789");
    const QString otherKey = QStringLiteral("sk-other-9876543210");
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::chatGPT);

    checked.saveAPIKey(checkedKey);
    if (verifiedBefore) {
        QTRY_VERIFY(!checked.isLoadingModels());
        QVERIFY(checked.apiKeyVerified());
        QCOMPARE(storedKey(AIProvider::chatGPT), checkedKey);
        checked.refreshModels();
    }
    QVERIFY(checked.isLoadingModels());
    QTRY_COMPARE(provider.requestCount("GET", QStringLiteral("/v1/models")), verifiedBefore ? 2 : 1);
    m_settings->setApiKey(otherKey);
    QVERIFY(!checked.apiKeyVerified());

    QTRY_VERIFY(!checked.isLoadingModels());
    QCOMPARE(m_settings->apiKey(), otherKey);
    QVERIFY(!checked.apiKeyVerified());
    QVERIFY(!checked.canUseCustomPrompt());
    QCOMPARE(storedKey(AIProvider::chatGPT), verifiedBefore ? checkedKey : QString());
}

void TranslationSettingsModelTest::nonForcedLoadJoinsTheRunningOne()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(!model().canRefreshModels());
    model().loadModels(false);
    QCOMPARE(m_requests.size(), 1);
    lastRequest()->reply(models({"a"}));
    QVERIFY(model().canRefreshModels());
    model().loadModels(false);
    QCOMPARE(m_requests.size(), 2);
}

void TranslationSettingsModelTest::failedCheckShowsNoKey()
{
    selectWithStoredKey(AIProvider::gemini, QString());
    model().saveAPIKey(kGeminiKey);
    lastRequest()->fail(TranslationError::http(401, QStringLiteral("key ") + kGeminiKey + QStringLiteral(" is invalid")));
    QVERIFY(model().modelsError().has_value());
    QVERIFY(!model().modelsError()->contains(kGeminiKey));
    QVERIFY(model().modelsError()->contains(QStringLiteral("[redacted]")));
    QVERIFY(!model().maskedAPIKey().contains(kGeminiKey.left(8)));
    QVERIFY(!model().apiKeyVerified());
    QVERIFY(model().remoteModels().isEmpty());
}

void TranslationSettingsModelTest::keychainFailureAndEmptyListBothShown_data()
{
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("keychain failed")
        << SecretStore::Status::Failed
        << QStringLiteral("API key works, but it could not be saved to Keychain. Try saving the key again.");
    // Trying again cannot help: the sentence says why.
    QTest::newRow("no keychain service") << SecretStore::Status::NoService
                                         << QStringLiteral("No keychain service is running, so the API key cannot be saved.");
}

void TranslationSettingsModelTest::keychainFailureAndEmptyListBothShown()
{
    QFETCH(SecretStore::Status, failure);
    QFETCH(QString, message);

    selectWithStoredKey(AIProvider::gemini, QString());
    m_fixture->stores.secrets->failWrites(failure);
    model().saveAPIKey(kGeminiKey);
    lastRequest()->reply({});
    QVERIFY(model().apiKeyVerified());
    QCOMPARE(model().keyStorageError(), message);
    QCOMPARE(model().modelsError(), QStringLiteral("No models returned. You can type a model ID manually."));

    // Saving again repeats the check and the write; the message goes once the key is stored.
    m_fixture->stores.secrets->failWrites(std::nullopt);
    model().saveAPIKey(kGeminiKey);
    lastRequest()->reply(models({"a"}));
    QCOMPARE(model().keyStorageError(), std::nullopt);
    QCOMPARE(storedKey(AIProvider::gemini), kGeminiKey);
}

void TranslationSettingsModelTest::deepLKeyIsStored()
{
    selectWithStoredKey(AIProvider::deepL, QString());
    const QString key = QStringLiteral("deepl-key-0123456789:fx");
    model().saveAPIKey(QStringLiteral(" ") + key + QStringLiteral(" "));
    QCOMPARE(storedKey(AIProvider::deepL), key);
    QCOMPARE(model().keyStorageError(), std::nullopt);
    QVERIFY(m_requests.isEmpty());
    QVERIFY(!model().canUseCustomPrompt());

    // A refused write is shown, not hidden behind a closed sheet.
    m_fixture->stores.secrets->failWrites(SecretStore::Status::Failed);
    model().saveAPIKey(QStringLiteral("another-deepl-key-000"));
    QCOMPARE(model().keyStorageError(),
             QStringLiteral("The API key could not be saved to Keychain. Try saving the key again."));
    QCOMPARE(storedKey(AIProvider::deepL), key);
    m_fixture->stores.secrets->failWrites(SecretStore::Status::NoService);
    model().saveAPIKey(QStringLiteral("third-deepl-key-0000"));
    QCOMPARE(model().keyStorageError(),
             QStringLiteral("No keychain service is running, so the API key cannot be saved."));
}

void TranslationSettingsModelTest::openingReadsAKeyTheKeychainCouldNotRead()
{
    // The key could not be read while the keychain was locked; the settings window is not open.
    m_model.reset();
    storeKey(AIProvider::claude, QStringLiteral("sk-ant-api03-unlocked"));
    m_fixture->stores.secrets->failReads(SecretStore::Status::Locked);
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::claude);
    QCOMPARE(m_settings->apiKeyState(), APIKeyState::unreadable);
    QCOMPARE(m_settings->apiKey(), QString());

    // Unlocked meanwhile: opening the window reads the key again and shows it.
    m_fixture->stores.secrets->failReads(std::nullopt);
    m_model = std::make_unique<TranslationSettingsModel>(*m_settings, *m_group, [this](AIProvider provider, QString key) {
        auto pending = std::make_shared<PendingList>(provider, key);
        m_requests.append(pending);
        return awaitPending(pending);
    });
    QTRY_COMPARE(m_settings->apiKeyState(), APIKeyState::known);
    QCOMPARE(m_settings->apiKey(), QStringLiteral("sk-ant-api03-unlocked"));
    QVERIFY(model().maskedAPIKey().endsWith(QStringLiteral("cked")));
}

void TranslationSettingsModelTest::keyRowTellsAStoredKeyItCannotRead_data()
{
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<TranslationSettingsModel::KeyRowState>("state");
    QTest::addColumn<QString>("text");

    QTest::newRow("keychain locked") << SecretStore::Status::Locked << TranslationSettingsModel::KeyRowState::locked
                                     << QStringLiteral("An API key is stored, but the keychain is locked.");
    QTest::newRow("no keychain service")
        << SecretStore::Status::NoService << TranslationSettingsModel::KeyRowState::noService
        << QStringLiteral("An API key is stored, but no keychain service is running.");
}

void TranslationSettingsModelTest::keyRowTellsAStoredKeyItCannotRead()
{
    QFETCH(SecretStore::Status, failure);
    QFETCH(TranslationSettingsModel::KeyRowState, state);
    QFETCH(QString, text);

    // No key at all: the row offers to add one.
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::claude);
    QTRY_COMPARE(m_settings->apiKeyState(), APIKeyState::known);
    QCOMPARE(model().keyRowState(), TranslationSettingsModel::KeyRowState::none);
    QCOMPARE(model().keyRowText(), QStringLiteral("No API key set"));
    QCOMPARE(model().keyButtonText(), QStringLiteral("Add Key…"));

    // A key stored in the keychain, which cannot be read now.
    m_settings->setProvider(AIProvider::gemini);
    storeKey(AIProvider::claude, QStringLiteral("sk-ant-api03-stored"));
    m_fixture->stores.secrets->failReads(failure);
    QSignalSpy changed(&model(), &TranslationSettingsModel::changed);
    m_settings->setProvider(AIProvider::claude);
    QTRY_VERIFY(m_settings->apiKeyState() != APIKeyState::reading);
    QCOMPARE(model().keyRowState(), state);
    QCOMPARE(model().keyRowText(), text);
    QCOMPARE(model().keyButtonText(), QStringLiteral("Edit Key…"));
    QVERIFY(!changed.isEmpty());
    // Asked again while it still cannot be read: the same.
    model().readKeyAgain();
    QTRY_VERIFY(m_settings->apiKeyState() != APIKeyState::reading);
    QCOMPARE(model().keyRowState(), state);

    // Unlocked meanwhile (or the service started): back on the page, the key shows as stored.
    m_fixture->stores.secrets->failReads(std::nullopt);
    changed.clear();
    model().readKeyAgain();
    QTRY_COMPARE(m_settings->apiKeyState(), APIKeyState::known);
    QCOMPARE(model().keyRowState(), TranslationSettingsModel::KeyRowState::set);
    QCOMPARE(model().keyRowText(), TranslationSettingsModel::maskedAPIKey(QStringLiteral("sk-ant-api03-stored")));
    QCOMPARE(model().keyButtonText(), QStringLiteral("Edit Key…"));
    QVERIFY(!changed.isEmpty());
}

void TranslationSettingsModelTest::emptyListTurnsOnCustomModel()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    QVERIFY(!model().allowCustomModel());
    lastRequest()->reply({});
    QVERIFY(model().allowCustomModel());
    QVERIFY(model().apiKeyVerified());
    QCOMPARE(model().modelsError(), QStringLiteral("No models returned. You can type a model ID manually."));
    QCOMPARE(model().keyStorageError(), std::nullopt);
}

void TranslationSettingsModelTest::savedModelMissingFromList()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    m_settings->setModel(QStringLiteral("gemini-old"));
    lastRequest()->reply(models({"gemini-a", "gemini-b"}));
    using Item = TranslationSettingsModel::ModelPickerItem;
    const QList<Item> expected{{QStringLiteral("GEMINI-A"), QStringLiteral("gemini-a")},
                               {QStringLiteral("GEMINI-B"), QStringLiteral("gemini-b")},
                               {QStringLiteral("gemini-old (saved)"), QStringLiteral("gemini-old")}};
    QCOMPARE(model().modelPickerItems(), expected);
    QCOMPARE(m_settings->model(), QStringLiteral("gemini-old"));
    // A listed model has no extra entry.
    m_settings->setModel(QStringLiteral("gemini-b"));
    QCOMPARE(model().modelPickerItems().size(), 2);
}

void TranslationSettingsModelTest::emptyStoredModelTakesTheDefault()
{
    selectWithStoredKey(AIProvider::gemini, kGeminiKey);
    m_settings->setModel(QString());
    lastRequest()->reply(models({"gemini-a"}));
    QCOMPARE(m_settings->model(), defaultModel(AIProvider::gemini));
}

void TranslationSettingsModelTest::maskedKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString bullet(QChar(0x2022));
    QTest::newRow("none") << QString() << QStringLiteral("No API key set");
    QTest::newRow("blank") << QStringLiteral(" \n") << QStringLiteral("No API key set");
    QTest::newRow("3, trimmed") << QStringLiteral(" abc\n") << bullet.repeated(3);
    QTest::newRow("8") << QStringLiteral("abcdefgh") << bullet.repeated(8);
    QTest::newRow("9") << QStringLiteral("abcdefghi") << bullet.repeated(8) + QStringLiteral("fghi");
    QTest::newRow("12") << QStringLiteral("abcdefghijkl") << bullet.repeated(8) + QStringLiteral("ijkl");
    QTest::newRow("40") << QStringLiteral("x").repeated(36) + QStringLiteral("WXYZ")
                        << bullet.repeated(36) + QStringLiteral("WXYZ");
}

void TranslationSettingsModelTest::maskedKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(TranslationSettingsModel::maskedAPIKey(key), expected);
}

void TranslationSettingsModelTest::promptReset()
{
    model().saveGlobalPrompt(QStringLiteral("\nMy prompt {{target}}\n"));
    QCOMPARE(m_settings->promptTemplate(), QStringLiteral("\nMy prompt {{target}}\n"));
    model().resetPromptToDefault();
    QCOMPARE(m_settings->promptTemplate(), defaultPromptTemplate());
}

QTEST_GUILESS_MAIN(TranslationSettingsModelTest)
#include "tst_translation_settings_model.moc"
