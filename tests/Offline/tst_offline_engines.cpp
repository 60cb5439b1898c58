// Variants, status and progress values, the readiness test, the engine files, the server log,
// ports, and stopping engines.
#include "OfflineTestKit.h"

#include "Services/Offline/DownloadFigures.h"
#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/LocalEngineManager.h"
#include "Services/Offline/LocalPorts.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/ServerArchive.h"
#include "Services/Offline/ServerFailureCause.h"
#include "Services/Offline/ServerLogBuffer.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "support/StateWait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace velarix;
using namespace velarix::test;

// QtTest runs each private slot as a test function; a slot ending in _data fills the rows that the
// slot of the same name without the suffix reads through QFETCH.
class OfflineEnginesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void variantTable_data();
    void variantTable();
    void variantRawValuesAreExact();
    void downloadUrlFollowsTheHubOverride();

    void percent_data();
    void percent();
    void formatDuration_data();
    void formatDuration();
    void downloadFigures_data();
    void downloadFigures();

    void readiness_data();
    void readiness();
    void readinessKeepsInstallingAndLiftsFailed();
    void displaySizeOfAnEngineNotInstalledIsTheModelSize();
    void folderSizeSkipsHiddenFiles();
    void readyRecordHasItsKeysInOrder();

    void summarizeErrorText_data();
    void summarizeErrorText();

    void serverFailureCause_data();
    void serverFailureCause();
    void modelFileNotOpened_data();
    void modelFileNotOpened();

    void serverLogKeepsSplitCharactersWhole();
    void serverLogCut_data();
    void serverLogCut();
    void serverLogDropsInvalidChunks();

    void portChecks();

    void removeLegacyFolders();
    void legacyEnginesReadTheirFolders();
    void stopOthersSparesTheKeptEngine();
};

void OfflineEnginesTest::variantTable_data()
{
    QTest::addColumn<OfflineEngineVariant>("variant");
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("model");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("chat");
    QTest::addColumn<QString>("downloadText");
    QTest::addColumn<QString>("repository");
    // Each row gives a variant with its provider, folder, model file, exact model size in bytes,
    // engine and chat names, English download text and repository; readiness compares the model
    // file with this exact size.
    QTest::newRow("hyMT2") << OfflineEngineVariant::hyMT2_7b << AIProvider::smartOffline << "hymt2-7b"
                           << "Hy-MT2-7B-Q4_K_M.gguf" << qint64(4624648896) << "hymt2-7b-q4-k-m" << "hymt2-7b"
                           << QStringLiteral("Downloading Hy-MT2 model…") << "tencent/Hy-MT2-7B-GGUF";
    // A repository starting with '/' is checked by its name only, and the account before it is
    // left open.
    QTest::newRow("EuroLLM") << OfflineEngineVariant::euroLLM_9b << AIProvider::balancedOffline << "eurollm-9b"
                             << "EuroLLM-9B-Instruct-Q4_K_M.gguf" << qint64(5582838496)
                             << "eurollm-9b-instruct-q4-k-m" << "eurollm-9b"
                             << QStringLiteral("Downloading EuroLLM model…") << "/EuroLLM-9B-Instruct-GGUF";
    QTest::newRow("LMT-60") << OfflineEngineVariant::lmt60_4b << AIProvider::fastOffline << "lmt60-4b"
                            << "LMT-60-4B.Q4_K_M.gguf" << qint64(2716068544) << "lmt-60-4b-q4-k-m" << "lmt-60-4b"
                            << QStringLiteral("Downloading LMT-60 model…") << "/LMT-60-4B-GGUF";
}

void OfflineEnginesTest::variantTable()
{
    QFETCH(OfflineEngineVariant, variant);
    QFETCH(AIProvider, provider);
    QFETCH(QString, folder);
    QFETCH(QString, model);
    QFETCH(qint64, bytes);
    QFETCH(QString, engine);
    QFETCH(QString, chat);
    QFETCH(QString, downloadText);
    // The mapping must hold both ways, from variant to provider and from provider back to variant.
    QCOMPARE(velarix::provider(variant), provider);
    QCOMPARE(offlineEngineVariant(provider), std::optional<OfflineEngineVariant>(variant));
    QCOMPARE(folderName(variant), folder);
    QCOMPARE(modelFileName(variant), model);
    QCOMPARE(expectedModelBytes(variant), bytes);
    QCOMPARE(engineName(variant), engine);
    QCOMPARE(chatModelName(variant), chat);
    QCOMPARE(downloadStatusKey(variant), downloadText);
    QFETCH(QString, repository);
    // The community repositories are checked by their name (the account is ours to choose).
    QVERIFY2(repository.startsWith(QLatin1Char('/')) ? repositoryID(variant).endsWith(repository) &&
                                                           repositoryID(variant).count(QLatin1Char('/')) == 1
                                                     : repositoryID(variant) == repository,
             qPrintable(repositoryID(variant)));

    // With the app language set to German in the test stores, the download text must change and
    // not be empty; its German wording is not pinned.
    TestStores stores;
    stores.defaults->setString(QStringLiteral("vx.appLanguage"), QStringLiteral("de"));
    const QString german = downloadStatusText(variant);
    QVERIFY2(!german.isEmpty() && german != downloadText, qPrintable(german));
}

void OfflineEnginesTest::variantRawValuesAreExact()
{
    // Every variant's raw value must read back to the same variant.
    for (const auto variant : allOfflineEngineVariants)
        QCOMPARE(offlineEngineVariantFromRawValue(rawValue(variant)), std::optional<OfflineEngineVariant>(variant));
    // Raw values are matched exactly: other case, a trailing space, a provider name and a folder
    // name are all refused.
    for (const char *raw : {"", "HYMT2_7b", "hyMT2_7b ", "smartOffline", "hymt2-7b"})
        QCOMPARE(offlineEngineVariantFromRawValue(QString::fromLatin1(raw)), std::nullopt);
    // Providers outside the three offline ones, here chatGPT and velarix, map to no variant.
    QCOMPARE(offlineEngineVariant(AIProvider::chatGPT), std::nullopt);
    QCOMPARE(offlineEngineVariant(AIProvider::velarix), std::nullopt);
}

void OfflineEnginesTest::downloadUrlFollowsTheHubOverride()
{
    EnvironmentGuard env;
    // An empty value unsets the hub override, so the default hub URL is built.
    env.set(kModelHubEnvironmentVariable, {});
    QCOMPARE(downloadURL(OfflineEngineVariant::hyMT2_7b).toString(),
             QStringLiteral("https://huggingface.co/tencent/Hy-MT2-7B-GGUF/resolve/main/Hy-MT2-7B-Q4_K_M.gguf"
                            "?download=true"));
    // With the override, host, port and path prefix come from it; the trailing slash of the base
    // leaves a single slash before the repository ID, and the query stays download=true.
    env.set(kModelHubEnvironmentVariable, "http://127.0.0.1:4321/mirror/");
    const QUrl url = downloadURL(OfflineEngineVariant::lmt60_4b);
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), 4321);
    QCOMPARE(url.path(), QStringLiteral("/mirror/") + repositoryID(OfflineEngineVariant::lmt60_4b) +
                             QStringLiteral("/resolve/main/LMT-60-4B.Q4_K_M.gguf"));
    QCOMPARE(url.query(), QStringLiteral("download=true"));
}

void OfflineEnginesTest::percent_data()
{
    QTest::addColumn<qint64>("downloaded");
    QTest::addColumn<std::optional<qint64>>("total");
    QTest::addColumn<std::optional<int>>("expected");
    // With no total or a total of 0, there is no percent and no division by zero.
    QTest::newRow("no total") << qint64(5) << std::optional<qint64>() << std::optional<int>();
    QTest::newRow("total 0") << qint64(5) << std::optional<qint64>(0) << std::optional<int>();
    QTest::newRow("half") << qint64(50) << std::optional<qint64>(100) << std::optional<int>(50);
    // 999 of 1000 is 99.9 %, truncated to 99, so 100 appears only once all bytes are in.
    QTest::newRow("truncated") << qint64(999) << std::optional<qint64>(1000) << std::optional<int>(99);
    // More bytes than the total are shown as 100, not 300.
    QTest::newRow("more than total") << qint64(300) << std::optional<qint64>(100) << std::optional<int>(100);
}

void OfflineEnginesTest::percent()
{
    QFETCH(qint64, downloaded);
    QFETCH(std::optional<qint64>, total);
    QFETCH(std::optional<int>, expected);
    LocalEngineDownloadProgress progress;
    progress.downloadedBytes = downloaded;
    progress.totalBytes = total;
    QCOMPARE(progress.percent(), expected);
}

void OfflineEnginesTest::formatDuration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Negative seconds show as 0s; under a minute only seconds, under an hour minutes and seconds,
    // and from an hour on hours and minutes, so 7322 s (2 h 2 min 2 s) shows as 2h 2m.
    QTest::newRow("negative") << qint64(-5) << "0s";
    QTest::newRow("45") << qint64(45) << "45s";
    QTest::newRow("59") << qint64(59) << "59s";
    QTest::newRow("60") << qint64(60) << "1m 0s";
    QTest::newRow("303") << qint64(303) << "5m 3s";
    QTest::newRow("3599") << qint64(3599) << "59m 59s";
    QTest::newRow("3600") << qint64(3600) << "1h 0m";
    QTest::newRow("7322") << qint64(7322) << "2h 2m";
}

void OfflineEnginesTest::formatDuration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(velarix::formatDuration(seconds), text);
}

void OfflineEnginesTest::downloadFigures_data()
{
    // A download of 1,000,000 bytes started at 0 ms; `arrivals` holds pairs of (ms, bytes in
    // so far); the figures are read at `now`.
    QTest::addColumn<QList<qint64>>("arrivals");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("speed");
    QTest::addColumn<std::optional<int>>("eta");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("idle");
    // 100,000 bytes in at 1 s, then 500,000 (half the total) at 5 s.
    const QList<qint64> half{1000, 100'000, 5000, 500'000};
    // 500,000 bytes over 5 s is 100,000 B/s, and the remaining 500,000 bytes then take 5 s.
    QTest::newRow("data arriving: the mean since the start")
        << half << qint64(5000) << qint64(100'000) << std::optional<int>(5) << 5 << 0;
    // 1000 bytes at 300 ms: the elapsed time is counted as 1 s, so the speed is 1000 B/s and the
    // remaining 999,000 bytes take 999 s.
    QTest::newRow("the first second counts as one") << QList<qint64>{300, 1000} << qint64(300) << qint64(1000)
                                                    << std::optional<int>(999) << 1 << 0;
    // At 6999 ms, 6 whole seconds have passed and the last data is 1 s old: 500,000 / 6 = 83,333
    // B/s, and 500,000 remaining bytes take 6 s.
    QTest::newRow("a second without data: still the mean")
        << half << qint64(6999) << qint64(500'000 / 6) << std::optional<int>(500'000 / (500'000 / 6)) << 6 << 1;
    // No data for a while: the elapsed time counts on, the remaining time goes, the speed falls.
    QTest::newRow("stalled 2 s") << half << qint64(7000) << qint64(500'000 / 7) << std::optional<int>() << 7 << 2;
    // At 6 s idle the mean is halved: 500,000 / 11 / 2 = 22,727 B/s.
    QTest::newRow("stalled 6 s") << half << qint64(11'000) << qint64(500'000 / 11 / 2) << std::optional<int>() << 11
                                 << 6;
    // From 10 s idle on, the speed is 0.
    QTest::newRow("stalled 10 s: no speed") << half << qint64(15'000) << qint64(0) << std::optional<int>() << 15 << 10;
    QTest::newRow("stalled 2 min") << half << qint64(125'000) << qint64(0) << std::optional<int>() << 125 << 120;
    // No arrivals at all: nothing downloaded, and elapsed and idle both count from the start.
    QTest::newRow("nothing yet") << QList<qint64>() << qint64(3000) << qint64(0) << std::optional<int>() << 3 << 3;
    // New bytes at 15 s end the stall: 600,000 / 15 = 40,000 B/s, the remaining 400,000 bytes take
    // 10 s, and idle is back to 0.
    QTest::newRow("data again after a stall")
        << half + QList<qint64>{15'000, 600'000} << qint64(15'000) << qint64(40'000) << std::optional<int>(10) << 15
        << 0;
    // A report at 9 s still at 500,000 bytes leaves idle counting from 5 s (4 s); the mean 500,000
    // / 9 = 55,555 is cut to three quarters, 41,666, and there is no remaining time.
    QTest::newRow("a report without new bytes is no data")
        << half + QList<qint64>{9000, 500'000} << qint64(9000) << qint64(500'000 / 9 * 3 / 4) << std::optional<int>()
        << 9 << 4;
}

void OfflineEnginesTest::downloadFigures()
{
    using std::chrono::milliseconds;
    QFETCH(QList<qint64>, arrivals);
    QFETCH(qint64, now);
    QFETCH(qint64, speed);
    QFETCH(std::optional<int>, eta);
    QFETCH(int, elapsed);
    QFETCH(int, idle);
    // The total is 1,000,000 bytes and the clock starts at 0 ms, so elapsed and idle count from 0.
    DownloadFigures figures(1'000'000, milliseconds(0));
    qint64 written = 0;
    // Entries are taken as (ms, bytes) pairs, and written ends at the last reported byte count.
    for (qsizetype i = 0; i + 1 < arrivals.size(); i += 2) {
        figures.received(arrivals.at(i + 1), milliseconds(arrivals.at(i)));
        written = arrivals.at(i + 1);
    }
    // All figures are read at the single moment now, so each expectation follows from the arrivals
    // and now alone.
    const LocalEngineDownloadProgress p = figures.at(milliseconds(now));
    QCOMPARE(p.downloadedBytes, written);
    QCOMPARE(p.totalBytes, std::optional<qint64>(1'000'000));
    QCOMPARE(p.remainingBytes, std::optional<qint64>(1'000'000 - written));
    QCOMPARE(p.bytesPerSecond, speed);
    QCOMPARE(p.etaSeconds, eta);
    QCOMPARE(p.elapsedSeconds, elapsed);
    QCOMPARE(p.idleSeconds, idle);
}

void OfflineEnginesTest::readiness_data()
{
    QTest::addColumn<qint64>("modelBytes");
    QTest::addColumn<QByteArray>("revision");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("ready");
    // The model size must match exactly; one byte more or less counts as incomplete, just like a
    // missing ready record.
    const qint64 exact = expectedModelBytes(OfflineEngineVariant::lmt60_4b);
    QTest::newRow("complete") << exact << QByteArray("1") << true << true;
    QTest::newRow("revision 2") << exact << QByteArray("2") << true << false;
    // Only the JSON integer 1 makes the engine ready: 2 is read back as a revision but does not
    // match, while "1" as text and 1.5 are read as no revision.
    QTest::newRow("revision as text") << exact << QByteArray("\"1\"") << true << false;
    QTest::newRow("revision 1.5") << exact << QByteArray("1.5") << true << false;
    QTest::newRow("no ready record") << exact << QByteArray() << true << false;
    QTest::newRow("one byte short") << exact - 1 << QByteArray("1") << true << false;
    QTest::newRow("one byte long") << exact + 1 << QByteArray("1") << true << false;
    // Without the owner execute bit, the runtime does not count as installed.
    QTest::newRow("no exec bit") << exact << QByteArray("1") << false << false;
}

void OfflineEnginesTest::readiness()
{
    QFETCH(qint64, modelBytes);
    QFETCH(QByteArray, revision);
    QFETCH(bool, executable);
    QFETCH(bool, ready);
    OfflineFixture fixture;
    OfflineEngineGroup group(fixture.config());
    SmartOfflineEngineManager &engine = group.fast();
    placeEngineFiles(engine, modelBytes, revision, executable);
    // From ready, so that an incomplete engine visibly falls back to notInstalled.
    placeEngineFiles(engine);
    engine.refreshStatus();
    QVERIFY(engine.status().isReady());
    placeEngineFiles(engine, modelBytes, revision, executable);
    engine.refreshStatus();
    QCOMPARE(engine.status().isReady(), ready);
    if (!ready)
        QCOMPARE(engine.status(), LocalEngineStatus::notInstalled());
    // Disk usage counts the placed files whether or not the engine is ready.
    QVERIFY(engine.diskUsageBytes() > 0);
    // readyEngineRevision reads the record on its own: integers come back, while text, fractions
    // and a missing record give none.
    QCOMPARE(engine.readyEngineRevision(), revision == "1" ? std::optional<int>(1)
                                           : revision == "2" ? std::optional<int>(2)
                                                             : std::optional<int>());
}

void OfflineEnginesTest::readinessKeepsInstallingAndLiftsFailed()
{
    OfflineFixture fixture;
    EnvironmentGuard env;
    // The archive variable is removed for this test, and the install runs with a config whose
    // archivePath names no file, so it fails.
    env.set(kServerArchiveEnvironmentVariable, {});
    OfflineEngineConfig config = fixture.config();
    config.archivePath = fixture.folder.filePath(QStringLiteral("no-such-archive.tar.gz"));
    OfflineEngineGroup group(config);

    // A failed install stays failed while the files are incomplete ...
    SmartOfflineEngineManager &failed = group.smart();
    QSignalSpy finished(&failed, &SmartOfflineEngineManager::installFinished);
    failed.startOfflineInstall();
    // QTRY_COMPARE runs the event loop until installFinished has been emitted once, or the
    // time-out ends.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(failed.status().kind(), LocalEngineStatus::Kind::failed);
    // A refresh with incomplete files keeps failed and does not turn it into notInstalled.
    failed.refreshStatus();
    QCOMPARE(failed.status().kind(), LocalEngineStatus::Kind::failed);
    // ... and becomes ready once they are complete.
    placeEngineFiles(failed);
    failed.refreshStatus();
    QVERIFY(failed.status().isReady());

    // An install in progress keeps its status whatever the files hold.
    SmartOfflineEngineManager &installing = group.fast();
    // Publishing progress alone puts the engine into installing, with no download running.
    installing.publishDownloadProgress(10, 100, 1, 1);
    QVERIFY(installing.status().isInstalling());
    placeEngineFiles(installing);
    installing.refreshStatus();
    QVERIFY(installing.status().isInstalling());
    // Even with the ready record removed, a refresh leaves an install in progress as it is.
    QFile::remove(installing.readyRecordPath());
    installing.refreshStatus();
    QVERIFY(installing.status().isInstalling());
}

void OfflineEnginesTest::displaySizeOfAnEngineNotInstalledIsTheModelSize()
{
    OfflineFixture fixture;
    OfflineEngineGroup group(fixture.config());
    SmartOfflineEngineManager &engine = group.balanced();
    // A 1234-byte model with no ready record is not installed, yet its disk usage already counts
    // the files on disk.
    placeEngineFiles(engine, 1234, QByteArray());
    engine.refreshStatus();
    QCOMPARE(engine.status(), LocalEngineStatus::notInstalled());
    QVERIFY(engine.diskUsageBytes() > 1234);
    // While the engine is not installed, the shown size is the variant's expected model size, not
    // what is on disk.
    QCOMPARE(engine.displaySizeBytes(), expectedModelBytes(OfflineEngineVariant::euroLLM_9b));

    // During a download, the shown size is the total from the progress, 5000, instead of the
    // expected size.
    engine.publishDownloadProgress(10, 5000, 10, 1);
    QCOMPARE(engine.displaySizeBytes(), qint64(5000));

    // Files are placed, uninstalled and placed again; a fresh refresh finds the engine ready, and
    // once ready the shown size equals the disk usage.
    placeEngineFiles(engine);
    engine.uninstall();
    placeEngineFiles(engine);
    engine.refreshStatus();
    QVERIFY(engine.status().isReady());
    QCOMPARE(engine.displaySizeBytes(), engine.diskUsageBytes());
}

void OfflineEnginesTest::folderSizeSkipsHiddenFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    // Hidden files and all that lies in hidden folders are skipped: 10 + 32 = 42, leaving out both
    // 1000-byte files.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral(".hidden")));
    auto write = [&](const QString &name, int size) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    write(QStringLiteral("top"), 10);
    write(QStringLiteral("a/b/deep"), 32);
    write(QStringLiteral(".dot"), 1000);
    write(QStringLiteral(".hidden/inside"), 1000);
    QCOMPARE(folderSize(dir.path()), qint64(42));
    // A missing folder counts as 0; fileSize gives 0 for a folder and for a missing path.
    QCOMPARE(folderSize(dir.filePath(QStringLiteral("missing"))), qint64(0));
    QCOMPARE(fileSize(dir.filePath(QStringLiteral("a/b/deep"))), qint64(32));
    QCOMPARE(fileSize(dir.filePath(QStringLiteral("a"))), qint64(0));
    QCOMPARE(fileSize(dir.filePath(QStringLiteral("missing"))), qint64(0));
}

void OfflineEnginesTest::readyRecordHasItsKeysInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("READY"));
    writeReadyRecord(path, OfflineEngineVariant::euroLLM_9b);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The record is written indented, so it holds newlines.
    QVERIFY2(text.contains('\n'), "pretty-printed");
    const QJsonObject record = QJsonDocument::fromJson(text).object();
    QCOMPARE(record.value(QStringLiteral("engine")).toString(), QStringLiteral("eurollm-9b-instruct-q4-k-m"));
    QCOMPARE(record.value(QStringLiteral("engine_revision")).toDouble(), 1.0);
    QCOMPARE(record.value(QStringLiteral("license")).toString(), QStringLiteral("Apache-2.0"));
    QCOMPARE(record.value(QStringLiteral("model_bytes")).toDouble(), 5582838496.0);
    QCOMPARE(record.value(QStringLiteral("repo")).toString(), repositoryID(OfflineEngineVariant::euroLLM_9b));
    QCOMPARE(record.value(QStringLiteral("runtime")).toString(), QStringLiteral("llama.cpp-b10437"));
    // Each key must appear in the text after the one before it, since reading it through
    // QJsonObject cannot show the order.
    qsizetype previous = -1;
    for (const char *key : {"\"engine\"", "\"engine_revision\"", "\"license\"", "\"model_bytes\"", "\"repo\"",
                            "\"runtime\""}) {
        const qsizetype at = text.indexOf(key);
        QVERIFY2(at > previous, key);
        previous = at;
    }
    // The record just written reads back with revision 1.
    QCOMPARE(readReadyEngineRevision(path), std::optional<int>(1));
}

void OfflineEnginesTest::summarizeErrorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("summary");
    // 300 characters is the limit: a 301st character cuts the text to 300 and adds an ellipsis.
    const QString line300 = QString(300, QLatin1Char('a'));
    QTest::newRow("300 characters stay whole") << line300 << line300;
    QTest::newRow("301 characters are cut") << line300 + QLatin1Char('b') << line300 + QStringLiteral("…");
    // The summary is the last line holding anything besides spaces and tabs, with those trimmed
    // from both ends.
    QTest::newRow("last non-blank line") << "first\nsecond line\n  \t\n" << "second line";
    QTest::newRow("trimmed of spaces and tabs") << "x\n\t  last  \t" << "last";
    // When every line is blank, the text comes back unchanged.
    QTest::newRow("all blank stays as it is") << " \n\t\n" << " \n\t\n";
    // Of tar's three error lines, only the last one is kept.
    QTest::newRow("tar output") << "gzip: stdin: not in gzip format\ntar: Child returned status 1\n"
                                   "tar: Error is not recoverable: exiting now\n"
                                << "tar: Error is not recoverable: exiting now";
}

void OfflineEnginesTest::summarizeErrorText()
{
    QFETCH(QString, text);
    QFETCH(QString, summary);
    QCOMPARE(velarix::summarizeErrorText(text), summary);
}

void OfflineEnginesTest::serverFailureCause_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("knownPaths");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("pointsAtGpu");
    QTest::addColumn<bool>("modelFile"); // the server refused the model file itself
    // A loader report of a truncated file becomes the cause and blames the model file.
    const QString truncated = QStringLiteral("llama_model_load: error loading model: truncated file");
    // The server names the model it loads before anything fails; a home folder may hold any word.
    QTest::newRow("home folder named error, quoted")
        << QStringLiteral("srv    load_model: loading model '/home/error/.local/share/Velarix/hymt2-7b/model/m.gguf'\n") +
               truncated
        << QStringList() << truncated << false << true;
    // Words such as failed or lost inside an unquoted path are not read as a failure, so the last
    // line becomes the cause.
    QTest::newRow("path words unquoted")
        << QStringLiteral("llama_model_loader: loaded meta data with 30 key-value pairs from "
                          "/home/failed/lost+found/m.gguf (version GGUF V3 (latest))\n"
                          "main: server is shutting down")
        << QStringList() << QStringLiteral("main: server is shutting down") << false << false;
    // A quoted path is skipped whole, spaces included.
    QTest::newRow("quoted path holding spaces")
        << QStringLiteral("load_backend: loaded CPU backend from '/home/Lost and Found/cannot/libggml-cpu.so'\n"
                          "main: exiting")
        << QStringList() << QStringLiteral("main: exiting") << false << false;
    // An unquoted path with spaces is skipped only when it starts with one of the known paths
    // passed in.
    QTest::newRow("known path holding spaces, unquoted")
        << QStringLiteral("llama_model_loader: loaded meta data from /home/my error files/Velarix/fast/m.gguf\n"
                          "main: exiting")
        << QStringList{QStringLiteral("/home/my error files/Velarix")} << QStringLiteral("main: exiting") << false
        << false;
    // gpu inside a path does not blame the GPU.
    QTest::newRow("GPU word only in the path")
        << QStringLiteral("srv    load_model: loading model '/home/gpu-lab/failed/m.gguf'\n") + truncated
        << QStringList() << truncated << false << true;
    // The apostrophe in couldn't does not open a quote, so this line itself becomes the cause and
    // does not blame the model file.
    QTest::newRow("apostrophes of the message are no quotes")
        << QStringLiteral("main: couldn't open '/home/invalid/m.gguf'") << QStringList()
        << QStringLiteral("main: couldn't open '/home/invalid/m.gguf'") << false << false;
    // The leading time stamp and level letter are dropped; the earlier open failure is taken over
    // the truncation report, which still blames the model file.
    QTest::newRow("failure that quotes a path, time stamp dropped")
        << QStringLiteral("0.00.002.200 E gguf_init_from_file: failed to open GGUF file '/home/u/m.gguf'\n") +
               truncated
        << QStringList() << QStringLiteral("gguf_init_from_file: failed to open GGUF file '/home/u/m.gguf'") << false
        << true;
    // An allocation failure in a GPU backend blames the GPU and not the file.
    QTest::newRow("GPU failure")
        << QStringLiteral("srv    load_model: loading model '/home/u/m.gguf'\n"
                          "ggml_vulkan: Device memory allocation of size 4096 failed.")
        << QStringList() << QStringLiteral("ggml_vulkan: Device memory allocation of size 4096 failed.") << true
        << false;
    // With no failure line, the cause is the last non-blank line, trimmed.
    QTest::newRow("no failure: the last line") << QStringLiteral("a\n  b  \n\n") << QStringList()
                                               << QStringLiteral("b") << false << false;
    // The bad-magic line, earlier than the loader's report, becomes the cause, and the file is
    // blamed.
    QTest::newRow("the GGUF reader refuses the file")
        << QStringLiteral("srv    load_model: loading model '/home/u/m.gguf'\n"
                          "gguf_init_from_reader: invalid magic characters: 'XXXX', expected 'GGUF'\n"
                          "llama_model_load: error loading model: llama_model_loader: failed to load model from "
                          "/home/u/m.gguf\nmain: exiting due to model loading error")
        << QStringList() << QStringLiteral("gguf_init_from_reader: invalid magic characters: 'XXXX', expected 'GGUF'")
        << false << true;
    // A tensor outside the file bounds means a damaged or incomplete model, so the file is blamed.
    QTest::newRow("tensor data beyond the end of the file")
        << QStringLiteral("llama_model_load: error loading model: tensor 'blk.3.ffn_up.weight' data is not within the "
                          "file bounds, model is corrupted or incomplete")
        << QStringList()
        << QStringLiteral("llama_model_load: error loading model: tensor 'blk.3.ffn_up.weight' data is not within "
                          "the file bounds, model is corrupted or incomplete")
        << false << true;
    // A buffer allocation failure during loading is about memory, so the file is not blamed.
    QTest::newRow("no memory for the model: the file is sound")
        << QStringLiteral("llama_model_load: error loading model: unable to allocate CPU buffer")
        << QStringList() << QStringLiteral("llama_model_load: error loading model: unable to allocate CPU buffer")
        << false << false;
    // corrupted and gguf in the path do not blame the file.
    QTest::newRow("model words only in the path")
        << QStringLiteral("srv    load_model: loading model '/home/corrupted gguf_files/m.gguf'\n"
                          "llama_context: failed to allocate compute buffers")
        << QStringList() << QStringLiteral("llama_context: failed to allocate compute buffers") << false << false;
    // When a GPU backend reports the bounds error, the GPU is blamed instead of the file.
    QTest::newRow("a GPU failing on the model's tensors")
        << QStringLiteral("llama_model_load: error loading model: ggml_cuda: tensor data not within the file bounds")
        << QStringList()
        << QStringLiteral("llama_model_load: error loading model: ggml_cuda: tensor data not within the file bounds")
        << true << false;
    // An empty log gives an empty line and blames nothing.
    QTest::newRow("empty log") << QString() << QStringList() << QString() << false << false;
}

void OfflineEnginesTest::serverFailureCause()
{
    QFETCH(QString, log);
    QFETCH(QStringList, knownPaths);
    QFETCH(QString, line);
    QFETCH(bool, pointsAtGpu);
    QFETCH(bool, modelFile);
    const ServerFailureCause cause = ServerFailureCause::fromLog(log, knownPaths);
    QCOMPARE(cause.line, line);
    QCOMPARE(cause.pointsAtGpu, pointsAtGpu);
    QCOMPARE(cause.pointsAtModelFile, modelFile);
}

// A model file the server cannot open is a question of access, not of a damaged file: a new
// copy would fail the same way. Only the reader's or loader's reports of a malformed file
// point at the file itself.
void OfflineEnginesTest::modelFileNotOpened_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("notOpened");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("modelFile");
    // The loader's closing lines, appended after the first line of several rows below.
    const QString loaderGivesUp =
        QStringLiteral("llama_model_load: error loading model: llama_model_loader: failed to load model from "
                       "/home/u/m.gguf\nllama_model_load_from_file_impl: failed to load model\n"
                       "main: exiting due to model loading error");
    // The reason is the parenthesised text after the quoted path of the open failure.
    QTest::newRow("unreadable file")
        << QStringLiteral("0.00.002.200 E gguf_init_from_file: failed to open GGUF file '/home/u/m.gguf' "
                          "(Permission denied)\n") + loaderGivesUp
        << true << QStringLiteral("Permission denied") << false;
    QTest::newRow("missing file")
        << QStringLiteral("gguf_init_from_file: failed to open GGUF file '/home/u/m.gguf' (No such file or directory)\n") +
               loaderGivesUp
        << true << QStringLiteral("No such file or directory") << false;
    // Parentheses inside the quoted path are no reason: the file still counts as not opened, but
    // with an empty reason.
    QTest::newRow("a reason in parentheses inside the path is no reason")
        << QStringLiteral("gguf_init_from_file: failed to open GGUF file '/home/u (old)/m.gguf'\n") + loaderGivesUp
        << true << QString() << false;
    // A failure to read key-value pairs means the file was opened and is malformed, so the file is
    // blamed.
    QTest::newRow("malformed file")
        << QStringLiteral("gguf_init_from_file_impl: failed to read key-value pairs\n") + loaderGivesUp << false
        << QString() << true;
    // The loader's report alone is enough to blame the file.
    QTest::newRow("the loader alone gives up")
        << loaderGivesUp << false << QString() << true;
    // An open failure and a later truncation report both count: not opened with its reason, and
    // the file blamed.
    QTest::newRow("opened, then found cut short")
        << QStringLiteral("gguf_init_from_file: failed to open GGUF file '/home/u/m.gguf' (Interrupted system call)\n"
                          "llama_model_load: error loading model: truncated file")
        << true << QStringLiteral("Interrupted system call") << true;
}

void OfflineEnginesTest::modelFileNotOpened()
{
    QFETCH(QString, log);
    QFETCH(bool, notOpened);
    QFETCH(QString, reason);
    QFETCH(bool, modelFile);
    const ServerFailureCause cause = ServerFailureCause::fromLog(log);
    QCOMPARE(cause.modelNotOpened, notOpened);
    QCOMPARE(cause.openFailure, reason);
    QCOMPARE(cause.pointsAtModelFile, modelFile);
}

void OfflineEnginesTest::serverLogKeepsSplitCharactersWhole()
{
    ServerLogBuffer log;
    // Cyrillic letters take two UTF-8 bytes each, while the CJK characters and the check mark take
    // three, so many cuts fall inside a character.
    const QByteArray text = QStringLiteral("загрузка модели 模型 ✓\n").toUtf8();
    // Every split point, including the middle of each multi-byte character.
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        // Each cut starts from an empty log.
        log.clear();
        log.append(text.left(cut));
        log.append(text.mid(cut));
        QCOMPARE(log.text(), QString::fromUtf8(text));
    }
}

void OfflineEnginesTest::serverLogCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");
    // The log keeps the last 20000 characters, even of a single larger append.
    QTest::newRow("25000 in one chunk") << 25000 << 20000;
    QTest::newRow("exactly 20000") << 20000 << 20000;
    QTest::newRow("20001") << 20001 << 20000;
    QTest::newRow("short") << 10 << 10;
}

void OfflineEnginesTest::serverLogCut()
{
    QFETCH(int, length);
    QFETCH(int, kept);
    QByteArray output;
    for (int i = 0; i < length; ++i)
        output.append(char('a' + i % 26));
    ServerLogBuffer log;
    log.append(output);
    QCOMPARE(log.text().size(), kept);
    QCOMPARE(log.text(), QString::fromLatin1(output.right(kept)));
}

void OfflineEnginesTest::serverLogDropsInvalidChunks()
{
    ServerLogBuffer log;
    log.append("first\n");
    // A chunk that is not valid UTF-8 is dropped whole, while the valid chunks on either side
    // stay.
    log.append(QByteArray("bad \xff\xfe chunk\n"));
    log.append("second\n");
    QCOMPARE(log.text(), QStringLiteral("first\nsecond\n"));
}

void OfflineEnginesTest::portChecks()
{
    // A port inside the servers' range, held by us, and a free one beside it.
    QTcpServer listener;
    int taken = 0;
    // Tries ports from kLocalServerPortFirst + 1000 upward and keeps the first one this process
    // can listen on.
    for (int port = kLocalServerPortFirst + 1000; port < kLocalServerPortLast && !taken; ++port) {
        if (listener.listen(QHostAddress::LocalHost, quint16(port)))
            taken = port;
    }
    QVERIFY(taken);
    int free = taken + 1;
    // The next port up that is free on loopback, which must still lie inside the range.
    while (free <= kLocalServerPortLast && !isLoopbackPortFree(free))
        ++free;
    QVERIFY(free <= kLocalServerPortLast);
    QVERIFY(!isLoopbackPortFree(taken));
    QVERIFY2(isPortListenedByProcess(QCoreApplication::applicationPid(), taken), "our own listener");
    // The check is about which process listens, not only whether the port is taken, so pid 1 does
    // not match.
    QVERIFY2(!isPortListenedByProcess(1, taken), "another process does not hold it");

    // A draw that lands on the taken port moves on to the next draw.
    QList<int> drawn;
    // The draw gets a bound and returns an offset from the first port, or 0 when the offset is
    // beyond the bound; the first draw gives the taken port's offset and every later one the free
    // port's.
    const std::optional<int> port = pickFreeLocalServerPort([&](int bound) {
        const int offset = (drawn.isEmpty() ? taken : free) - kLocalServerPortFirst;
        drawn.append(offset);
        return offset <= bound ? offset : 0;
    });
    // The taken port is refused, and the second draw wins after exactly two draws.
    QCOMPARE(port, std::optional<int>(free));
    QCOMPARE(drawn, (QList<int>{taken - kLocalServerPortFirst, free - kLocalServerPortFirst}));
    listener.close();
    // Once the listener is closed, the port is no longer listed for this process.
    QVERIFY(!isPortListenedByProcess(QCoreApplication::applicationPid(), taken));
}

void OfflineEnginesTest::removeLegacyFolders()
{
    OfflineFixture fixture;
    // Both the legacy names and their order are pinned.
    const QStringList legacy = legacyModelFolderNames();
    QCOMPARE(legacy, QStringList({"qwen", "qwen-lite", "lmt60-17b", "eurollm-17b", "hymt2-18b", "marco-mt-14b",
                                  "madlad-400-3b", "madlad-7b", "nllb"}));
    for (const QString &name : legacy)
        QVERIFY(QDir(fixture.data()).mkpath(name + QStringLiteral("/model/inner")));
    // A current engine's folder next to the legacy ones must survive the removal.
    QVERIFY(QDir(fixture.data()).mkpath(QStringLiteral("lmt60-4b/model")));
    OfflineEngineGroup group(fixture.config());
    group.removeLegacyModelFolders();
    for (const QString &name : legacy)
        QVERIFY2(!QFileInfo::exists(QDir(fixture.data()).filePath(name)), qPrintable(name));
    QVERIFY2(QFileInfo::exists(QDir(fixture.data()).filePath(QStringLiteral("lmt60-4b/model"))),
             "the current engines' folders stay");
}

void OfflineEnginesTest::legacyEnginesReadTheirFolders()
{
    OfflineFixture fixture;
    const QDir data(fixture.data());
    // A legacy standard engine in the nllb folder, with an empty python3 file and a ready record
    // at revision 3.
    QVERIFY(data.mkpath(QStringLiteral("nllb/model")));
    QVERIFY(data.mkpath(QStringLiteral("nllb/python/bin")));
    QFile python(data.filePath(QStringLiteral("nllb/python/bin/python3")));
    QVERIFY(python.open(QIODevice::WriteOnly));
    python.close();
    QFile ready(data.filePath(QStringLiteral("nllb/READY")));
    QVERIFY(ready.open(QIODevice::WriteOnly));
    ready.write(R"({"engine_revision": 3})");
    ready.close();
    LocalEngineManager standard(LocalEngineManager::Variant::standard, fixture.data());
    // With these files, the standard variant reports ready.
    QVERIFY(standard.status().isReady());
    // The large engine needs revision 2 in its own folder.
    LocalEngineManager large(LocalEngineManager::Variant::large, fixture.data());
    QCOMPARE(large.status(), LocalEngineStatus::notInstalled());
    // stop() leaves the installed status unchanged.
    standard.stop();
    QVERIFY(standard.status().isReady());
}

void OfflineEnginesTest::stopOthersSparesTheKeptEngine()
{
    OfflineFixture fixture;
    OfflineEngineGroup group(fixture.config());
    // Every variant gets complete files, so each one reports ready after its refresh.
    for (auto variant : allOfflineEngineVariants)
        placeEngineFiles(group.engine(variant));
    EnvironmentGuard env;
    env.set("FAKE_LLAMA_HEALTH_DELAY_MS", "-1"); // warm-ups stay in progress
    for (auto variant : allOfflineEngineVariants) {
        group.engine(variant).refreshStatus();
        QVERIFY(group.engine(variant).status().isReady());
    }
    // Only smart warms up, and the health delay keeps its warm-up in progress.
    group.smart().warmUp();
    QVERIFY(group.smart().isWarmingUp());
    // Stopping the others leaves the kept engine's warm-up running.
    group.stopOthers(&group.smart());
    QVERIFY2(group.smart().isWarmingUp(), "the kept engine's warm-up survives");
    // A null pointer keeps no engine, so smart's warm-up ends and QTRY_VERIFY waits for its server
    // process to go.
    group.stopOthers(nullptr);
    QVERIFY(!group.smart().isWarmingUp());
    QTRY_VERIFY(!group.smart().isServerRunning());
    // Stopping writes nothing into the install log.
    QCOMPARE(group.smart().installLog(), QString());
}

QTEST_GUILESS_MAIN(OfflineEnginesTest)
#include "tst_offline_engines.moc"
