// The offline engine block: the texts and figures it shows for each engine state, its
// buttons, and starting an install again right after a cancel (the install handle stays with
// the newest install).
#include "../../Offline/OfflineTestKit.h"

#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/OfflineEngineVariant.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Views/Settings/OfflineEngineBlock.h"
#include "Views/Settings/OfflineEngineFigures.h"
#include "support/FakeHttpServer.h"
#include "support/StateWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace velarix;
using namespace velarix::test;

namespace {

// Every engine lookup and the stalling hub route use this one variant; blockPerStatus expects its
// size to show as 2.72 GB, the same text as the "fast engine" row of fileSize.
constexpr OfflineEngineVariant kVariant = OfflineEngineVariant::lmt60_4b;

// isVisibleTo checks visibility relative to the block, so a button hidden inside the block is left
// out even while the block itself is shown.
QStringList visibleButtons(QWidget *block)
{
    QStringList titles;
    for (QPushButton *b : block->findChildren<QPushButton *>()) {
        if (b->isVisibleTo(block))
            titles << b->text();
    }
    return titles;
}

// Joining with '|' lets a test look for "|" + text, which only matches when that text is the start
// of a label that follows another visible label.
QString visibleText(QWidget *block)
{
    QStringList texts;
    for (QLabel *l : block->findChildren<QLabel *>()) {
        if (l->isVisibleTo(block) && !l->text().isEmpty())
            texts << l->text();
    }
    return texts.join(QLatin1Char('|'));
}

LocalEngineDownloadProgress progressOf(qint64 done, std::optional<qint64> total, qint64 speed,
                                       std::optional<int> eta, int elapsed)
{
    // Builds a progress record the way the engine would report it, so the pure formatting
    // functions can be fed exact figures.
    LocalEngineDownloadProgress p;
    p.downloadedBytes = done;
    p.totalBytes = total;
    p.bytesPerSecond = speed;
    // The remaining bytes are only set when the total is known, and they are clamped at zero: 10
    // bytes done of a 0-byte total gives 0, not -10.
    if (total)
        p.remainingBytes = std::max<qint64>(*total - done, 0);
    p.etaSeconds = eta;
    p.elapsedSeconds = elapsed;
    return p;
}

} // namespace

class OfflineEngineBlockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void duration_data();
    void duration();
    void detailsInTheInterfaceLanguage_data();
    void detailsInTheInterfaceLanguage();
    void fileSize_data();
    void fileSize();
    void barValue_data();
    void barValue();
    void details_data();
    void details();
    void blockPerStatus();
    void cancelThenInstall_data();
    void cancelThenInstall();
    void secondStartWhileInstallingIsIgnored();

private:
    SmartOfflineEngineManager &engine() { return m_group->engine(kVariant); }
    // A hub whose model download stops after a few megabytes and never ends.
    void stallingHub();

    std::unique_ptr<OfflineFixture> m_fixture;
    std::unique_ptr<FakeHttpServer> m_hub;
    std::unique_ptr<OfflineEngineGroup> m_group;
};

// The config is copied from the fixture and pointed at the fake hub, so any download the group
// starts goes to the local server and never to a real one.
void OfflineEngineBlockTest::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_hub = std::make_unique<FakeHttpServer>();
    // Aborts init early if the server could not bind, because baseUrl below would be meaningless.
    QVERIFY(m_hub->isListening());
    OfflineEngineConfig config = m_fixture->config();
    config.modelHubBase = m_hub->baseUrl();
    m_group = std::make_unique<OfflineEngineGroup>(config);
}

void OfflineEngineBlockTest::cleanup()
{
    // duration and detailsInTheInterfaceLanguage change the process-wide interface language; it is
    // reset here so the next test sees English texts again.
    setCurrentInterfaceLanguage(AppLanguage::english);
    // Destroyed in reverse order of creation, so the group goes before the hub and fixture it was
    // configured from.
    m_group.reset();
    m_hub.reset();
    m_fixture.reset();
}

void OfflineEngineBlockTest::stallingHub()
{
    // The response claims the full model size, but it is served in zero-filled chunks of at most 1
    // MiB. The int cast is in range because each chunk is capped at 1 << 20.
    const qint64 size = expectedModelBytes(kVariant);
    FakeResponse stalling = FakeResponse::generated(
        size, [size](qint64 offset) { return QByteArray(int(std::min<qint64>(1 << 20, size - offset)), '\0'); });
    // Serving stops after 4 MiB, so an install always reaches a nonzero downloaded count but never
    // finishes. This lets the tests cancel mid-download at a predictable point.
    stalling.stallAfterBytes = 4 << 20;
    m_hub->route("GET",
                 QStringLiteral("/") + repositoryID(kVariant) + QStringLiteral("/resolve/main/") + modelFileName(kVariant),
                 stalling);
}

void OfflineEngineBlockTest::duration_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, AppLanguage language, qint64 seconds, const char *text) {
        QTest::newRow(name) << language << seconds << QString::fromUtf8(text);
    };
    // A negative count is clamped to 0s.
    row("en negative", AppLanguage::english, -5, "0s");
    row("en 59", AppLanguage::english, 59, "59s");
    // From 60 seconds on, minutes and seconds are shown, with a zero seconds part kept ("1m 0s").
    row("en 60", AppLanguage::english, 60, "1m 0s");
    row("en 61", AppLanguage::english, 61, "1m 1s");
    row("en 3599", AppLanguage::english, 3599, "59m 59s");
    // At an hour or more the seconds are dropped: 3725 s is 1 h 2 min 5 s, shown as "1h 2m".
    row("en 3725", AppLanguage::english, 3725, "1h 2m");
    row("en 7322", AppLanguage::english, 7322, "2h 2m");
    // The unit words in each interface language, with the one-hour form where the hour word
    // follows the count.
    row("ru 45", AppLanguage::russian, 45, "45 с");
    row("ru 183", AppLanguage::russian, 183, "3 мин 3 с");
    row("ru 3725", AppLanguage::russian, 3725, "1 ч 2 мин");
    row("ru 7322", AppLanguage::russian, 7322, "2 ч 2 мин");
    row("de 45", AppLanguage::german, 45, "45 Sek.");
    row("de 183", AppLanguage::german, 183, "3 Min. 3 Sek.");
    row("de 7322", AppLanguage::german, 7322, "2 Std. 2 Min.");
    row("zh-Hans 45", AppLanguage::chineseSimplified, 45, "45秒");
    row("zh-Hans 183", AppLanguage::chineseSimplified, 183, "3分3秒");
    row("zh-Hans 7322", AppLanguage::chineseSimplified, 7322, "2小时2分");
    row("hi 45", AppLanguage::hindi, 45, "45 सेकंड");
    row("hi 183", AppLanguage::hindi, 183, "3 मिनट 3 सेकंड");
    row("hi 3725", AppLanguage::hindi, 3725, "1 घंटा 2 मिनट");
    row("hi 7322", AppLanguage::hindi, 7322, "2 घंटे 2 मिनट");
    row("es 183", AppLanguage::spanish, 183, "3 min 3 s");
    row("es 7322", AppLanguage::spanish, 7322, "2 h 2 min");
    row("fr 183", AppLanguage::french, 183, "3 min 3 s");
    row("fr 3725", AppLanguage::french, 3725, "1 h 2 min");
}

void OfflineEngineBlockTest::duration()
{
    QFETCH(AppLanguage, language);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // First the overload that takes the language explicitly, then the one that reads the current
    // interface language; both must give the same text.
    QCOMPARE(formatDuration(seconds, language), text);
    // The figures of the block follow the interface language, not the process's locale.
    setCurrentInterfaceLanguage(language);
    QCOMPARE(formatDuration(seconds), text);
}

void OfflineEngineBlockTest::detailsInTheInterfaceLanguage_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("eta");
    QTest::addColumn<QString>("elapsed");
    QTest::newRow("ru") << AppLanguage::russian << QStringLiteral("Осталось около 3 мин 3 с")
                        << QStringLiteral("Прошло: 1 мин 7 с");
    QTest::newRow("de") << AppLanguage::german << QStringLiteral("Noch etwa 3 Min. 3 Sek.")
                        << QStringLiteral("Vergangen: 1 Min. 7 Sek.");
    QTest::newRow("zh-Hans") << AppLanguage::chineseSimplified << QStringLiteral("大约还剩 3分3秒")
                             << QStringLiteral("已用时间：1分7秒");
    QTest::newRow("hi") << AppLanguage::hindi << QStringLiteral("लगभग 3 मिनट 3 सेकंड शेष")
                        << QStringLiteral("बीता समय: 1 मिनट 7 सेकंड");
    QTest::newRow("es") << AppLanguage::spanish << QStringLiteral("Quedan unos 3 min 3 s")
                        << QStringLiteral("Transcurrido: 1 min 7 s");
    QTest::newRow("fr") << AppLanguage::french << QStringLiteral("Environ 3 min 3 s restantes")
                        << QStringLiteral("Écoulé : 1 min 7 s");
    QTest::newRow("en") << AppLanguage::english << QStringLiteral("About 3m 3s remaining")
                        << QStringLiteral("Elapsed: 1m 7s");
}

void OfflineEngineBlockTest::detailsInTheInterfaceLanguage()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, eta);
    QFETCH(QString, elapsed);
    setCurrentInterfaceLanguage(language);
    // The figures give ETA 183 s (3 min 3 s) and elapsed 67 s (1 min 7 s).
    const DownloadDetails d = downloadDetails(progressOf(1'000'000'000, 2'000'000'000, 10'000'000, 183, 67));
    QCOMPARE(d.eta.value_or(QString()), eta);
    QCOMPARE(d.elapsed, elapsed);
    // The joined line must carry the ETA text as well.
    QVERIFY(d.joined().contains(eta));

    // And the block on screen.
    SmartOfflineEngineManager &e = engine();
    OfflineEngineBlock block(e, AIProvider::fastOffline);
    block.show();
    // publishDownloadProgress takes no ETA, so the block's ETA comes from the engine.
    // blockPerStatus shows that 1e9 bytes left at 1e7 B/s yields 1m 40s, not 183 s. That is why
    // only the elapsed text is compared on screen.
    e.publishDownloadProgress(1'000'000'000, 2'000'000'000, 10'000'000, 67);
    const QString shown = visibleText(&block);
    QVERIFY2(shown.contains(QStringLiteral("|") + elapsed), qPrintable(shown));
}

void OfflineEngineBlockTest::fileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // 2,716,068,544 bytes is shown in decimal gigabytes with two decimals: 2.716… becomes 2.72 GB.
    QTest::newRow("fast engine") << qint64(2716068544) << QStringLiteral("2.72 GB");
    // Below that range the size is shown in decimal megabytes with one decimal.
    QTest::newRow("megabytes") << qint64(512'300'000) << QStringLiteral("512.3 MB");
    QTest::newRow("nothing") << qint64(0) << QStringLiteral("0.0 MB");
}

void OfflineEngineBlockTest::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
}

void OfflineEngineBlockTest::barValue_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<std::optional<LocalEngineDownloadProgress>>("download");
    QTest::addColumn<double>("value");
    const std::optional<LocalEngineDownloadProgress> none;
    // A zero fraction still yields 0.01, so the bar is never shown fully empty before a download
    // reports.
    QTest::newRow("fresh") << 0.0 << none << 0.01;
    QTest::newRow("midway") << 0.5 << none << 0.5;
    // A fraction above 1 is clamped to a full bar.
    QTest::newRow("beyond") << 1.7 << none << 1.0;
    // The status's fraction starts the download at a tenth; the bar follows the percentage.
    QTest::newRow("download at 0 %") << 0.1 << std::optional(progressOf(0, 2'000'000'000, 0, {}, 1)) << 0.0;
    // 19,000,000 of 2,000,000,000 bytes is 0.95 %. The bar gets 0.0, so it follows the whole
    // percentage shown (0 %), not the exact ratio.
    QTest::newRow("download under 1 %") << 0.1 << std::optional(progressOf(19'000'000, 2'000'000'000, 0, {}, 1)) << 0.0;
    // 840,000,000 / 2,000,000,000 = 42 %, so the bar shows 0.42 and ignores the status fraction of
    // 0.457.
    QTest::newRow("download at 42 %") << 0.457 << std::optional(progressOf(840'000'000, 2'000'000'000, 0, {}, 1)) << 0.42;
    // Without a total there is no percentage, so the bar falls back to the status fraction.
    QTest::newRow("download of unknown size") << 0.1 << std::optional(progressOf(1'000, std::nullopt, 0, {}, 1)) << 0.1;
}

void OfflineEngineBlockTest::barValue()
{
    QFETCH(double, fraction);
    QFETCH(std::optional<LocalEngineDownloadProgress>, download);
    QFETCH(double, value);
    QCOMPARE(installProgressValue(fraction, download), value);
}

void OfflineEngineBlockTest::details_data()
{
    QTest::addColumn<LocalEngineDownloadProgress>("progress");
    QTest::addColumn<QString>("downloaded");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("eta");
    QTest::addColumn<QString>("elapsed");
    // 1.0 of 2.5 GB is 40 %, and 2.5 − 1.0 leaves 1.50 GB. The speed of 25,000,000 B/s is shown as
    // 25.0 MB/s in decimal megabytes.
    QTest::newRow("with total")
        << progressOf(1'000'000'000, 2'500'000'000, 25'000'000, 60, 40) << QStringLiteral("1.00 GB of 2.50 GB downloaded")
        << QStringLiteral("40%") << QStringLiteral("25.0 MB/s") << QStringLiteral("1.50 GB remaining")
        << QStringLiteral("About 1m 0s remaining") << QStringLiteral("Elapsed: 40s");
    // With no total there is no percentage, remaining or ETA text. A speed of zero is shown as a
    // dash.
    QTest::newRow("no total, no speed")
        << progressOf(3'000'000, std::nullopt, 0, std::nullopt, 3725) << QStringLiteral("3.0 MB downloaded") << QString()
        << QStringLiteral("—") << QString() << QString() << QStringLiteral("Elapsed: 1h 2m");
    // A zero total gives no percentage, but the remaining text (clamped to 0) and an ETA of 0 s
    // are still shown. A nonzero speed of 5 B/s rounds to 0.0 MB/s.
    QTest::newRow("total below one byte")
        << progressOf(10, 0, 5, 0, 1) << QStringLiteral("0.0 MB of 0.0 MB downloaded") << QString()
        << QStringLiteral("0.0 MB/s") << QStringLiteral("0.0 MB remaining") << QStringLiteral("About 0s remaining")
        << QStringLiteral("Elapsed: 1s");
}

void OfflineEngineBlockTest::details()
{
    QFETCH(LocalEngineDownloadProgress, progress);
    QFETCH(QString, downloaded);
    QFETCH(QString, percent);
    QFETCH(QString, speed);
    QFETCH(QString, remaining);
    QFETCH(QString, eta);
    QFETCH(QString, elapsed);
    const DownloadDetails d = downloadDetails(progress);
    QCOMPARE(d.downloaded, downloaded);
    QCOMPARE(d.percent.value_or(QString()), percent);
    QCOMPARE(d.speed, speed);
    QCOMPARE(d.remaining.value_or(QString()), remaining);
    QCOMPARE(d.eta.value_or(QString()), eta);
    QCOMPARE(d.elapsed, elapsed);
    // None of these inputs produces an idle text.
    QCOMPARE(d.idle, std::nullopt);
}

void OfflineEngineBlockTest::blockPerStatus()
{
    SmartOfflineEngineManager &e = engine();
    OfflineEngineBlock block(e, AIProvider::fastOffline);
    block.show();
    // Not installed: only the install button, the status text and the model size are shown, and
    // the progress bar is hidden.
    QCOMPARE(visibleButtons(&block), QStringList{QStringLiteral("Install Offline Engine…")});
    QVERIFY(visibleText(&block).contains(QStringLiteral("Offline engine not installed")));
    QVERIFY(visibleText(&block).contains(QStringLiteral("2.72 GB")));
    QVERIFY(!block.findChild<QProgressBar *>()->isVisibleTo(&block));

    // The bar says what the percentage says: empty at 0 %, half full at 50 %.
    auto *bar = block.findChild<QProgressBar *>();
    // At 0 % the bar sits at its minimum, not at the 0.01 floor used when there is no download.
    e.publishDownloadProgress(0, 2'000'000'000, 0, 1);
    QVERIFY(visibleText(&block).contains(QStringLiteral("0%")));
    QCOMPARE(bar->value(), bar->minimum());
    e.publishDownloadProgress(1'000'000'000, 2'000'000'000, 10'000'000, 100);
    // Integer midpoint of the bar's own range, so the check holds whatever range the bar uses.
    QCOMPARE(bar->value(), (bar->minimum() + bar->maximum()) / 2);
    // While installing, Cancel is the only visible button.
    QCOMPARE(visibleButtons(&block), QStringList{QStringLiteral("Cancel")});
    QVERIFY(bar->isVisibleTo(&block));
    const QString installing = visibleText(&block);
    QVERIFY2(installing.contains(QStringLiteral("Installing offline engine…")), qPrintable(installing));
    QVERIFY(installing.contains(QStringLiteral("Downloading LMT-60 model…")));
    QVERIFY(installing.contains(QStringLiteral("1.00 GB of 2.00 GB downloaded")));
    QVERIFY(installing.contains(QStringLiteral("50%")));
    // The ETA is derived from the published figures: 1,000,000,000 bytes left at 10,000,000 B/s is
    // 100 s, shown as 1m 40s.
    QVERIFY(installing.contains(QStringLiteral("About 1m 40s remaining")));

    // uninstall drops the published download state. The engine files are then placed on disk, and
    // refreshStatus makes the manager report them as ready.
    e.uninstall();
    placeEngineFiles(e);
    e.refreshStatus();
    QCOMPARE(visibleButtons(&block), (QStringList{QStringLiteral("Reinstall…"), QStringLiteral("Delete Offline Engine")}));
    QVERIFY(visibleText(&block).contains(QStringLiteral("Offline engine ready")));
    // Once ready, no download figures remain on screen.
    QVERIFY(!visibleText(&block).contains(QStringLiteral("downloaded")));

    // "Delete Offline Engine" acts at once.
    for (QPushButton *b : block.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("Delete Offline Engine"))
            b->click();
    }
    // No confirmation step runs: one click takes the engine straight back to not installed, and
    // the block shows the install button again.
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QCOMPARE(visibleButtons(&block), QStringList{QStringLiteral("Install Offline Engine…")});
}

void OfflineEngineBlockTest::cancelThenInstall_data()
{
    QTest::addColumn<bool>("duringDownload");
    QTest::newRow("while unpacking") << false;
    QTest::newRow("while downloading") << true;
}

void OfflineEngineBlockTest::cancelThenInstall()
{
    QFETCH(bool, duringDownload);
    stallingHub();
    SmartOfflineEngineManager &e = engine();
    QSignalSpy finished(&e, &SmartOfflineEngineManager::installFinished);
    // In the unpacking row the cancel follows the start at once, without waiting for any bytes.
    e.startOfflineInstall();
    if (duringDownload)
        QTRY_VERIFY_WITH_TIMEOUT(e.downloadProgress() && e.downloadProgress()->downloadedBytes > 0, kStateWaitMs);
    // The restart follows the cancel immediately, before the cancelled install has unwound.
    e.cancelInstall();
    e.startOfflineInstall();
    QVERIFY(e.status().isInstalling());
    // The cancelled install unwinds; the new one keeps the engine.
    QVERIFY(finished.count() >= 1 || finished.wait(kStateWaitMs));
    // Exactly one finish so far: the cancelled install's. The new install has not reported one.
    QCOMPARE(finished.count(), 1);
    QVERIFY(e.isInstallRunning());
    QVERIFY(e.status().isInstalling());
    // New bytes prove that the new install is really downloading. The hub stalls at 4 MiB, so it
    // keeps running until cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(e.downloadProgress() && e.downloadProgress()->downloadedBytes > 0, kStateWaitMs);
    // And it can be cancelled in turn.
    e.cancelInstall();
    // A second finish signal belongs to the restarted install.
    QVERIFY(finished.count() == 2 || finished.wait(kStateWaitMs));
    QCOMPARE(e.status(), LocalEngineStatus::notInstalled());
    QVERIFY(!e.isInstallRunning());
}

void OfflineEngineBlockTest::secondStartWhileInstallingIsIgnored()
{
    stallingHub();
    SmartOfflineEngineManager &e = engine();
    QSignalSpy finished(&e, &SmartOfflineEngineManager::installFinished);
    OfflineEngineBlock block(e, AIProvider::fastOffline);
    block.show();
    QPushButton *install = nullptr;
    for (QPushButton *b : block.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("Install Offline Engine…"))
            install = b;
    }
    QVERIFY(install);
    // The click starts the install, and the direct start right after it must be ignored.
    install->click();
    e.startOfflineInstall();
    QTRY_VERIFY_WITH_TIMEOUT(e.downloadProgress().has_value(), kStateWaitMs);
    QCOMPARE(finished.count(), 0);
    // A single request to the hub shows the second start opened no download of its own.
    QCOMPARE(m_hub->requestCount(), 1);
    e.cancelInstall();
    QVERIFY(finished.count() == 1 || finished.wait(kStateWaitMs));
    // Gives a late finish signal from a second install time to arrive, so the count below would
    // catch it.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(OfflineEngineBlockTest)
#include "tst_offline_engine_block.moc"
