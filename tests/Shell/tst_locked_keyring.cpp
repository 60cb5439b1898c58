// A keyring that is locked when Velarix starts (as after an automatic login), on gnome-keyring
// in a private D-Bus session (run_keyring_test.sh): the settings load without holding up the
// event loop, a press while the keyring is locked says so in one sentence, and once the keyring
// is unlocked the next press translates with the stored key, against a provider on 127.0.0.1.
#include "ShellFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"
#include "Shell/TranslateSelection.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/SecretServiceLock.h"
#include "support/StateWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

using namespace velarix;
using namespace velarix::test;

namespace {

const QString kKey = QStringLiteral("sk-locked-keyring-1");
const QString kText = QStringLiteral("text/plain");

LanguagePair germanPair()
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    return pair;
}

} // namespace

class LockedKeyringTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lockedAtStart_data();
    void lockedAtStart();

private:
    // Presses the chord over "Hello world" in the application in front; what the press ended with.
    TaskOutcome<TranslateSelectionResult> press(ShellFixture &fixture, TranslationTrace &trace);

    std::unique_ptr<FakeHttpServer> m_provider;
    // One store for the whole run, like the application's.
    QtKeychainSecretStore m_keyring;
};

void LockedKeyringTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VELARIX_PRIVATE_KEYRING"))
        QFAIL("run through run_keyring_test.sh, which starts a private keyring daemon");
    QVERIFY(SecretServiceLock::claimPrompter());

    m_provider = std::make_unique<FakeHttpServer>();
    QVERIFY(m_provider->isListening());
    m_provider->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.header("Authorization") != "Bearer " + kKey.toUtf8())
            return FakeResponse::json(401, R"({"error":{"message":"Incorrect API key provided"}})");
        if (request.method == "POST" && request.path == QLatin1String("/v1/chat/completions")) {
            const QJsonObject message{{"role", "assistant"}, {"content", "Hallo Welt"}};
            const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
            return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        }
        return std::nullopt;
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", m_provider->baseUrl().toString().toUtf8());
}

void LockedKeyringTest::cleanup()
{
    if (SecretServiceLock::isLocked() != false)
        QVERIFY(SecretServiceLock::unlock());
}

TaskOutcome<TranslateSelectionResult> LockedKeyringTest::press(ShellFixture &fixture, TranslationTrace &trace)
{
    fixture.keys.setReaction([&fixture](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy) {
            ClipboardSnapshot selection;
            selection.formats = {{kText, QByteArrayLiteral("Hello world")}};
            fixture.clipboard.writeAsOther(selection);
        }
    });
    SelectionServices services{fixture.clipboard, fixture.keys, fixture.focus, *fixture.permission, fixture.timers,
                               *fixture.settings, trace, {}, {}};
    auto outcome = std::make_shared<TaskOutcome<TranslateSelectionResult>>();
    auto run = [](std::shared_ptr<TaskOutcome<TranslateSelectionResult>> out,
                  QCoro::Task<TranslateSelectionResult> inner) -> QCoro::Task<void> {
        try {
            out->value = co_await std::move(inner);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->finished = true;
    }(outcome, translateSelection(germanPair(), TranslateOutputMode::windowOnly, false, services));
    // The keychain and the provider answer in real time; the bound only ends a hung run.
    if (!fixture.timers.runUntil([&] { return outcome->finished; }, 60000))
        qWarning("the press did not finish");
    return *outcome;
}

void LockedKeyringTest::lockedAtStart_data()
{
    QTest::addColumn<QString>("account");

    QTest::newRow("key of the provider") << apiKeyAccount(AIProvider::chatGPT);
    // Moved to the provider's account once the keyring can be read, not before.
    QTest::newRow("key of an earlier release") << QString::fromLatin1(kLegacyAPIKeyAccount);
}

void LockedKeyringTest::lockedAtStart()
{
    QFETCH(QString, account);

    // The key an earlier run stored; then the keyring was locked, as at the next login.
    m_provider->clearRequests();
    ShellFixture fixture;
    const QString service = QString::fromLatin1(kKeychainService);
    for (const QString &stale : {apiKeyAccount(AIProvider::chatGPT), QString::fromLatin1(kLegacyAPIKeyAccount)})
        m_keyring.remove(service, stale);
    QCOMPARE(m_keyring.write(service, account, kKey.toUtf8()), SecretStore::Status::Ok);
    fixture.defaults->setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    fixture.defaults->setBool(keychainPresenceKey(account), true);
    fixture.defaults->setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    QVERIFY(SecretServiceLock::lock());

    // Start-up: the event loop keeps turning while the keychain is asked.
    int ticksWhileReading = 0;
    std::unique_ptr<AppSettings> settings;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (settings && settings->apiKeyState() == APIKeyState::reading)
            ++ticksWhileReading;
    });
    ticker.start();
    settings = std::make_unique<AppSettings>(*fixture.defaults, m_keyring);
    QCOMPARE(settings->apiKeyState(), APIKeyState::reading);
    QTRY_VERIFY_WITH_TIMEOUT(settings->apiKeyState() != APIKeyState::reading, kStateWaitMs);
    ticker.stop();
    QVERIFY(ticksWhileReading > 0);
    QCOMPARE(settings->apiKeyState(), APIKeyState::unreadable);
    // The item is believed there all the same.
    QCOMPARE(fixture.defaults->boolValue(keychainPresenceKey(account)), std::optional<bool>(true));
    fixture.settings = std::move(settings);

    // A press while it is locked: one sentence saying so, in the interface language; the
    // clipboard is not touched and nothing goes to the provider.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::german}) {
        fixture.settings->setAppLanguage(language);
        TranslationTrace trace;
        const TaskOutcome<TranslateSelectionResult> locked = press(fixture, trace);
        QVERIFY(locked.finished);
        const std::optional<TranslationError> error = locked.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::keychainLocked);
        const QString sentence = errorDescription(locked.error);
        QCOMPARE(sentence, localizedText(language, TranslationError::englishText(TranslationError::Kind::keychainLocked)));
        QVERIFY(sentence.contains(language == AppLanguage::german ? QStringLiteral("Schlüsselbund")
                                                                   : QStringLiteral("keychain")));
        QVERIFY(fixture.keys.posted().isEmpty());
    }
    QCOMPARE(m_provider->requestCount(), 0);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::unreadable);

    // The user unlocks the keyring; the next press reads the key and translates.
    QVERIFY(SecretServiceLock::unlock());
    TranslationTrace trace;
    const TaskOutcome<TranslateSelectionResult> unlocked = press(fixture, trace);
    QVERIFY(unlocked.finished);
    QVERIFY2(!unlocked.error, qPrintable(errorDescription(unlocked.error)));
    QCOMPARE(unlocked.value->translated, QStringLiteral("Hallo Welt"));
    QCOMPARE(m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions")), 1);
    QCOMPARE(fixture.settings->apiKey(), kKey);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::known);
    const SecretStore::ReadResult moved = m_keyring.read(service, apiKeyAccount(AIProvider::chatGPT));
    QCOMPARE(moved.status, SecretStore::Status::Ok);
    QCOMPARE(moved.data, kKey.toUtf8());
}

QTEST_MAIN(LockedKeyringTest)
#include "tst_locked_keyring.moc"
