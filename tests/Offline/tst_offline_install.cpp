// The install of an offline engine against a fake model hub on 127.0.0.1 and the fake server
// archives: unpack, download with progress, size check, ready record, reuse, failures,
// cancel and delete.
#include "OfflineTestKit.h"

#include "Models/AppSupportDirectory.h"
#include "Models/Localization.h"

#include "Services/Offline/EngineFiles.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/QwenModelDownload.h"
#include "Services/Offline/ServerArchive.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "support/FakeHttpServer.h"
#include "support/InterfaceLanguageGuard.h"
#include "support/StateWait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <system_error>

using namespace velarix;
using namespace velarix::test;

// Lets FakeResponse travel through QVariant, which QTest::addColumn and QFETCH need for the
// response column of stalledDownloadFailsAndKeepsTheRuntime_data.
Q_DECLARE_METATYPE(velarix::test::FakeResponse)

namespace {

// The engine variant that engine(), modelPath and most expected figures and texts here rest on;
// only sizeMismatchText_data names other variants.
constexpr OfflineEngineVariant kVariant = OfflineEngineVariant::lmt60_4b;
// A stall limit short enough for a test, long enough for a loaded machine's pauses.
constexpr std::chrono::milliseconds kShortStall{400};

// The hub path the engine asks for the model: "/" plus the repository id, "/resolve/main/", then
// the file name. Routes are registered on it so that the install's request reaches them; the
// install log shows it with "?download=true" appended.
QString modelPath()
{
    return QStringLiteral("/") + repositoryID(kVariant) + QStringLiteral("/resolve/main/") + modelFileName(kVariant);
}

// The GGUF magic, then zero bytes (the download leaves them as holes, so the exact size costs
// no disk). The model's bytes from `offset` on: a view of one shared block (the server asks
// for every 64 KB it writes, so nothing is allocated per call).
QByteArray zeros(qint64 offset, qint64 size)
{
    // Built once: 4 << 20 = 4,194,304 zero bytes that every later call points into.
    static const QByteArray block(4 << 20, '\0');
    // Same 4 MiB length as the block, with the four magic bytes in front, used only for the chunk
    // that starts the model.
    static const QByteArray first = QByteArray("GGUF") + block.left(block.size() - 4);
    // Only a chunk asked for at offset 0 carries the magic; every other chunk is plain zeros.
    const QByteArray &from = offset == 0 ? first : block;
    // fromRawData wraps the static data without copying. The length is cut at the model's end: for
    // a 3 MiB + 1 model at offset 3 MiB, min(4 MiB, 1) gives a single byte.
    return QByteArray::fromRawData(from.constData(), qsizetype(std::min<qint64>(from.size(), size - offset)));
}

// Counts occurrences of a line, so a test can tell a message logged once from one logged twice.
int countOf(const QString &text, const QString &needle)
{
    return int(text.count(needle));
}

// Rethrows the stored exception to recover it as an OfflineEngineError. A null pointer, or an
// exception of any other type, gives nullopt, so a following QVERIFY(error) fails in both cases.
std::optional<OfflineEngineError> engineError(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const OfflineEngineError &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

// Looks only at the folder's direct entries (no Subdirectories flag) for hidden directories named
// ".runtime-unpack-*". If any is left, an unpack did not clear its working folder.
bool hasUnpackLeftovers(const QString &folder)
{
    QDirIterator it(folder, {QStringLiteral(".runtime-unpack-*")}, QDir::Dirs | QDir::Hidden);
    return it.hasNext();
}

} // namespace

// Each private slot is one QtTest case, and an "_data" slot supplies the rows for the case of the
// same name. QtTest runs init before each case, or before each row of a data-driven case, and runs
// cleanup after it.
class OfflineInstallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void happyPath();
    void reusePath();
    void reinstallFetchesAModelTheServerRefused_data();
    void reinstallFetchesAModelTheServerRefused();
    void aModelRepairedByHandIsTrustedAgain();
    void failures_data();
    void failures();
    void sizeMismatchText_data();
    void sizeMismatchText();
    void cancelDuringDownload();
    void deleteDuringDownloadLogsOneCancelLine();
    void figuresMoveWhileNoDataArrives();
    void bytesBeforeAStallAreAllReported();
    void downloadStopsPastTheModelSize_data();
    void downloadStopsPastTheModelSize();
    void modelPastItsSizeFailsTheInstall_data();
    void modelPastItsSizeFailsTheInstall();
    void stalledDownloadFailsAndKeepsTheRuntime_data();
    void stalledDownloadFailsAndKeepsTheRuntime();
    void progress_data();
    void progress();
    void progressCountsAgainstTheModelSize_data();
    void progressCountsAgainstTheModelSize();
    void entriesIgnoredInTheWrongState();
    void noDataFolderTouchesNothing();
    void fileSystemFailureInTheInterfaceLanguage();
    void uninstall_data();
    void uninstall();

private:
    // Dereferences m_group, so it may only be called after makeGroup or a direct assignment of
    // m_group.
    SmartOfflineEngineManager &engine() { return m_group->engine(kVariant); }
    // By default the velarix provider is selected. An engine warms up after install only when its
    // own provider is selected, which happyPath does and reusePath does not. A timeout left unset
    // keeps the fixture's value.
    void makeGroup(const QString &archive, std::optional<AIProvider> selected = AIProvider::velarix,
                   std::optional<std::chrono::milliseconds> stallTimeout = std::nullopt,
                   std::optional<std::chrono::milliseconds> resourceTimeout = std::nullopt);
    // Starts an install and waits for it to unwind.
    void installToEnd();

    // Supplies the base config and the temporary folders (data folder, archives) for each case.
    std::unique_ptr<OfflineFixture> m_fixture;
    // Holds the environment changes made in a case and undoes them when it is reset.
    std::unique_ptr<EnvironmentGuard> m_env;
    // The local fake model hub that every install here downloads from.
    std::unique_ptr<FakeHttpServer> m_hub;
    // Owns the engines; it is built per case by makeGroup, or directly where the config needs more
    // than makeGroup offers.
    std::unique_ptr<OfflineEngineGroup> m_group;
};

void OfflineInstallTest::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_env = std::make_unique<EnvironmentGuard>();
    // Sets the archive variable empty for the case, so the archive comes from config.archivePath;
    // the guard restores the old value at cleanup.
    m_env->set(kServerArchiveEnvironmentVariable, {});
    m_hub = std::make_unique<FakeHttpServer>();
    // Every case routes the model on this server, so a server that failed to listen would fail all
    // of them in unclear ways.
    QVERIFY(m_hub->isListening());
}

void OfflineInstallTest::cleanup()
{
    // Torn down in reverse order of creation, the group first, since it was built from the hub's
    // URL and the fixture's config and may still hold a download.
    m_group.reset();
    m_hub.reset();
    m_env.reset();
    m_fixture.reset();
}

void OfflineInstallTest::makeGroup(const QString &archive, std::optional<AIProvider> selected,
                                   std::optional<std::chrono::milliseconds> stallTimeout,
                                   std::optional<std::chrono::milliseconds> resourceTimeout)
{
    // A copy of the fixture's config, so the overrides below stay within this group.
    OfflineEngineConfig config = m_fixture->config();
    if (stallTimeout)
        config.timings.downloadStallTimeout = *stallTimeout;
    if (resourceTimeout)
        config.timings.downloadResourceTimeout = *resourceTimeout;
    config.archivePath = archive;
    config.modelHubBase = m_hub->baseUrl();
    // The provider is read through a function. The lambda keeps its own copy of `selected`, so the
    // choice stays fixed for the group's lifetime.
    config.selectedProvider = [selected] { return selected; };
    m_group = std::make_unique<OfflineEngineGroup>(config);
}

void OfflineInstallTest::installToEnd()
{
    // The spy exists before the install starts, so a finish signalled during startOfflineInstall
    // itself is counted too.
    QSignalSpy finished(&engine(), &SmartOfflineEngineManager::installFinished);
    engine().startOfflineInstall();
    // The count check covers an install that already finished; otherwise the wait allows up to
    // kStateWaitMs.
    QVERIFY(finished.count() > 0 || finished.wait(kStateWaitMs));
}

void OfflineInstallTest::happyPath()
{
#if defined(__SANITIZE_ADDRESS__)
    // The whole model (2.7 GB) goes through Qt's network stack here, which takes minutes with
    // AddressSanitizer; the other cases run the same download code on smaller transfers.
    QSKIP("streams the whole 2.7 GB model: too slow under AddressSanitizer");
#endif
    // The full expected model size, which the log below reports as 2.72 GB.
    const qint64 size = expectedModelBytes(kVariant);
    // The hub streams exactly `size` bytes, produced chunk by chunk by zeros(), so only the first
    // 4 bytes differ from zero.
    m_hub->route("GET", modelPath(),
                 FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); }));
    // fastOffline is selected so that this engine warms up at the end.
    makeGroup(fakeArchive(QStringLiteral("good")), AIProvider::fastOffline);
    SmartOfflineEngineManager &e = engine();

    QList<LocalEngineStatus> statuses;
    QList<LocalEngineDownloadProgress> reports;
    // Records every status and every non-empty progress report, so their order and values can be
    // checked after the install.
    connect(&e, &SmartOfflineEngineManager::statusChanged, this, [&] { statuses << e.status(); });
    connect(&e, &SmartOfflineEngineManager::downloadProgressChanged, this, [&] {
        if (e.downloadProgress())
            reports << *e.downloadProgress();
    });
    QElapsedTimer clock;
    clock.start();
    installToEnd();
    const qint64 elapsedMs = clock.elapsed();

    QVERIFY2(e.status().isReady(), qPrintable(e.installLog()));
    // Progress goes out at most ten times a second (and once at the end), not per chunk.
    QVERIFY2(reports.size() <= elapsedMs / 100 + 2,
             qPrintable(QStringLiteral("%1 reports in %2 ms").arg(reports.size()).arg(elapsedMs)));
    // The first two statuses are the unpack step at 0.04 and the start of the download at 0.1.
    QCOMPARE(statuses.first(), LocalEngineStatus::installing(QStringLiteral("Unpacking llama.cpp…"), 0.04));
    QCOMPARE(statuses.at(1), LocalEngineStatus::installing(QStringLiteral("Downloading LMT-60 model…"), 0.1));
    double previous = 0;
    // While installing, the fraction never goes down and never passes 0.95, the value the progress
    // rows give at the end of the download.
    for (const LocalEngineStatus &status : statuses) {
        if (!status.isInstalling())
            continue;
        QVERIFY2(status.fraction() <= 0.95, qPrintable(QString::number(status.fraction())));
        QVERIFY(status.fraction() >= previous);
        previous = status.fraction();
    }
    QVERIFY(!reports.isEmpty());
    // The first report comes within a second or so (later on a loaded machine): never 0 seconds,
    // and the rate is the mean over them.
    QVERIFY(reports.first().elapsedSeconds >= 1);
    // The rate is bytes over whole elapsed seconds: for example, 600 MB after 2 s gives 300 MB per
    // second. Because elapsedSeconds is at least 1, the division is defined.
    QCOMPARE(reports.first().bytesPerSecond, reports.first().downloadedBytes / reports.first().elapsedSeconds);
    // The final report counts every byte of the model.
    QCOMPARE(reports.last().downloadedBytes, size);
    // A report made as data arrives counts no idle time. One made while none arrives (a loaded
    // machine may hold the hub back for a second or more) counts the whole seconds since the
    // last data, never more than the download has run.
    qint64 previousBytes = 0;
    // A report with more bytes than the one before must show zero idle time; a repeated count may
    // show idle time, but never more than the elapsed time.
    for (const auto &report : reports) {
        QCOMPARE(report.totalBytes, std::optional<qint64>(size));
        if (report.downloadedBytes > previousBytes)
            QCOMPARE(report.idleSeconds, 0);
        else
            QVERIFY2(report.idleSeconds <= report.elapsedSeconds, qPrintable(QString::number(report.idleSeconds)));
        previousBytes = report.downloadedBytes;
    }
    // Once the install has ended, the download figures are cleared.
    QCOMPARE(e.downloadProgress(), std::nullopt);

    // A single request for the whole model, sent with the query download=true.
    QCOMPARE(m_hub->requestCount(), 1);
    QCOMPARE(m_hub->lastRequest().query, QStringLiteral("download=true"));
    // The file has the exact size, and no ".partial" file is left beside it.
    QCOMPARE(fileSize(e.modelFilePath()), size);
    QVERIFY(!QFileInfo::exists(e.modelFilePath() + QStringLiteral(".partial")));
    QVERIFY(isExecutableFile(e.serverExecutablePath()));
    QVERIFY(!hasUnpackLeftovers(e.variantFolder()));
    // The ready record is written with engine revision 1, and the reported disk use matches the
    // folder's actual size.
    QCOMPARE(e.readyEngineRevision(), std::optional<int>(1));
    QCOMPARE(e.diskUsageBytes(), folderSize(e.variantFolder()));

    // The exact install log, one line per step, empty lines dropped.
    const QStringList log = e.installLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(log, QStringList({QStringLiteral("Unpacking llama-b10437-bin-ubuntu-x64.tar.gz…"),
                               QStringLiteral("llama.cpp ready at ") + e.serverExecutablePath(),
                               QStringLiteral("Downloading ") + m_hub->url(modelPath() + "?download=true"),
                               QStringLiteral("Downloaded 2.72 GB")}));
    // The selected provider's engine warms up once installed.
    QTRY_VERIFY_WITH_TIMEOUT(e.isServerRunning() && e.port(), kStateWaitMs);
}

void OfflineInstallTest::reusePath()
{
    makeGroup(fakeArchive(QStringLiteral("good")));
    // The engine's files are placed before the install starts, so the install finds both the
    // runtime and the model. The exact log and the absence of any hub request confirm the reuse.
    placeEngineFiles(engine(), -1, QByteArray());
    installToEnd();
    QVERIFY(engine().status().isReady());
    QCOMPARE(engine().installLog(),
             QStringLiteral("Reusing llama.cpp b10437\nReusing LMT-60-4B.Q4_K_M.gguf\n"));
    QCOMPARE(m_hub->requestCount(), 0);
    QCOMPARE(engine().readyEngineRevision(), std::optional<int>(1));
    // Not the selected provider's engine: no warm-up.
    QTest::qWait(100);
    QVERIFY(!engine().isServerRunning());
    QVERIFY(!engine().isWarmingUp());
}

void OfflineInstallTest::reinstallFetchesAModelTheServerRefused_data()
{
    // Each row takes one of three ways to make the launch fail. The last column is the error text
    // the user should see, in that row's language.
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<bool>("damaged"); // the model's first bytes overwritten, its size kept
    QTest::addColumn<QByteArray>("openError"); // else the server cannot open the model for this reason
    QTest::addColumn<QByteArray>("dieMessage"); // else the server dies at start with this
    QTest::addColumn<QString>("launchError");
    // Only the damaged rows lead to a new download; the rows with a die message or an open error
    // keep the model as it is.
    QTest::newRow("damaged model")
        << AppLanguage::english << true << QByteArray() << QByteArray()
        << QStringLiteral("The model file of the Fast Offline engine is damaged. Open Settings → Translation → "
                          "AI Provider and click Reinstall to repair it.");
    QTest::newRow("damaged model, Russian")
        << AppLanguage::russian << true << QByteArray() << QByteArray()
        << QStringLiteral("Файл модели движка «Быстрый офлайн» повреждён. Откройте Настройки → Перевод → "
                          "ИИ-провайдер и нажмите «Переустановить», чтобы исправить его.");
    // A server that stops for another reason leaves a sound model, which is kept.
    QTest::newRow("sound model, no memory")
        << AppLanguage::english << false << QByteArray() << QByteArray("llama_context: failed to allocate compute buffers")
        << QStringLiteral("Fast Offline engine stopped: llama_context: failed to allocate compute buffers");
    // A model the server may not read is no damaged model: its cause is told, and a new copy
    // would not help.
    QTest::newRow("unreadable model")
        << AppLanguage::english << false << QByteArray("Permission denied") << QByteArray()
        << QStringLiteral("The Fast Offline engine could not open its model file: permission denied.");
    QTest::newRow("unreadable model, Russian")
        << AppLanguage::russian << false << QByteArray("Permission denied") << QByteArray()
        << QStringLiteral("Движку «Быстрый офлайн» не удалось открыть файл модели: нет прав на чтение.");
}

void OfflineInstallTest::reinstallFetchesAModelTheServerRefused()
{
    QFETCH(AppLanguage, language);
    QFETCH(bool, damaged);
    QFETCH(QByteArray, openError);
    QFETCH(QByteArray, dieMessage);
    QFETCH(QString, launchError);
#if defined(__SANITIZE_ADDRESS__)
    // Only the damaged row downloads the whole model again, so only that row is skipped under the
    // sanitizer.
    if (damaged)
        QSKIP("streams the whole 2.7 GB model: too slow under AddressSanitizer");
#endif
    // Shows all texts in the row's language for this case and restores the previous language
    // afterwards.
    const test::InterfaceLanguageGuard shownIn(language);
    const qint64 size = expectedModelBytes(kVariant);
    m_hub->route("GET", modelPath(),
                 FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); }));
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    placeEngineFiles(e);
    // Overwrites the magic with "XXXX" and leaves the size unchanged, so a status check based on
    // the files still reports the model as ready.
    if (damaged) {
        QFile model(e.modelFilePath());
        QVERIFY(model.open(QIODevice::ReadWrite));
        QCOMPARE(model.write("XXXX"), qint64(4));
    } else if (!openError.isEmpty()) {
        // Instead of damaging the model, sets the environment so the fake server fails to open it
        // with the given reason, or dies at start with dieMessage, as the data columns describe.
        m_env->set("FAKE_LLAMA_OPEN_ERROR", openError);
    } else {
        m_env->set("FAKE_LLAMA_DIE_AT_START", "1");
        m_env->set("FAKE_LLAMA_DIE_MESSAGE", dieMessage);
    }
    e.refreshStatus();
    QVERIFY(e.status().isReady()); // the status comes from the files: the right size

    // The launch fails, and says what repairs it.
    const TaskResult<LocalServerEndpoint> failed = runToEnd(e.ensureServerReady());
    const std::optional<OfflineEngineError> error = engineError(failed.error);
    QVERIFY(error);
    // All three kinds of refusal share the serverStopped code; only the text differs between them.
    QCOMPARE(error->code(), int(OfflineEngineError::serverStopped));
    QCOMPARE(error->errorDescription(), launchError);
    // A failed launch does not change the status; only a reinstall touches the files.
    QVERIFY(e.status().isReady());

    // Reinstall: a refused model is fetched again from the hub; a sound one is reused.
    m_env->set("FAKE_LLAMA_DIE_AT_START", {});
    m_env->set("FAKE_LLAMA_OPEN_ERROR", {});
    installToEnd();
    QVERIFY2(e.status().isReady(), qPrintable(e.installLog()));
    // The damaged model is downloaded once; a model refused for any other reason is reused, with
    // no request.
    QCOMPARE(m_hub->requestCount(), damaged ? 1 : 0);
    const QString log = e.installLog();
    if (damaged) {
        // The log says why the model is being downloaded again, and the download then runs to
        // completion.
        const QString again = QStringLiteral("The server could not load LMT-60-4B.Q4_K_M.gguf; downloading it again\n");
        QVERIFY2(log.contains(again), qPrintable(log));
        QVERIFY2(log.endsWith(QStringLiteral("Downloaded 2.72 GB\n")), qPrintable(log));
    } else {
        QCOMPARE(log, QStringLiteral("Reusing llama.cpp b10437\nReusing LMT-60-4B.Q4_K_M.gguf\n"));
    }
    QCOMPARE(fileSize(e.modelFilePath()), size);

    // The engine launches, and a further install reuses the model that loaded.
    QVERIFY(runToEnd(e.ensureServerReady()).value);
    installToEnd();
    QVERIFY(e.status().isReady());
    QCOMPARE(m_hub->requestCount(), damaged ? 1 : 0);
    QVERIFY2(e.installLog().contains(QStringLiteral("Reusing LMT-60-4B.Q4_K_M.gguf\n")), qPrintable(e.installLog()));
}

void OfflineInstallTest::aModelRepairedByHandIsTrustedAgain()
{
    // The server refuses a damaged model, and the user then puts a sound copy in its place
    // themselves: once it loads, a later Reinstall keeps it instead of downloading it again.
    const qint64 size = expectedModelBytes(kVariant);
    m_hub->route("GET", modelPath(),
                 FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); }));
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    placeEngineFiles(e);
    // Writes over the model's first bytes while keeping its size. Only the magic decides whether
    // the fake server loads the model.
    const auto overwriteStart = [&e](const QByteArray &bytes) {
        QFile model(e.modelFilePath());
        QVERIFY(model.open(QIODevice::ReadWrite));
        QCOMPARE(model.write(bytes), qint64(bytes.size()));
    };
    overwriteStart("XXXX");
    e.refreshStatus();
    // The launch fails on the damaged copy, and the engine records the refusal in the rejected
    // record.
    QVERIFY(!runToEnd(e.ensureServerReady()).value);
    QVERIFY(QFileInfo::exists(e.modelRejectedRecordPath()));

    // Restoring the magic stands in for a sound copy that the user put back by hand.
    overwriteStart("GGUF");
    QVERIFY(runToEnd(e.ensureServerReady()).value);
    // A successful load removes the rejected record, so the reinstall that follows reuses the
    // model.
    QVERIFY(!QFileInfo::exists(e.modelRejectedRecordPath()));
    installToEnd();
    QVERIFY2(e.status().isReady(), qPrintable(e.installLog()));
    QCOMPARE(m_hub->requestCount(), 0);
    QCOMPARE(e.installLog(), QStringLiteral("Reusing llama.cpp b10437\nReusing LMT-60-4B.Q4_K_M.gguf\n"));
}

void OfflineInstallTest::failures_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<int>("hubStatus");
    QTest::addColumn<QByteArray>("hubBody"); // served for the model
    QTest::addColumn<bool>("modelOneByteShort");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("runtimeInPlace");

    // Each row sets which archive to unpack, what the hub serves for the model, and the failure it
    // leads to: its error domain and code, the status text, and whether the unpacked runtime
    // should remain. Rows whose archive cannot be unpacked fail before any download, so their hub
    // settings are never used.
    QTest::newRow("404 page instead of the model")
        << "good" << 404 << QByteArray("<html>Not Found</html>") << false << "Network" << 404
        << QStringLiteral("The model download failed: the server answered with HTTP status 404.") << true;
    // "Entry not found" is 15 bytes, served with status 200 in place of the model. The size check
    // then rejects it, with code 11 and the text above.
    QTest::newRow("model one byte short is fetched again")
        << "good" << 200 << QByteArray("Entry not found") << true << "Qwen" << 11
        << QStringLiteral("The Fast Offline model download has the wrong size: expected 2.72 GB, received 15 bytes.")
        << true;
    // A tar failure is code 2. The status is the last line of tar's output, and the half-unpacked
    // runtime folder is removed.
    QTest::newRow("corrupt archive") << "corrupt" << 404 << QByteArray() << false << "Qwen" << 2
                                     << QStringLiteral("/usr/bin/tar: Error is not recoverable: exiting now") << false;
    QTest::newRow("archive with a ../ entry")
        << "dotdot" << 404 << QByteArray() << false << "Qwen" << 2
        << QStringLiteral("/usr/bin/tar: Exiting with failure status due to previous errors") << false;
    QTest::newRow("archive without the server")
        << "noserver" << 404 << QByteArray() << false << "Qwen" << 10 << QStringLiteral("Bundled llama.cpp could not be unpacked.") << false;
    QTest::newRow("no archive") << "missing" << 404 << QByteArray() << false << "Qwen" << 12
                                << QStringLiteral("Bundled llama.cpp was not found in the app.") << false;
}

void OfflineInstallTest::failures()
{
    QFETCH(QString, archive);
    QFETCH(int, hubStatus);
    QFETCH(QByteArray, hubBody);
    QFETCH(bool, modelOneByteShort);
    QFETCH(QString, domain);
    QFETCH(int, code);
    QFETCH(QString, status);
    QFETCH(bool, runtimeInPlace);
    m_hub->route("GET", modelPath(), FakeResponse::text(hubStatus, hubBody));
    // The "missing" row points the config at a path inside the fixture's folder where no archive
    // exists.
    makeGroup(archive == QLatin1String("missing") ? m_fixture->folder.filePath(QStringLiteral("none.tar.gz"))
                                                  : fakeArchive(archive));
    SmartOfflineEngineManager &e = engine();
    if (modelOneByteShort) {
        // A model one byte short is already in place, and the runtime is removed so it must be
        // unpacked from the archive again. The install then finds the short model and fetches it
        // anew.
        placeEngineFiles(e, expectedModelBytes(kVariant) - 1);
        QFile::remove(e.serverExecutablePath()); // the runtime comes from the archive
    }
    installToEnd();

    QCOMPARE(e.status().message(), status);
    QCOMPARE(e.status(), LocalEngineStatus::failed(status));
    const std::optional<OfflineEngineError> error = engineError(e.lastInstallError());
    QVERIFY(error);
    QCOMPARE(error->domain(), domain);
    QCOMPARE(error->code(), code);
    // The failure line ends the log. The description is trimmed because tar's output may end in a
    // newline, and exactly one newline follows.
    QVERIFY2(e.installLog().endsWith((QStringLiteral("FAILED: ") + error->errorDescription()).trimmed() +
                                     QLatin1Char('\n')),
             qPrintable(e.installLog()));
    // Whatever the failure, no progress, no partial file, no ready record and no unpack leftover
    // remain. The runtime stays only where the row says so.
    QCOMPARE(e.downloadProgress(), std::nullopt);
    QVERIFY(!QFileInfo::exists(e.modelFilePath() + QStringLiteral(".partial")));
    QVERIFY(!QFileInfo::exists(e.readyRecordPath()));
    QCOMPARE(isExecutableFile(e.serverExecutablePath()), runtimeInPlace);
    QVERIFY(!hasUnpackLeftovers(e.variantFolder()));
    if (modelOneByteShort) {
        QVERIFY2(!QFileInfo::exists(e.modelFilePath()), "the short model is deleted");
        // The log keeps the exact figures (it is never localised).
        QVERIFY(e.installLog().contains(
            QStringLiteral("\nlmt-60-4b-q4-k-m download size mismatch: expected 2716068544, got 15.\n")));
    }
    // Only the tar rows (code 2) get here. Besides the count, the runtime folder must be gone, and
    // no "escaped-by-archive.txt" from the ../ entry may exist anywhere under the data folder or
    // beside the variant folder.
    if (code == 2) {
        // tar's whole output is logged twice: as tar's output and after "FAILED: ".
        QCOMPARE(countOf(e.installLog(), status), 2);
        QVERIFY(!QFileInfo::exists(e.runtimeFolder()));
        QDirIterator anywhere(m_fixture->data(), {QStringLiteral("escaped-by-archive.txt")}, QDir::Files,
                              QDirIterator::Subdirectories);
        QVERIFY2(!anywhere.hasNext(), "an archive entry left its folder");
        QVERIFY(!QFileInfo::exists(QFileInfo(e.variantFolder()).path() + QStringLiteral("/escaped-by-archive.txt")));
    }
    // A second install after the failure starts afresh.
    QCOMPARE(m_hub->requestCount(), hubBody.isEmpty() ? 0 : 1);
}

void OfflineInstallTest::sizeMismatchText_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<int>("variant");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("text");
    const int fast = int(OfflineEngineVariant::lmt60_4b);
    // 1,520 bytes is under a megabyte, so it is shown as an exact byte count with a separator.
    QTest::newRow("error page") << AppLanguage::english << fast << qint64(1520)
                                << "The Fast Offline model download has the wrong size: expected 2.72 GB, received "
                                   "1,520 bytes.";
    // 17,438,336 bytes is shown rounded to 17.4 MB, next to the expected size rounded to 2.72 GB.
    QTest::newRow("cut short") << AppLanguage::english << fast << qint64(17438336)
                               << "The Fast Offline model download has the wrong size: expected 2.72 GB, received "
                                  "17.4 MB.";
    // Rounded, both figures would read 2.72 GB, so when they are this close both are shown in
    // exact bytes.
    QTest::newRow("one byte short: the exact counts")
        << AppLanguage::english << fast << qint64(2716068543)
        << "The Fast Offline model download has the wrong size: expected 2,716,068,544 bytes, received "
           "2,716,068,543 bytes.";
    // The expected size comes from the variant, while 5,000,000,000 bytes reads as 5.00 GB.
    QTest::newRow("another engine") << AppLanguage::english << int(OfflineEngineVariant::hyMT2_7b)
                                    << qint64(5'000'000'000)
                                    << "The Smart Offline model download has the wrong size: expected 4.62 GB, "
                                       "received 5.00 GB.";
    // Uses the Russian engine name, decimal commas and unit names.
    QTest::newRow("in Russian") << AppLanguage::russian << fast << qint64(17438336)
                                << QStringLiteral("Загруженная модель движка «Быстрый офлайн» имеет неверный размер: ожидалось "
                                                  "2,72 ГБ, получено 17,4 МБ.");
    // 5,582,838,500 bytes is 4 bytes past 5,582,838,496, so both are shown exactly, with German
    // digit grouping.
    QTest::newRow("in German, a few bytes apart")
        << AppLanguage::german << int(OfflineEngineVariant::euroLLM_9b) << qint64(5582838500)
        << QStringLiteral("Der Download des Modells der Engine „Ausgewogen offline“ hat die falsche Größe: erwartet "
                          "5.582.838.496 Byte, erhalten 5.582.838.500 Byte.");
}

void OfflineInstallTest::sizeMismatchText()
{
    // The engine's name as the user knows it and sizes as the interface shows them, not the
    // internal model id and raw byte counts.
    QFETCH(AppLanguage, language);
    QFETCH(int, variant);
    QFETCH(qint64, received);
    QFETCH(QString, text);
    const test::InterfaceLanguageGuard shownIn(language);
    // Calls the text function directly, with no engine or install, for any variant.
    QCOMPARE(modelSizeMismatchText(OfflineEngineVariant(variant), received), text);
}

void OfflineInstallTest::cancelDuringDownload()
{
    const qint64 size = expectedModelBytes(kVariant);
    FakeResponse stalling = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    // The hub sends 8 << 20 = 8 MiB and then holds the connection open, so the download is still
    // running when it is cancelled.
    stalling.stallAfterBytes = 8 << 20;
    m_hub->route("GET", modelPath(), stalling);
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    QSignalSpy finished(&e, &SmartOfflineEngineManager::installFinished);
    e.startOfflineInstall();
    // Waits until some bytes have arrived, so the cancel hits a download that is actually running.
    QTRY_VERIFY_WITH_TIMEOUT(e.downloadProgress() && e.downloadProgress()->downloadedBytes > 0, kStateWaitMs);
    QVERIFY(QFileInfo::exists(e.variantFolder()));
    e.cancelInstall();
    // The status is notInstalled as soon as cancelInstall returns, before installFinished is
    // emitted.
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QVERIFY(finished.count() == 1 || finished.wait(kStateWaitMs));
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    // The cancel deletes the whole variant folder, logs exactly one cancel line and records no
    // error.
    QVERIFY(!QFileInfo::exists(e.variantFolder()));
    QCOMPARE(e.diskUsageBytes(), qint64(0));
    QCOMPARE(e.downloadProgress(), std::nullopt);
    QVERIFY(e.installLog().endsWith(QStringLiteral("\nInstall cancelled.\n")));
    QCOMPARE(countOf(e.installLog(), QStringLiteral("Install cancelled.")), 1);
    QCOMPARE(e.lastInstallError(), nullptr);
}

void OfflineInstallTest::deleteDuringDownloadLogsOneCancelLine()
{
    const qint64 size = expectedModelBytes(kVariant);
    FakeResponse stalling = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    stalling.stallAfterBytes = 8 << 20;
    m_hub->route("GET", modelPath(), stalling);
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    QSignalSpy finished(&e, &SmartOfflineEngineManager::installFinished);
    e.startOfflineInstall();
    // Waits until the download has started before deleting the engine.
    QTRY_VERIFY_WITH_TIMEOUT(e.downloadProgress().has_value(), kStateWaitMs);
    e.uninstall();
    QVERIFY(finished.count() == 1 || finished.wait(kStateWaitMs));
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QVERIFY(!QFileInfo::exists(e.variantFolder()));
    // The delete during a download and the install's own unwinding together leave exactly one
    // cancel line in the log.
    QCOMPARE(countOf(e.installLog(), QStringLiteral("Install cancelled.")), 1);
}

void OfflineInstallTest::figuresMoveWhileNoDataArrives()
{
    // The hub sends the first megabyte, then nothing, keeping the connection open. The figures'
    // clock is the test's: the data arrives at 0 ms, then the test moves time on.
    const qint64 size = expectedModelBytes(kVariant);
    constexpr qint64 sent = 1 << 20;
    FakeResponse stalling = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    stalling.stallAfterBytes = sent;
    m_hub->route("GET", modelPath(), stalling);
    // The engine's figures read this variable through config.clock, so the test decides how much
    // time has passed.
    std::chrono::milliseconds clock{0};
    OfflineEngineConfig config = m_fixture->config();
    config.modelHubBase = m_hub->baseUrl();
    // The stall limit is far above the 37 s the clock is moved to, so the download keeps waiting.
    // A 50 ms refresh renews the figures while no data arrives.
    config.timings.downloadStallTimeout = std::chrono::milliseconds(60'000);
    config.timings.downloadFiguresRefresh = std::chrono::milliseconds(50);
    config.clock = [&clock] { return clock; };
    m_group = std::make_unique<OfflineEngineGroup>(config);
    SmartOfflineEngineManager &e = engine();
    e.startOfflineInstall();
    const auto figures = [&e] { return e.downloadProgress().value_or(LocalEngineDownloadProgress()); };
    QTRY_COMPARE_WITH_TIMEOUT(figures().downloadedBytes, sent, kStateWaitMs);
    // At clock 0 the rate equals the bytes received, as if over one second: 1,048,576 / 1.
    QCOMPARE(figures().bytesPerSecond, sent);
    QVERIFY(figures().etaSeconds);

    // Two seconds without data: the elapsed time counts on.
    clock = std::chrono::milliseconds(2100);
    QTRY_COMPARE(figures().elapsedSeconds, 2);
    // Stalled: no remaining time in seconds, and a speed that falls below the mean.
    clock = std::chrono::milliseconds(6000);
    QTRY_COMPARE(figures().elapsedSeconds, 6);
    QCOMPARE(figures().etaSeconds, std::nullopt);
    // The mean over 6 s would be 1,048,576 / 6 ≈ 174,762 per second. The speed shown must be
    // positive but lower than that.
    QVERIFY2(figures().bytesPerSecond > 0 && figures().bytesPerSecond < sent / 6,
             qPrintable(QString::number(figures().bytesPerSecond)));
    QCOMPARE(figures().idleSeconds, 6);
    // Long stalled: no speed, the idle time shown, the download still waiting.
    clock = std::chrono::milliseconds(37'000);
    QTRY_COMPARE(figures().elapsedSeconds, 37);
    QCOMPARE(figures().bytesPerSecond, qint64(0));
    QCOMPARE(figures().etaSeconds, std::nullopt);
    QCOMPARE(figures().idleSeconds, 37);
    QCOMPARE(figures().downloadedBytes, sent);
    QCOMPARE(figures().remainingBytes, std::optional<qint64>(size - sent));
    QVERIFY(e.status().isInstalling());
    QCOMPARE(e.status().message(), QStringLiteral("Downloading LMT-60 model…"));

    e.cancelInstall();
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QCOMPARE(e.downloadProgress(), std::nullopt);
    // Nothing refreshes the figures of a download that ended: its refresh goes with it.
    clock = std::chrono::milliseconds(40'000);
    // Waits until the download object is gone, then runs pending events so that any refresh still
    // queued would fire.
    QTRY_VERIFY(e.findChildren<QwenModelDownload *>().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(e.downloadProgress(), std::nullopt);
}

void OfflineInstallTest::bytesBeforeAStallAreAllReported()
{
    // A hub that sends a first part, a second one right after it (within the report interval),
    // then nothing. The second part is reported too, though no further data comes after it.
    constexpr int part = 1000;
    // A plain TCP server, so that the timing of each part is exact.
    QTcpServer hub;
    QVERIFY(hub.listen(QHostAddress::LocalHost));
    connect(&hub, &QTcpServer::newConnection, this, [&hub] {
        QTcpSocket *socket = hub.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // Waits until the request headers are complete (a blank line) before answering.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            // Announces 1,000,000 bytes, sends the first 1,000, and the second 1,000 follow 10 ms
            // later. After that nothing more is sent and the connection stays open.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + QByteArray(part, 'a'));
            socket->flush();
            QTimer::singleShot(10, socket, [socket] { socket->write(QByteArray(part, 'b')); });
        });
    });
    const QString destination = m_fixture->folder.filePath(QStringLiteral("model.partial"));
    // A 1,000,000-byte model with both durations at 60 s, longer than the test runs, so no time
    // limit ends the download before the cancel.
    QwenModelDownload download(destination, 1000000, std::chrono::seconds(60), std::chrono::seconds(60));
    QList<qint64> reported;
    connect(&download, &QwenModelDownload::progress, this, [&reported](qint64 written) { reported << written; });
    bool ended = false;
    // The exception that ends the download after cancel() is swallowed; `ended` only records that
    // start() has returned.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await download.start(QUrl(QStringLiteral("http://127.0.0.1:%1/model").arg(hub.serverPort())));
        } catch (...) {
        }
        ended = true;
    };
    // Keeps the task object alive while the test waits.
    auto running = run();
    // The last report must reach 2,000 bytes, showing that the second part was reported although
    // no data came after it.
    QTRY_VERIFY_WITH_TIMEOUT(!reported.isEmpty() && reported.last() == 2 * part, kStateWaitMs);
    // The download is still open, since only 2,000 of the 1,000,000 announced bytes have arrived.
    QVERIFY(!ended);
    download.cancel();
    QTRY_VERIFY(ended);
}

void OfflineInstallTest::downloadStopsPastTheModelSize_data()
{
    // The model's known size here: small, so that a hub can overrun it quickly.
    constexpr qint64 limit = 3 << 20;
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<bool>("announced"); // a Content-Length of `sent`, else until the connection closes
    QTest::addColumn<bool>("refused");
    QTest::newRow("exactly the size, announced") << limit << true << false;
    QTest::newRow("exactly the size, no length") << limit << false << false;
    QTest::newRow("one byte past, no length") << limit + 1 << false << true;
    QTest::newRow("far past, no length") << limit + (64 << 20) << false << true;
    QTest::newRow("one byte past, announced") << limit + 1 << true << true;
    // 1 << 40 bytes is announced, far more than the limit, and only the header is needed to refuse
    // it.
    QTest::newRow("far past, announced") << (qint64(1) << 40) << true << true;
}

void OfflineInstallTest::downloadStopsPastTheModelSize()
{
    constexpr qint64 limit = 3 << 20;
    QFETCH(qint64, sent);
    QFETCH(bool, announced);
    QFETCH(bool, refused);
    FakeResponse model = FakeResponse::generated(sent, [sent](qint64 offset) { return zeros(offset, sent); });
    // A streamSize of -1 sends no length, so the body runs until the connection closes.
    if (!announced)
        model.streamSize = -1;
    else if (refused)
        model.stallAfterBytes = 0; // the announced length alone must tell
    m_hub->route("GET", QStringLiteral("/model.gguf"), model);
    const QString destination = m_fixture->folder.filePath(QStringLiteral("model.partial"));
    // The limit serves as the model's expected size. The short stall ends rows in which the hub
    // stops sending.
    QwenModelDownload download(destination, limit, kShortStall, std::chrono::minutes(10));
    QList<qint64> reported;
    connect(&download, &QwenModelDownload::progress, this, [&reported](qint64 written) { reported << written; });
    bool ended = false;
    std::exception_ptr failure;
    auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await download.start(QUrl(m_hub->url(QStringLiteral("/model.gguf"))));
        } catch (...) {
            failure = std::current_exception();
        }
        ended = true;
    };
    auto running = run();
    QTRY_VERIFY_WITH_TIMEOUT(ended, kStateWaitMs);

    // Reports may be missing only for a refused row, such as one refused on its header before any
    // byte arrives.
    QVERIFY(!reported.isEmpty() || refused);
    // Whatever the hub sends, no report and no file on disk ever goes past the limit.
    for (qint64 written : reported)
        QVERIFY2(written <= limit, qPrintable(QString::number(written)));
    QVERIFY(QFileInfo(destination).size() <= limit);
    // An accepted row finishes without error and with exactly the limit on disk.
    if (!refused) {
        QVERIFY(!failure);
        QCOMPARE(QFileInfo(destination).size(), limit);
        return;
    }
    const std::optional<OfflineEngineError> error = engineError(failure);
    QVERIFY(error);
    QCOMPARE(error->domain(), QStringLiteral("Network"));
    // A refused overrun fails with UnknownContentError in the Network domain and tells the user to
    // install again.
    QCOMPARE(error->code(), int(QNetworkReply::UnknownContentError));
    QCOMPARE(error->errorDescription(), QStringLiteral("The model download was stopped: the server sent more data "
                                                       "than the model holds. Install again to try once more."));
}

void OfflineInstallTest::modelPastItsSizeFailsTheInstall_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("English") << AppLanguage::english
                             << QStringLiteral("The model download was stopped: the server sent more data than the "
                                               "model holds. Install again to try once more.");
    QTest::newRow("Russian") << AppLanguage::russian
                             << QStringLiteral("Загрузка модели прервана: сервер прислал больше данных, чем содержит "
                                               "модель. Установите движок ещё раз, чтобы повторить попытку.");
}

void OfflineInstallTest::modelPastItsSizeFailsTheInstall()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, status);
    const test::InterfaceLanguageGuard shownIn(language);
    // One byte more than the model holds, and announced as the length.
    const qint64 size = expectedModelBytes(kVariant) + 1;
    FakeResponse tooLarge = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    tooLarge.stallAfterBytes = 0; // its length says it all
    m_hub->route("GET", modelPath(), tooLarge);
    // The short stall limit ends the install quickly if no refusal comes.
    makeGroup(fakeArchive(QStringLiteral("good")), AIProvider::velarix, kShortStall);
    SmartOfflineEngineManager &e = engine();
    installToEnd();

    QCOMPARE(e.status(), LocalEngineStatus::failed(status));
    QVERIFY2(e.installLog().endsWith(QStringLiteral("FAILED: ") + status + QLatin1Char('\n')),
             qPrintable(e.installLog()));
    QVERIFY(!QFileInfo::exists(e.modelFilePath() + QStringLiteral(".partial")));
    QVERIFY(!QFileInfo::exists(e.readyRecordPath()));
    // The runtime unpacked before the download is kept, while the partial model and the ready
    // record are not.
    QVERIFY(isExecutableFile(e.serverExecutablePath()));
    QCOMPARE(e.downloadProgress(), std::nullopt);
}

void OfflineInstallTest::stalledDownloadFailsAndKeepsTheRuntime_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("status");
    const qint64 size = expectedModelBytes(kVariant);
    FakeResponse partOfTheModel = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    // The hub sends 1 MiB of the model and then nothing.
    partOfTheModel.stallAfterBytes = 1 << 20;
    // Never silent for the stall time-out: only the bound on the whole download ends it.
    FakeResponse trickle = FakeResponse::generated(size, [size](qint64 offset) { return zeros(offset, size); });
    // A chunk goes out every 20 ms, more often than the stall limit allows for silence.
    trickle.trickleInterval = std::chrono::milliseconds(20);
    const QString english = QStringLiteral("The model download stalled: no data arrived for too long. Check your "
                                           "network connection and install again.");
    QTest::newRow("silent after part of the model") << partOfTheModel << AppLanguage::english << english;
    QTest::newRow("silent before answering") << FakeResponse::stall() << AppLanguage::english << english;
    QTest::newRow("a byte now and then") << trickle << AppLanguage::english << english;
    QTest::newRow("in the interface language")
        << partOfTheModel << AppLanguage::russian
        << QStringLiteral("Загрузка модели остановилась: данные слишком долго не поступали. Проверьте "
                          "подключение к сети и установите движок ещё раз.");
}

void OfflineInstallTest::stalledDownloadFailsAndKeepsTheRuntime()
{
    // A dropped network or a suspended laptop: the server stays connected but sends nothing.
    QFETCH(FakeResponse, response);
    QFETCH(AppLanguage, language);
    QFETCH(QString, status);
    const test::InterfaceLanguageGuard shownIn(language);
    m_hub->route("GET", modelPath(), response);
    // A 400 ms stall limit and a 1,600 ms bound on the whole download. The trickle row ends only
    // through the bound, and every row through a stall or through the bound.
    makeGroup(fakeArchive(QStringLiteral("good")), AIProvider::velarix, kShortStall, kShortStall * 4);
    SmartOfflineEngineManager &e = engine();
    installToEnd();

    // A failure with its cause, not a cancellation: the folder and the unpacked runtime stay.
    QCOMPARE(e.status(), LocalEngineStatus::failed(status));
    const std::optional<OfflineEngineError> error = engineError(e.lastInstallError());
    QVERIFY(error);
    QCOMPARE(error->domain(), QStringLiteral("Network"));
    // The stall and the bound both fail with TimeoutError, so the rows differ only in their text.
    QCOMPARE(error->code(), int(QNetworkReply::TimeoutError));
    QVERIFY2(e.installLog().endsWith(QStringLiteral("FAILED: ") + status + QLatin1Char('\n')),
             qPrintable(e.installLog()));
    QCOMPARE(countOf(e.installLog(), QStringLiteral("Install cancelled.")), 0);
    QVERIFY(isExecutableFile(e.serverExecutablePath()));
    QVERIFY(!QFileInfo::exists(e.modelFilePath() + QStringLiteral(".partial")));
    QVERIFY(!QFileInfo::exists(e.readyRecordPath()));
    QCOMPARE(e.downloadProgress(), std::nullopt);

    // The next install reuses the runtime and downloads the model again.
    m_hub->route("GET", modelPath(), FakeResponse::text(200, "short"));
    installToEnd();
    QVERIFY2(e.installLog().startsWith(QStringLiteral("Reusing llama.cpp b10437\n")), qPrintable(e.installLog()));
    // One request from each of the two installs.
    QCOMPARE(m_hub->requestCount("GET", modelPath()), 2);
}

void OfflineInstallTest::progress_data()
{
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<std::optional<int>>("eta");
    QTest::addColumn<double>("fraction");
    const qint64 model = expectedModelBytes(kVariant);
    // The fraction is 0.1 + 0.85 × written / total, capped at 0.95. The "half" row gives 0.1 +
    // 0.425 = 0.525 and an estimate of 500 / 100 = 5 s. At rate 0 there is no estimate.
    QTest::newRow("start") << qint64(0) << qint64(1000) << qint64(0) << qint64(1000) << qint64(1000)
                           << std::optional<int>() << 0.1;
    QTest::newRow("half") << qint64(500) << qint64(1000) << qint64(100) << qint64(1000) << qint64(500)
                          << std::optional<int>(5) << 0.1 + 0.85 * 0.5;
    // Past the total, the remaining bytes and the estimate are 0 and the fraction stops at 0.95.
    QTest::newRow("more than the total") << qint64(3000) << qint64(1000) << qint64(3000) << qint64(1000)
                                         << qint64(0) << std::optional<int>(0) << 0.95;
    QTest::newRow("at the total") << qint64(1000) << qint64(1000) << qint64(7) << qint64(1000) << qint64(0)
                                  << std::optional<int>(0) << 0.95;
    // When no total is announced (-1) or the total is 0, the model's known size is used: the
    // remaining bytes are model − 1000 and the estimate is (model − 1000) / 3.
    QTest::newRow("no total announced") << qint64(1000) << qint64(-1) << qint64(3) << model << model - 1000
                                        << std::optional<int>(int((model - 1000) / 3)) << 0.1 + 0.85 * 1000.0 / model;
    QTest::newRow("total 0") << qint64(10) << qint64(0) << qint64(10) << model << model - 10
                             << std::optional<int>(int((model - 10) / 10)) << 0.1 + 0.85 * 10.0 / model;
}

void OfflineInstallTest::progress()
{
    QFETCH(qint64, written);
    QFETCH(qint64, expected);
    QFETCH(qint64, rate);
    QFETCH(qint64, total);
    QFETCH(qint64, remaining);
    QFETCH(std::optional<int>, eta);
    QFETCH(double, fraction);
    makeGroup(fakeArchive(QStringLiteral("good")));
    // The last argument is the elapsed seconds, 3, which the figures carry unchanged with no idle
    // time. Publishing alone puts the engine into the installing state.
    engine().publishDownloadProgress(written, expected, rate, 3);
    const LocalEngineDownloadProgress p = *engine().downloadProgress();
    QCOMPARE(p.downloadedBytes, written);
    QCOMPARE(p.totalBytes, std::optional<qint64>(total));
    QCOMPARE(p.bytesPerSecond, rate);
    QCOMPARE(p.remainingBytes, std::optional<qint64>(remaining));
    QCOMPARE(p.etaSeconds, eta);
    QCOMPARE(p.elapsedSeconds, 3);
    QCOMPARE(p.idleSeconds, 0);
    QVERIFY(engine().status().isInstalling());
    QCOMPARE(engine().status().message(), QStringLiteral("Downloading LMT-60 model…"));
    // The fraction is a computed double, so it is compared fuzzily.
    QVERIFY(qFuzzyCompare(engine().status().fraction(), fraction));
}

void OfflineInstallTest::progressCountsAgainstTheModelSize_data()
{
    QTest::addColumn<int>("hubStatus");
    QTest::addColumn<bool>("bodyIsProgress");
    // The hub's answer for a missing file: 15 bytes, announced as the whole length.
    QTest::newRow("error page") << 404 << false;
    QTest::newRow("short answer") << 200 << true;
}

void OfflineInstallTest::progressCountsAgainstTheModelSize()
{
    QFETCH(int, hubStatus);
    QFETCH(bool, bodyIsProgress);
    const QByteArray body("Entry not found");
    m_hub->route("GET", modelPath(), FakeResponse::text(hubStatus, body));
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    QList<LocalEngineDownloadProgress> reports;
    QList<double> fractions;
    connect(&e, &SmartOfflineEngineManager::downloadProgressChanged, this, [&] {
        if (e.downloadProgress())
            reports << *e.downloadProgress();
    });
    connect(&e, &SmartOfflineEngineManager::statusChanged, this, [&] {
        if (e.status().isInstalling())
            fractions << e.status().fraction();
    });
    installToEnd();
    QCOMPARE(e.status().kind(), LocalEngineStatus::Kind::failed);

    const qint64 model = expectedModelBytes(kVariant);
    // An error page's bytes are never counted (figures refreshed before any byte came may
    // have gone out on a slow machine, with nothing downloaded).
    const qint64 counted = bodyIsProgress ? body.size() : 0;
    QVERIFY(!bodyIsProgress || !reports.isEmpty());
    if (!reports.isEmpty())
        QCOMPARE(reports.last().downloadedBytes, counted);
    for (const LocalEngineDownloadProgress &report : reports) {
        // The total is always the model's known size, never the 15 bytes announced, so the
        // remaining bytes are that size minus the bytes downloaded.
        QCOMPARE(report.totalBytes, std::optional<qint64>(model));
        QVERIFY(report.downloadedBytes == 0 || report.downloadedBytes == counted);
        QCOMPARE(report.remainingBytes, std::optional<qint64>(model - report.downloadedBytes));
    }
    // Never "15 of 15 bytes, 95 %": the bar stays where the download began.
    for (double fraction : fractions)
        QVERIFY2(fraction <= 0.1 + 0.85 * double(body.size()) / double(model), qPrintable(QString::number(fraction)));
}

void OfflineInstallTest::noDataFolderTouchesNothing()
{
    // The working folder holds a folder of the engine's name, as if the data folder were it.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // Restores the working folder even when a check returns early from the case.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir(work.path()).mkpath(folderName(kVariant) + QStringLiteral("/model")));
    // The folder's listing before the test, to compare with afterwards.
    const QStringList before = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    OfflineEngineConfig config = m_fixture->config();
    // With no data folder set and a lookup that returns empty, there is no data folder, so the
    // engine's paths come out empty.
    config.dataDirectory.clear();
    config.dataDirectoryLookup = [] { return QString(); };
    config.modelHubBase = m_hub->baseUrl();
    m_group = std::make_unique<OfflineEngineGroup>(config);
    SmartOfflineEngineManager &e = engine();
    QCOMPARE(e.variantFolder(), QString());
    QCOMPARE(e.modelFilePath(), QString());
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());

    installToEnd();
    // The install fails with the data folder error's own text.
    const QString dataFolderError = AppSupportDirectoryError(QString()).description();
    QCOMPARE(e.status(), LocalEngineStatus::failed(dataFolderError));
    const TaskResult<LocalServerEndpoint> launch = runToEnd(e.ensureServerReady());
    QVERIFY(launch.error);
    // The launch also fails, with the data folder error itself and not an engine error.
    QVERIFY_THROWS_EXCEPTION(AppSupportDirectoryError, std::rethrow_exception(launch.error));
    // Uninstalling and removing legacy folders must also leave the working folder alone, as the
    // listing and the kept folder below confirm. The hub must not have been called.
    e.uninstall();
    m_group->removeLegacyModelFolders();

    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QFileInfo::exists(work.filePath(folderName(kVariant) + QStringLiteral("/model"))));
    QCOMPARE(m_hub->requestCount(), 0);
}

void OfflineInstallTest::fileSystemFailureInTheInterfaceLanguage()
{
    const test::InterfaceLanguageGuard shownIn(AppLanguage::russian);
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    // A file stands where the engine's folder goes: the folder cannot be created.
    QFile blocker(e.variantFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    installToEnd();
    // The system's reason is part of the text, so a full disk reads apart from missing rights.
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::not_a_directory).message());
    // The Russian text "could not create folder %1: %2", filled with the path and the reason.
    const QString expected = QStringLiteral("Не удалось создать папку %1: %2").arg(e.variantFolder(), reason);
    QCOMPARE(e.status(), LocalEngineStatus::failed(expected));
    QVERIFY2(e.installLog().endsWith(QStringLiteral("FAILED: ") + expected + QLatin1Char('\n')),
             qPrintable(e.installLog()));
    const std::optional<OfflineEngineError> error = engineError(e.lastInstallError());
    QVERIFY(error);
    QCOMPARE(error->domain(), QStringLiteral("FileSystem"));
    // The install stops before any download.
    QCOMPARE(m_hub->requestCount(), 0);
}

void OfflineInstallTest::entriesIgnoredInTheWrongState()
{
    makeGroup(fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    // Cancel outside an install changes nothing.
    placeEngineFiles(e);
    e.refreshStatus();
    // No install is running, so the cancel must leave the ready status, the folder and the empty
    // log as they are.
    e.cancelInstall();
    QVERIFY(e.status().isReady());
    QVERIFY(QFileInfo::exists(e.variantFolder()));
    QCOMPARE(e.installLog(), QString());
    // An install while installing does nothing.
    e.publishDownloadProgress(1, 10, 1, 1);
    const LocalEngineStatus installing = e.status();
    QSignalSpy finished(&e, &SmartOfflineEngineManager::installFinished);
    // A start while installing is ignored. After 50 ms there is still no status change, no finish
    // and no log line.
    e.startOfflineInstall();
    QTest::qWait(50);
    QCOMPARE(e.status(), installing);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(e.installLog(), QString());
}

void OfflineInstallTest::uninstall_data()
{
    QTest::addColumn<bool>("failedFirst");
    QTest::newRow("ready") << false;
    QTest::newRow("failed") << true;
}

void OfflineInstallTest::uninstall()
{
    QFETCH(bool, failedFirst);
    // The failed row installs from the corrupt archive, leaving a failed status and a log. The
    // ready row places the files directly.
    makeGroup(failedFirst ? fakeArchive(QStringLiteral("corrupt")) : fakeArchive(QStringLiteral("good")));
    SmartOfflineEngineManager &e = engine();
    if (failedFirst) {
        installToEnd();
        QCOMPARE(e.status().kind(), LocalEngineStatus::Kind::failed);
    } else {
        placeEngineFiles(e);
        e.refreshStatus();
        QVERIFY(e.status().isReady());
    }
    const QString logBefore = e.installLog();
    e.uninstall();
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QVERIFY(!QFileInfo::exists(e.variantFolder()));
    QCOMPARE(e.diskUsageBytes(), qint64(0));
    // Uninstalling keeps the install log as it was, and adds nothing to it.
    QCOMPARE(e.installLog(), logBefore);
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(OfflineInstallTest)
#include "tst_offline_install.moc"
