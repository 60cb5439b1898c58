// A session bus without any Secret Service (run_keyring_test.sh --no-service): the keychain says
// so as such, and a press and a save of a key say in one sentence, in the interface language,
// that no keychain service runs, never that it is locked or that trying again would help.
#include "ShellFixture.h"
#include "Models/KeychainStore.h"
#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"
#include "Shell/TranslateSelection.h"
#include "Views/Settings/TranslationSettingsModel.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/AwaitTask.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

namespace {

const QString kPressSentence = QStringLiteral("No keychain service is running, so the API key cannot be read.");
const QString kSaveSentence = QStringLiteral("No keychain service is running, so the API key cannot be saved.");

// Neither a locked keychain nor a retry is spoken of, in any of the sentences.
void verifyNoLockNorRetry(const QString &sentence)
{
    for (const char *word : {"lock", "again", "Try", "try"})
        QVERIFY2(!sentence.contains(QLatin1String(word)), qPrintable(sentence));
}

} // namespace

class NoKeyringServiceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void storeSaysNoService();
    void pressAndSaveSayNoService_data();
    void pressAndSaveSayNoService();

private:
    QtKeychainSecretStore m_keyring;
};

void NoKeyringServiceTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VELARIX_NO_SECRET_SERVICE"))
        QFAIL("run through run_keyring_test.sh --no-service, which starts a bus without a Secret Service");
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    QVERIFY(!bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value());
}

void NoKeyringServiceTest::storeSaysNoService()
{
    const QString service = QString::fromLatin1(kKeychainService);
    const QString account = apiKeyAccount(AIProvider::chatGPT);
    QCOMPARE(m_keyring.read(service, account).status, SecretStore::Status::NoService);
    QCOMPARE(m_keyring.write(service, account, "sk-1"), SecretStore::Status::NoService);
    QCOMPARE(m_keyring.remove(service, account), SecretStore::Status::NoService);
}

void NoKeyringServiceTest::pressAndSaveSayNoService_data()
{
    QTest::addColumn<AppLanguage>("language");

    QTest::newRow("English") << AppLanguage::english;
    QTest::newRow("Russian") << AppLanguage::russian;
    QTest::newRow("German") << AppLanguage::german;
}

void NoKeyringServiceTest::pressAndSaveSayNoService()
{
    QFETCH(AppLanguage, language);

    // A key stored in an earlier session, whose keyring service is gone now.
    ShellFixture fixture;
    const QString account = apiKeyAccount(AIProvider::chatGPT);
    fixture.defaults->setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    fixture.defaults->setBool(keychainPresenceKey(account), true);
    fixture.defaults->setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    fixture.settings = std::make_unique<AppSettings>(*fixture.defaults, m_keyring);
    fixture.settings->setAppLanguage(language);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.settings->apiKeyState() != APIKeyState::reading, kStateWaitMs);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::noService);

    // The press: one sentence saying no keychain service runs; the clipboard is not touched.
    fixture.keys.setReaction([&fixture](const MemoryKeySynth::Posted &) {
        ClipboardSnapshot selection;
        selection.formats = {{QStringLiteral("text/plain"), QByteArrayLiteral("Hello world")}};
        fixture.clipboard.writeAsOther(selection);
    });
    TranslationTrace trace;
    SelectionServices services{fixture.clipboard, fixture.keys, fixture.focus, *fixture.permission, fixture.timers,
                               *fixture.settings, trace, {}, {}};
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    auto outcome = startTask(translateSelection(pair, TranslateOutputMode::windowOnly, false, services));
    QVERIFY(fixture.timers.runUntil([&] { return outcome->finished; }, 60000));
    const std::optional<TranslationError> error = outcome->errorAs<TranslationError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), TranslationError::Kind::keychainMissing);
    const QString pressSentence = errorDescription(outcome->error);
    QCOMPARE(pressSentence, localizedText(language, kPressSentence));
    if (language == AppLanguage::english)
        verifyNoLockNorRetry(pressSentence);
    else
        QVERIFY(pressSentence != kPressSentence);
    QVERIFY(fixture.keys.posted().isEmpty());

    // The save of a key in the settings window (DeepL's key is stored as it is saved).
    fixture.settings->setUseOwnAI(true);
    fixture.settings->setProvider(AIProvider::deepL);
    OfflineEngineGroup engines;
    TranslationSettingsModel model(*fixture.settings, engines, [](AIProvider, QString) -> QCoro::Task<QList<RemoteModel>> {
        co_return QList<RemoteModel>{};
    });
    model.saveAPIKey(QStringLiteral("deepl-key-0123456789:fx"));
    QTRY_VERIFY_WITH_TIMEOUT(model.keyStorageError().has_value(), kStateWaitMs);
    QCOMPARE(*model.keyStorageError(), localizedText(language, kSaveSentence));
    if (language == AppLanguage::english)
        verifyNoLockNorRetry(*model.keyStorageError());
    else
        QVERIFY(*model.keyStorageError() != kSaveSentence);

    // The provider change started a read of its key on the keychain's thread, which a later
    // read may have overtaken and which uses the fixture's stores: one more read through that
    // thread comes back only once the reads before it are over, before the stores go.
    auto last = startTask(KeychainStore(*fixture.defaults, m_keyring).readItemAsync(account));
    QTRY_VERIFY(last->finished);
}

QTEST_MAIN(NoKeyringServiceTest)
#include "tst_no_keyring_service.moc"
