#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/IniKeyValueStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velarix;

class StoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iniKeepsTypesAcrossReopen();
    void iniReadsAFileWrittenByHand();
    void memorySecretsScriptedFailures();
};

void StoresTest::iniKeepsTypesAcrossReopen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/settings.ini"));
    const QByteArray pairs("[{\"id\":\"A\",\"enabled\":true}]\n\0binary", 37);
    {
        IniKeyValueStore store(path);
        store.setBool(QStringLiteral("vx.autoReplace"), false);
        store.setString(QStringLiteral("vx.provider"), QStringLiteral("true"));
        store.setString(QStringLiteral("vx.prompt"), QStringLiteral("Line one\nLine \"two\" = ünïcode 文"));
        store.setString(QStringLiteral("vx.model.Smart Offline"), QStringLiteral("hymt2-7b-q4-k-m"));
        store.setData(QStringLiteral("vx.pairs"), pairs);
        store.setString(QStringLiteral("gone"), QStringLiteral("x"));
        store.remove(QStringLiteral("gone"));
    }
    IniKeyValueStore reopened(path);
    // A stored false survives as a boolean, a string "true" stays a string.
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.provider")), std::nullopt);
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("true")));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.prompt")).value(),
             QStringLiteral("Line one\nLine \"two\" = ünïcode 文"));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.model.Smart Offline")).value(), QStringLiteral("hymt2-7b-q4-k-m"));
    QCOMPARE(reopened.dataValue(QStringLiteral("vx.pairs")).value(), pairs);
    QVERIFY(!reopened.contains(QStringLiteral("gone")));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.pairs")), std::nullopt);
}

void StoresTest::iniReadsAFileWrittenByHand()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# comment\nvx.hasSeenOnboarding=true\nvx.appLanguage=\"de\"\nbroken=not json\n");
    file.close();
    IniKeyValueStore store(path);
    QCOMPARE(store.boolValue(QStringLiteral("vx.hasSeenOnboarding")), std::optional<bool>(true));
    QCOMPARE(store.stringValue(QStringLiteral("vx.appLanguage")).value(), QStringLiteral("de"));
    QVERIFY(!store.contains(QStringLiteral("broken")));
}

void StoresTest::memorySecretsScriptedFailures()
{
    MemorySecretStore store;
    const QString service = QStringLiteral("Velarix");
    QCOMPARE(store.read(service, QStringLiteral("a")).status, SecretStore::Status::NotFound);
    QCOMPARE(store.write(service, QStringLiteral("a"), "k1"), SecretStore::Status::Ok);
    QCOMPARE(store.read(service, QStringLiteral("a")).data, QByteArray("k1"));
    store.failReads(SecretStore::Status::AccessDenied);
    QCOMPARE(store.read(service, QStringLiteral("a")).status, SecretStore::Status::AccessDenied);
    store.failRemoves(SecretStore::Status::Failed);
    QCOMPARE(store.remove(service, QStringLiteral("a")), SecretStore::Status::Failed);
    QVERIFY(store.has(service, QStringLiteral("a")));
}

QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
