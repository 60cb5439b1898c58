/*
 * Tests the keychain store that keeps secrets behind a presence flag in the defaults store, and
 * the functions that name, move and create the app's data folder. Each keychain test builds fresh
 * in-memory stores with TestStores, wraps them in a KeychainStore, then checks the result, the
 * flag under "vx.keychain.has.<account>" and the exact call log the secret store recorded. A
 * missing or non-bool flag means the keychain is never asked, so flags decide which calls reach
 * it. The presence migration sets flags from the chosen provider once, guarded by a marker key.
 * Folder tests use temporary directories, so each run starts from an empty base.
 */
#include "Models/AppSupportDirectory.h"
#include "Models/KeychainStore.h"
#include "support/AwaitTask.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <atomic>

using namespace velarix;
using velarix::test::TestStores;

namespace {

// Service name that every item in these tests is stored under; the call log checked below records
// only the account, not this.
const QString kService = QStringLiteral("Velarix");
// Account used by most rows; the migration tests expect it to be flagged for its own-key provider.
const QString kAccount = QStringLiteral("vx.apiKey.Claude");

using OptionalStatus = std::optional<SecretStore::Status>;
using OptionalText = std::optional<QString>;

// Builds the defaults key holding an account's presence flag by appending the account to a fixed
// prefix, so the tests address the same key the store writes.
QString flagOf(const QString &account)
{
    return QStringLiteral("vx.keychain.has.") + account;
}

// True only when the file opens and every byte is written; a short write counts as a failure, so
// setup steps wrapped in QVERIFY stop the test early.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty byte array when the file cannot be opened, so a missing file never compares equal
// to non-empty expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A keychain whose writes wait until the test opens the gate, as a keychain busy with its unlock
// prompt does; its calls may block, so they are made off the test's thread. A write that is never
// let through gives up after a long bound, so that a fault fails the test instead of hanging it.
class SlowWriteSecretStore final : public SecretStore {
public:
    // Shares the inner memory store with TestStores, so items and the call log stay visible to the
    // test through stores.secrets.
    explicit SlowWriteSecretStore(std::shared_ptr<MemorySecretStore> inner) : m_inner(std::move(inner)) {}

    ReadResult read(const QString &service, const QString &account) override { return m_inner->read(service, account); }
    Status write(const QString &service, const QString &account, const QByteArray &data) override
    {
        // Counted before waiting, so the test can see that a write has reached the gate while it
        // is still held.
        ++m_waitingWrites;
        // Waits up to 20000 ms for a permit; whether or not one came, the write is then passed to
        // the inner store.
        m_gate.tryAcquire(1, 20000);
        return m_inner->write(service, account, data);
    }
    Status remove(const QString &service, const QString &account) override { return m_inner->remove(service, account); }
    bool mayBlock() const override { return true; }

    int waitingWrites() const { return m_waitingWrites; }
    // Releases 1 << 20 = 1048576 permits, enough that the held write and every later one pass
    // without waiting.
    void open() { m_gate.release(1 << 20); }

private:
    std::shared_ptr<MemorySecretStore> m_inner;
    QSemaphore m_gate;
    // Atomic because writes run off the test's thread while the test polls this count.
    std::atomic<int> m_waitingWrites{0};
};

} // namespace

// These types are carried in test-data columns and QVariant, which needs them registered as
// metatypes.
Q_DECLARE_METATYPE(OptionalStatus)
Q_DECLARE_METATYPE(velarix::KeychainItem::Outcome)
Q_DECLARE_METATYPE(OptionalText)

class KeychainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readFollowsFlagAndItem_data();
    void readFollowsFlagAndItem();
    void saveAndDelete_data();
    void saveAndDelete();
    void savingTwiceLeavesOneItem();
    void deniedReadStillAllowsDelete();
    void sharedFunctionsUseSharedStores();
    void callsKeepTheirOrderOffTheThread();
    void presenceMigration_data();
    void presenceMigration();
    void presenceMigrationRunsOnce();

    void legacyFolderMove_data();
    void legacyFolderMove();
    void failedMoveIsRetried();
    void dataFolderIsUnderUserDataHome();
    void ensureCreatesFolder();
    void ensureReportsWhatItCannotCreate();
};

// ---- keychain reads --------------------------------------------------------------------

void KeychainTest::readFollowsFlagAndItem_data()
{
    QTest::addColumn<QVariant>("flag");           // stored presence flag (invalid: missing)
    QTest::addColumn<QByteArray>("item");         // stored item data
    QTest::addColumn<bool>("itemExists");
    // Status every read returns; an empty optional lets reads succeed.
    QTest::addColumn<OptionalStatus>("readFailure");
    QTest::addColumn<OptionalText>("expected");
    QTest::addColumn<bool>("flagAfter");
    // Whether the secret store logged any call at all.
    QTest::addColumn<bool>("keychainAsked");
    QTest::addColumn<KeychainItem::Outcome>("outcome");

    const QByteArray key("sk-live-1");
    // With no true bool flag the keychain is not asked, even though the item exists; a string
    // "true" counts no more than false.
    QTest::newRow("flag missing, item exists") << QVariant() << key << true << OptionalStatus() << OptionalText()
                                               << false << false << KeychainItem::Outcome::missing;
    QTest::newRow("flag false") << QVariant(false) << key << true << OptionalStatus() << OptionalText() << false
                                << false << KeychainItem::Outcome::missing;
    QTest::newRow("flag of the wrong type") << QVariant(QStringLiteral("true")) << key << true << OptionalStatus()
                                            << OptionalText() << false << false << KeychainItem::Outcome::missing;
    QTest::newRow("flag set, item present") << QVariant(true) << key << true << OptionalStatus()
                                            << OptionalText(QStringLiteral("sk-live-1")) << true << true << KeychainItem::Outcome::found;
    QTest::newRow("non-ASCII item") << QVariant(true) << QStringLiteral("ключ-密钥").toUtf8() << true
                                    << OptionalStatus() << OptionalText(QStringLiteral("ключ-密钥")) << true << true << KeychainItem::Outcome::found;
    // Flag set but no item: the flag is dropped and the result is missing.
    QTest::newRow("item deleted elsewhere") << QVariant(true) << QByteArray() << false << OptionalStatus()
                                            << OptionalText() << false << true << KeychainItem::Outcome::missing;
    // Denied, failed and locked reads all keep the flag and report unreadable, so the item can
    // still be read or removed later.
    QTest::newRow("access denied keeps the flag") << QVariant(true) << key << true
                                                  << OptionalStatus(SecretStore::Status::AccessDenied)
                                                  << OptionalText() << true << true << KeychainItem::Outcome::unreadable;
    QTest::newRow("keychain failure keeps the flag") << QVariant(true) << key << true
                                                     << OptionalStatus(SecretStore::Status::Failed) << OptionalText()
                                                     << true << true << KeychainItem::Outcome::unreadable;
    QTest::newRow("locked keychain keeps the flag") << QVariant(true) << key << true
                                                    << OptionalStatus(SecretStore::Status::Locked) << OptionalText()
                                                    << true << true << KeychainItem::Outcome::unreadable;
    // An item that exists but is empty, or is not valid UTF-8, reads as missing, yet the flag
    // stays because the item is still there.
    QTest::newRow("empty item") << QVariant(true) << QByteArray() << true << OptionalStatus() << OptionalText()
                                << true << true << KeychainItem::Outcome::missing;
    QTest::newRow("invalid UTF-8") << QVariant(true) << QByteArray("\xff\xfe\xfd") << true << OptionalStatus()
                                   << OptionalText() << true << true << KeychainItem::Outcome::missing;
}

void KeychainTest::readFollowsFlagAndItem()
{
    QFETCH(QVariant, flag);
    QFETCH(QByteArray, item);
    QFETCH(bool, itemExists);
    QFETCH(OptionalStatus, readFailure);
    QFETCH(OptionalText, expected);
    QFETCH(bool, flagAfter);
    QFETCH(bool, keychainAsked);
    QFETCH(KeychainItem::Outcome, outcome);

    TestStores stores;
    if (flag.isValid())
        stores.defaults->setValue(flagOf(kAccount), flag);
    if (itemExists)
        stores.secrets->put(kService, kAccount, item);
    stores.secrets->failReads(readFailure);

    KeychainStore keychain(*stores.defaults, *stores.secrets);
    const KeychainItem read = keychain.readItem(kAccount);
    QCOMPARE(read.outcome, outcome);
    // Text is compared only for a found item; other outcomes are checked to carry no expected
    // text.
    QCOMPARE(read.outcome == KeychainItem::Outcome::found ? OptionalText(read.text) : OptionalText(), expected);
    // boolValue gives an optional, and comparing it to true is false both for a missing key and
    // for a stored false.
    QCOMPARE(stores.defaults->boolValue(flagOf(kAccount)) == true, flagAfter);
    // A flag that goes is removed, not set to false.
    if (!flagAfter && flag.typeId() == QMetaType::Bool && flag.toBool())
        QVERIFY(!stores.defaults->contains(flagOf(kAccount)));
    // keychainAsked false requires an empty call log, so even a single read counts as asking.
    QCOMPARE(!stores.secrets->calls().isEmpty(), keychainAsked);
    // A read never changes the item itself.
    QCOMPARE(stores.secrets->has(kService, kAccount), itemExists);
}

// ---- keychain saves and deletes --------------------------------------------------------

void KeychainTest::saveAndDelete_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<bool>("itemBefore");
    QTest::addColumn<OptionalStatus>("writeFailure");
    QTest::addColumn<OptionalStatus>("removeFailure");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("flagAfter");
    QTest::addColumn<OptionalText>("itemAfter");
    QTest::addColumn<QStringList>("calls");

    const OptionalStatus none;
    const OptionalStatus failed(SecretStore::Status::Failed);
    const OptionalStatus denied(SecretStore::Status::AccessDenied);
    const OptionalText old(QStringLiteral("old"));
    // Expected log entries take the form "write:" or "remove:" followed by the account.
    const QStringList write{QStringLiteral("write:") + kAccount};
    const QStringList remove{QStringLiteral("remove:") + kAccount};

    // An empty value means delete; any other value means store.
    QTest::newRow("store new") << "new" << false << false << none << none << true << true
                               << OptionalText(QStringLiteral("new")) << write;
    QTest::newRow("replace existing") << "new" << true << true << none << none << true << true
                                      << OptionalText(QStringLiteral("new")) << write;
    // A refused write on a fresh account leaves neither item nor flag.
    QTest::newRow("refused write reports failure") << "new" << false << false << failed << none << false << false
                                                   << OptionalText() << write;
    // A refused write over an old item keeps both the old item and its flag.
    QTest::newRow("refused write keeps the old item and flag") << "new" << true << true << denied << none << false
                                                               << true << old << write;
    // With no flag the delete succeeds without asking the keychain and leaves the unflagged item
    // in place.
    QTest::newRow("delete without flag asks nothing") << "" << false << true << none << none << true << false << old
                                                      << QStringList();
    QTest::newRow("delete existing") << "" << true << true << none << none << true << false << OptionalText()
                                     << remove;
    // Removing an item that is already gone still succeeds and clears the flag.
    QTest::newRow("delete already missing") << "" << true << false << none << none << true << false
                                            << OptionalText() << remove;
    // Failed or denied deletes report false and keep both flag and item, so the user can try
    // again.
    QTest::newRow("failed delete reports failure") << "" << true << true << none << failed << false << true << old
                                                   << remove;
    QTest::newRow("denied delete reports failure") << "" << true << true << none << denied << false << true << old
                                                   << remove;
}

void KeychainTest::saveAndDelete()
{
    QFETCH(QString, value);
    QFETCH(bool, flagBefore);
    QFETCH(bool, itemBefore);
    QFETCH(OptionalStatus, writeFailure);
    QFETCH(OptionalStatus, removeFailure);
    QFETCH(bool, result);
    QFETCH(bool, flagAfter);
    QFETCH(OptionalText, itemAfter);
    QFETCH(QStringList, calls);

    TestStores stores;
    if (flagBefore)
        stores.defaults->setBool(flagOf(kAccount), true);
    if (itemBefore)
        stores.secrets->put(kService, kAccount, "old");
    stores.secrets->failWrites(writeFailure);
    stores.secrets->failRemoves(removeFailure);

    KeychainStore keychain(*stores.defaults, *stores.secrets);
    QCOMPARE(keychain.save(value, kAccount), result);
    QCOMPARE(stores.defaults->boolValue(flagOf(kAccount)) == true, flagAfter);
    QCOMPARE(stores.secrets->has(kService, kAccount), itemAfter.has_value());
    if (itemAfter)
        QCOMPARE(QString::fromUtf8(stores.secrets->get(kService, kAccount)), *itemAfter);
    // Compared exactly, so any extra read or call before the write or remove fails the row.
    QCOMPARE(stores.secrets->calls(), calls);
    // Deleting through save("") and through remove() is one operation.
    if (value.isEmpty() && result) {
        // The flag is gone by now, so this second delete asks nothing and still reports success.
        QCOMPARE(keychain.remove(kAccount), true);
    }
}

void KeychainTest::savingTwiceLeavesOneItem()
{
    TestStores stores;
    KeychainStore keychain(*stores.defaults, *stores.secrets);
    QVERIFY(keychain.save(QStringLiteral("same"), kAccount));
    QVERIFY(keychain.save(QStringLiteral("same"), kAccount));
    QCOMPARE(stores.secrets->get(kService, kAccount), QByteArray("same"));
    // The flag must be stored as a real bool true, not just a truthy value.
    QCOMPARE(stores.defaults->boolValue(flagOf(kAccount)), std::optional<bool>(true));
    QCOMPARE(keychain.read(kAccount), OptionalText(QStringLiteral("same")));
    // Only the flag and the item: no other account was touched.
    QCOMPARE(stores.defaults->keys(), QStringList{flagOf(kAccount)});
}

void KeychainTest::deniedReadStillAllowsDelete()
{
    TestStores stores;
    KeychainStore keychain(*stores.defaults, *stores.secrets);
    QVERIFY(keychain.save(QStringLiteral("secret"), kAccount));
    stores.secrets->failReads(SecretStore::Status::AccessDenied);
    // Two denied reads in a row, showing that repeated denial still does not clear the flag.
    QCOMPARE(keychain.read(kAccount), OptionalText());
    QCOMPARE(keychain.read(kAccount), OptionalText());
    // The flag survived the refused reads, so the user can still remove the key.
    QVERIFY(keychain.remove(kAccount));
    QVERIFY(!stores.secrets->has(kService, kAccount));
    QVERIFY(!stores.defaults->contains(flagOf(kAccount)));
}

void KeychainTest::callsKeepTheirOrderOffTheThread()
{
    // The user stores a key and deletes it again while the keychain is still busy with the write.
    TestStores stores;
    SlowWriteSecretStore slow(stores.secrets);
    const KeychainStore keychain(*stores.defaults, slow);
    // Both calls are started before the write is released; if the delete overtook it, it would
    // find no flag, ask nothing, and the write would then leave the item behind.
    QCoro::Task<bool> save = keychain.saveAsync(QStringLiteral("sk-1"), kAccount);
    QCoro::Task<bool> remove = keychain.removeAsync(kAccount);
    // Polls until the write is held at the gate, so the delete is known to be queued behind a
    // write in progress.
    QTRY_COMPARE(slow.waitingWrites(), 1);
    slow.open();
    // Each task's result is read after the gate opens; both must report success.
    QCOMPARE(test::awaitTask(std::move(save)).value, std::optional<bool>(true));
    QCOMPARE(test::awaitTask(std::move(remove)).value, std::optional<bool>(true));
    // The delete is made after the write it followed: nothing is left.
    QCOMPARE(stores.secrets->calls(), QStringList({QStringLiteral("write:") + kAccount, QStringLiteral("remove:") + kAccount}));
    QVERIFY(!stores.secrets->has(kService, kAccount));
    QVERIFY(!stores.defaults->contains(flagOf(kAccount)));
}

// The free functions work on the stores that TestStores sets up, with no KeychainStore passed in.
void KeychainTest::sharedFunctionsUseSharedStores()
{
    TestStores stores;
    QVERIFY(keychainSave(QStringLiteral("token"), QStringLiteral("vx.cloudflare.installToken")));
    QCOMPARE(stores.secrets->get(kService, QStringLiteral("vx.cloudflare.installToken")), QByteArray("token"));
    QCOMPARE(keychainRead(QStringLiteral("vx.cloudflare.installToken")), OptionalText(QStringLiteral("token")));
    QVERIFY(keychainDelete(QStringLiteral("vx.cloudflare.installToken")));
    QCOMPARE(keychainRead(QStringLiteral("vx.cloudflare.installToken")), OptionalText());
    // With the switch off, an own-key provider gets its own account flagged.
    migrateKeychainPresenceFlags(AIProvider::grok, false);
    QCOMPARE(stores.defaults->boolValue(flagOf(QStringLiteral("vx.apiKey.Grok"))), std::optional<bool>(true));
}

// ---- presence migration ----------------------------------------------------------------

void KeychainTest::presenceMigration_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<bool>("ownModels");
    QTest::addColumn<QStringList>("flagged");

    // Accounts flagged when the own-models switch is on: one per own-key provider plus the bare
    // "vx.apiKey" account.
    const QStringList everyOwn{QStringLiteral("vx.apiKey.ChatGPT"), QStringLiteral("vx.apiKey.Gemini"),
                               QStringLiteral("vx.apiKey.Claude"),  QStringLiteral("vx.apiKey.DeepSeek"),
                               QStringLiteral("vx.apiKey.Mistral"), QStringLiteral("vx.apiKey.Grok"),
                               QStringLiteral("vx.apiKey.DeepL"),   QStringLiteral("vx.apiKey")};
    // Offline and online-service providers with the switch off get only the migration marker.
    QTest::newRow("offline, switch off") << AIProvider::smartOffline << false << QStringList();
    QTest::newRow("online service, switch off") << AIProvider::velarix << false << QStringList();
    // An own-key provider alone flags its own account and the bare one.
    QTest::newRow("own-key provider, switch off")
        << AIProvider::claude << false << QStringList{QStringLiteral("vx.apiKey.Claude"), QStringLiteral("vx.apiKey")};
    QTest::newRow("switch on flags every own-key provider") << AIProvider::velarix << true << everyOwn;
    // With the switch on, the chosen provider makes no difference: every own-key account is
    // flagged.
    QTest::newRow("switch on with an offline provider") << AIProvider::fastOffline << true << everyOwn;
}

void KeychainTest::presenceMigration()
{
    QFETCH(AIProvider, provider);
    QFETCH(bool, ownModels);
    QFETCH(QStringList, flagged);

    TestStores stores;
    // A temporary store is enough, since the migration keeps all its state in the defaults.
    KeychainStore(*stores.defaults, *stores.secrets).migratePresenceFlags(provider, ownModels);

    QStringList expectedKeys{QStringLiteral("vx.keychain.presenceMigrated")};
    for (const QString &account : flagged)
        expectedKeys << flagOf(account);
    QStringList keys = stores.defaults->keys();
    // Both lists are sorted so the order of writes does not matter.
    keys.sort();
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
    for (const QString &key : keys)
        QCOMPARE(stores.defaults->boolValue(key), std::optional<bool>(true));
    // The migration only writes flags and never asks the keychain whether items exist.
    QVERIFY(stores.secrets->calls().isEmpty());
}

void KeychainTest::presenceMigrationRunsOnce()
{
    TestStores stores;
    KeychainStore keychain(*stores.defaults, *stores.secrets);
    keychain.migratePresenceFlags(AIProvider::smartOffline, false);
    QCOMPARE(stores.defaults->keys(), QStringList{QStringLiteral("vx.keychain.presenceMigrated")});
    const int writes = stores.defaults->writeCount();
    // Settings that would flag every account, yet the marker from the first run makes this call
    // write nothing.
    keychain.migratePresenceFlags(AIProvider::chatGPT, true);
    QCOMPARE(stores.defaults->writeCount(), writes);
    QCOMPARE(stores.defaults->keys(), QStringList{QStringLiteral("vx.keychain.presenceMigrated")});
}

// ---- data folder -----------------------------------------------------------------------

void KeychainTest::legacyFolderMove_data()
{
    QTest::addColumn<bool>("oldExists");
    QTest::addColumn<bool>("newExists");
    QTest::addColumn<bool>("moved");

    // The old folder is moved only when it exists and the new one does not.
    QTest::newRow("only the old folder") << true << false << true;
    QTest::newRow("both folders") << true << true << false;
    QTest::newRow("only the new folder") << false << true << false;
    QTest::newRow("neither folder") << false << false << false;
}

void KeychainTest::legacyFolderMove()
{
    QFETCH(bool, oldExists);
    QFETCH(bool, newExists);
    QFETCH(bool, moved);

    QTemporaryDir base;
    const QString oldFolder = base.filePath(QStringLiteral("com.ostrel.Velarix"));
    const QString newFolder = base.filePath(QStringLiteral("app.quorbel.velarix"));
    if (oldExists) {
        // The old folder holds a nested file, so the move can be checked to carry its contents
        // intact.
        QVERIFY(QDir().mkpath(oldFolder + QStringLiteral("/smart")));
        QVERIFY(writeFile(oldFolder + QStringLiteral("/smart/READY"), "old"));
    }
    if (newExists) {
        QVERIFY(QDir().mkpath(newFolder));
        QVERIFY(writeFile(newFolder + QStringLiteral("/marker"), "new"));
    }

    // The new path is returned in every row, whether or not anything moved.
    QCOMPARE(appSupportDirectory(base.path()), newFolder);

    QCOMPARE(QFileInfo::exists(oldFolder), oldExists && !moved);
    QCOMPARE(QFileInfo::exists(newFolder), newExists || moved);
    if (moved)
        QCOMPARE(readFile(newFolder + QStringLiteral("/smart/READY")), QByteArray("old"));
    if (newExists) {
        QCOMPARE(readFile(newFolder + QStringLiteral("/marker")), QByteArray("new"));
        // When both folders existed, nothing from the old one was merged into the new one.
        QVERIFY(!QFileInfo::exists(newFolder + QStringLiteral("/smart")));
    }
    // A second call changes nothing further.
    QCOMPARE(appSupportDirectory(base.path()), newFolder);
    QCOMPARE(QFileInfo::exists(oldFolder), oldExists && !moved);
}

void KeychainTest::failedMoveIsRetried()
{
    QTemporaryDir base;
    const QString oldFolder = base.filePath(QStringLiteral("com.ostrel.Velarix"));
    QVERIFY(QDir().mkpath(oldFolder));
    QVERIFY(writeFile(oldFolder + QStringLiteral("/glossary.tsv"), "a\tb"));

    // A destination whose parent does not exist cannot be reached by a move.
    QVERIFY(!migrateLegacyAppSupportFolder(base.path(), base.filePath(QStringLiteral("missing/parent/new"))));
    QVERIFY(QFileInfo::exists(oldFolder + QStringLiteral("/glossary.tsv")));

    // A later normal lookup retries the move to the default destination, and this time it
    // succeeds.
    const QString folder = appSupportDirectory(base.path());
    QVERIFY(!QFileInfo::exists(oldFolder));
    QCOMPARE(readFile(folder + QStringLiteral("/glossary.tsv")), QByteArray("a\tb"));
}

void KeychainTest::dataFolderIsUnderUserDataHome()
{
    TestStores stores; // points XDG_DATA_HOME at a temporary folder
    const QString dataHome = stores.home.filePath(QStringLiteral("data"));
    // With no argument the base is the user data home, here "data" under the test's home folder.
    QCOMPARE(appSupportDirectory(), QDir(dataHome).filePath(QStringLiteral("app.quorbel.velarix")));
    // It names the folder; it does not create it.
    QVERIFY(!QFileInfo::exists(appSupportDirectory()));
}

void KeychainTest::ensureCreatesFolder()
{
    TestStores stores;
    // Gives the same path appSupportDirectory names, but creates the folder.
    const QString folder = ensureAppSupportDirectory();
    QCOMPARE(folder, appSupportDirectory());
    QVERIFY(QFileInfo(folder).isDir());
    // Calling it again on an existing folder is fine.
    QCOMPARE(ensureAppSupportDirectory(), folder);
}

void KeychainTest::ensureReportsWhatItCannotCreate()
{
    TestStores stores;
    // The language is set in the defaults, so the error description is expected in that language.
    stores.defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("de"));

    // A plain file stands where the base folder should be.
    const QString blocked = stores.home.filePath(QStringLiteral("blocked"));
    QVERIFY(writeFile(blocked, "x"));
    try {
        // A file in place of the base folder makes creation fail with an AppSupportDirectoryError.
        ensureAppSupportDirectory(blocked);
        QFAIL("no error for a folder that cannot be created");
    } catch (const AppSupportDirectoryError &error) {
        // The error names the full folder it could not create, not the base.
        QCOMPARE(error.path(), blocked + QStringLiteral("/app.quorbel.velarix"));
        QVERIFY(error.description().contains(error.path()));
        // On failure the actual description is printed, to show which language it came in.
        QVERIFY2(error.description().contains(QStringLiteral("Datenordner")), qPrintable(error.description()));
    }

    // No base folder at all: an error, never a temporary folder.
    try {
        // An empty base throws too, with an empty path but a non-empty description.
        ensureAppSupportDirectory(QString());
        QFAIL("no error without a base folder");
    } catch (const AppSupportDirectoryError &error) {
        QVERIFY(error.path().isEmpty());
        QVERIFY(!error.description().isEmpty());
    }
    // Naming the folder with an empty base gives an empty path and throws nothing.
    QCOMPARE(appSupportDirectory(QString()), QString());
}

// Runs without a GUI but with an event loop, which QTRY_COMPARE and the awaited tasks need.
QTEST_GUILESS_MAIN(KeychainTest)
#include "tst_keychain.moc"
