// Runs against a real Secret Service (gnome-keyring in a private D-Bus session, started by
// run_keyring_test.sh); never against the user's own keyring.
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/SecretServiceLock.h"
#include "support/StateWait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <signal.h>
#include <QUuid>
#include <memory>

using namespace velarix;

Q_DECLARE_METATYPE(velarix::SecretStore::Status)

class KeyringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void missingItem();
    void lockedCollection_data();
    void lockedCollection();
    void readWaitsForOpenPrompt_data();
    void readWaitsForOpenPrompt();
    void writeWhileLocked();
    void cleanup();

private:
    QString m_service;
    // One store for the whole run: QtKeychain keeps a process-wide job queue bound to the
    // thread of the first store that used it, so a second store in one process never gets
    // an answer.
    std::unique_ptr<QtKeychainSecretStore> m_store;
};

void KeyringTest::initTestCase()
{
    // Never against the user's own keyring; CTest runs the test through the script.
    if (qEnvironmentVariableIsEmpty("VELARIX_PRIVATE_KEYRING"))
        QFAIL("run through run_keyring_test.sh, which starts a private keyring daemon");
    // A service of its own per run, so that nothing is left over from an earlier run.
    m_service = QStringLiteral("Velarix-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_store = std::make_unique<QtKeychainSecretStore>();
    // Unlock prompts fail at once, as a dismissed one does.
    QVERIFY(test::SecretServiceLock::claimPrompter());
}

void KeyringTest::cleanup()
{
    if (test::SecretServiceLock::isLocked() != false)
        QVERIFY(test::SecretServiceLock::unlock());
}

void KeyringTest::roundTrip_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    QTest::newRow("API key") << QStringLiteral("vx.apiKey.Claude") << QByteArray("sk-ant-1")
                             << QByteArray("sk-ant-2");
    QTest::newRow("account with a space, non-ASCII secret")
        << QStringLiteral("vx.apiKey.Smart Offline") << QStringLiteral("ключ-密钥").toUtf8() << QByteArray("x");
}

void KeyringTest::roundTrip()
{
    QFETCH(QString, account);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);

    QtKeychainSecretStore &store = *m_store;
    QCOMPARE(store.write(m_service, account, first), SecretStore::Status::Ok);
    SecretStore::ReadResult read = store.read(m_service, account);
    QCOMPARE(read.status, SecretStore::Status::Ok);
    QCOMPARE(read.data, first);

    // Writing again replaces the item.
    QCOMPARE(store.write(m_service, account, second), SecretStore::Status::Ok);
    read = store.read(m_service, account);
    QCOMPARE(read.status, SecretStore::Status::Ok);
    QCOMPARE(read.data, second);

    QCOMPARE(store.remove(m_service, account), SecretStore::Status::Ok);
    QCOMPARE(store.read(m_service, account).status, SecretStore::Status::NotFound);
}

void KeyringTest::missingItem()
{
    QtKeychainSecretStore &store = *m_store;
    const QString account = QStringLiteral("vx.apiKey.never-stored");
    const SecretStore::ReadResult read = store.read(m_service, account);
    QCOMPARE(read.status, SecretStore::Status::NotFound);
    QVERIFY(read.data.isEmpty());
    // libsecret does not tell a deleted item from a missing one: either answer means gone.
    const SecretStore::Status removed = store.remove(m_service, account);
    QVERIFY2(removed == SecretStore::Status::Ok || removed == SecretStore::Status::NotFound,
             qPrintable(QString::number(int(removed))));
    QCOMPARE(store.read(m_service, account).status, SecretStore::Status::NotFound);
}

namespace {

// Makes a call of the store on a thread of its own while this thread's event loop turns: the
// stand-in prompter of this process must be able to answer the keyring meanwhile.
template <typename Call>
auto whileServing(Call call)
{
    decltype(call()) result{};
    std::unique_ptr<QThread> thread(QThread::create([&] { result = call(); }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, test::kStateWaitMs))
        qWarning("the keychain call did not end");
    thread->wait();
    return result;
}

} // namespace

void KeyringTest::lockedCollection_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<SecretStore::Status>("whileLocked");

    // A locked keyring is no proof that the item is missing: it is read again later.
    QTest::newRow("stored item") << true << SecretStore::Status::Locked;
    QTest::newRow("item never stored") << false << SecretStore::Status::NotFound;
}

void KeyringTest::lockedCollection()
{
    QFETCH(bool, stored);
    QFETCH(SecretStore::Status, whileLocked);

    QtKeychainSecretStore &store = *m_store;
    const QString account = QStringLiteral("vx.apiKey.ChatGPT-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (stored)
        QCOMPARE(store.write(m_service, account, "sk-locked"), SecretStore::Status::Ok);
    QVERIFY(test::SecretServiceLock::lock());

    const SecretStore::ReadResult locked = whileServing([&] { return store.read(m_service, account); });
    QCOMPARE(locked.status, whileLocked);
    QVERIFY(locked.data.isEmpty());
    QCOMPARE(test::SecretServiceLock::isLocked(), std::optional<bool>(true));

    QVERIFY(test::SecretServiceLock::unlock());
    const SecretStore::ReadResult unlocked = store.read(m_service, account);
    QCOMPARE(unlocked.status, stored ? SecretStore::Status::Ok : SecretStore::Status::NotFound);
    QCOMPARE(unlocked.data, stored ? QByteArray("sk-locked") : QByteArray());
}

void KeyringTest::readWaitsForOpenPrompt_data()
{
    QTest::addColumn<bool>("serviceStops");
    QTest::addColumn<SecretStore::Status>("expected");

    // The user types the password: the item is read.
    QTest::newRow("prompt answered") << false << SecretStore::Status::Ok;
    // The service hangs with its prompt open: the read ends all the same.
    QTest::newRow("service stops answering") << true << SecretStore::Status::Failed;
}

void KeyringTest::readWaitsForOpenPrompt()
{
    QFETCH(bool, serviceStops);
    QFETCH(SecretStore::Status, expected);

    // Short bounds, so that the prompt is open many times longer than the store waits for any
    // one answer of the service.
    const QtKeychainSecretStore::Timings timings{300, 50};
    QtKeychainSecretStore store(timings);
    const QString account = QStringLiteral("vx.apiKey.ChatGPT-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCOMPARE(m_store->write(m_service, account, "sk-prompted"), SecretStore::Status::Ok);
    QVERIFY(test::SecretServiceLock::lock());
    test::HeldPrompter prompter;
    QVERIFY(prompter.serve());

    SecretStore::ReadResult result;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = store.read(m_service, account); }));
    thread->start();
    QVERIFY(QTest::qWaitFor([&] { return prompter.isOpen(); }, test::kStateWaitMs));
    // The prompt stays open well past the bound of an answer: the read goes on waiting.
    QElapsedTimer open;
    open.start();
    QVERIFY(QTest::qWaitFor([&] { return thread->isFinished() || open.elapsed() > 10 * timings.answerBoundMs; },
                            30000));
    QVERIFY2(!thread->isFinished(), "the read gave up while the unlock prompt was open");

    const quint32 daemon = test::SecretServiceLock::daemonPid();
    if (serviceStops) {
        QVERIFY(daemon != 0);
        QCOMPARE(::kill(pid_t(daemon), SIGSTOP), 0);
    } else {
        // What typing the password does: the keyring unlocks, the prompt closes.
        QVERIFY(test::SecretServiceLock::unlock());
        prompter.close();
    }
    const bool ended = QTest::qWaitFor([&] { return thread->isFinished(); }, test::kStateWaitMs);
    if (serviceStops)
        ::kill(pid_t(daemon), SIGCONT);
    QVERIFY2(ended, "the read did not end");
    thread->wait();
    QCOMPARE(result.status, expected);
    QCOMPARE(result.data, expected == SecretStore::Status::Ok ? QByteArray("sk-prompted") : QByteArray());
    QCOMPARE(prompter.openedCount(), 1);
}

void KeyringTest::writeWhileLocked()
{
    QtKeychainSecretStore &store = *m_store;
    const QString account = QStringLiteral("vx.apiKey.Claude-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCOMPARE(store.write(m_service, account, "sk-old"), SecretStore::Status::Ok);
    QVERIFY(test::SecretServiceLock::lock());

    // Not reported as stored, and the item keeps what it held.
    QVERIFY(whileServing([&] { return store.write(m_service, account, "sk-new"); }) != SecretStore::Status::Ok);
    QVERIFY(whileServing([&] { return store.remove(m_service, account); }) != SecretStore::Status::Ok);
    QVERIFY(test::SecretServiceLock::unlock());
    const SecretStore::ReadResult read = store.read(m_service, account);
    QCOMPARE(read.status, SecretStore::Status::Ok);
    QCOMPARE(read.data, QByteArray("sk-old"));
}

QTEST_GUILESS_MAIN(KeyringTest)
#include "tst_keyring.moc"
