/*
 * Tests the plain-text timing report of TranslationTrace, mostly with a FakeClock the test moves
 * by hand so every offset is exact. A run begins with start() and its metadata, gathers labelled
 * marks and further metadata, and report() renders a header, the metadata sorted by key, a
 * timeline of offsets from the start, four durations split around the API marks, and a verdict.
 * Calling report() does not end the run; only a new start() replaces it. The last test uses the
 * default clock and four threads to check that concurrent marks and metadata are all kept, in time
 * order.
 */
#include "Services/Translation/TranslationTrace.h"
#include "support/StateWait.h"

#include <QTest>
#include <QThread>
#include <atomic>

using namespace velarix;

namespace {

// A clock the test moves by hand.
class FakeClock final : public TraceClock {
public:
    // Timeline offsets come only from this monotonic value; the wall time below feeds only the
    // generated line, as the wall-clock test checks.
    qint64 monotonicNanoseconds() const override { return m_ns.load(); }
    QDateTime currentDateTimeUtc() const override { return m_wall; }

    // Milliseconds become nanoseconds by multiplying by 1e6 and truncating, so 2.4999 ms is stored
    // as 2499900 ns; setMs replaces the value, advanceMs adds to it.
    void setMs(double ms) { m_ns.store(qint64(ms * 1e6)); }
    void advanceMs(double ms) { m_ns.fetch_add(qint64(ms * 1e6)); }
    void setWall(const QDateTime &wall) { m_wall = wall; }

private:
    std::atomic<qint64> m_ns{5'000'000'000}; // an arbitrary non-zero origin
    // The wall time carries milliseconds, which the generated line of the report drops.
    QDateTime m_wall = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7, 654), Qt::UTC);
};

// One mark of a data row: its label is recorded once the fake clock has been set to atMs.
struct Mark {
    double atMs; // from the start
    QString label;
};

} // namespace

// Lets a QList<Mark> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Mark>)

class TraceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportBeforeAnyStart();
    void fullReportText();
    void durationsAndVerdicts_data();
    void durationsAndVerdicts();
    void offsetsAreRoundedHalfAwayAndNeverCut();
    void wallClockChangesDoNotBendTheTimeline();
    void startReplacesThePreviousRun();
    void marksFromManyThreadsAreAllKept();
};

void TraceTest::reportBeforeAnyStart()
{
    TranslationTrace trace(std::make_shared<FakeClock>());
    // With no run yet, report() gives this single fixed line instead of a timeline.
    QCOMPARE(trace.report(), QString::fromUtf8("Velarix · no timing data for the last translation"));
    trace.mark(QStringLiteral("API begin")); // a mark without a start still makes a run
    QVERIFY(trace.report().startsWith(QString::fromUtf8("Velarix · translation timing\n")));
}

void TraceTest::fullReportText()
{
    auto clock = std::make_shared<FakeClock>();
    TranslationTrace trace(clock);
    // The report lists metadata sorted by key (pair, provider, trigger), not in the order given;
    // setMeta adds to the same list in the middle of a run.
    trace.start({{QStringLiteral("trigger"), QStringLiteral("hotkey")}, {QStringLiteral("pair"), QStringLiteral("ANY-DE")}});
    // The clock moves in fractions of a millisecond, so the marks land at 12.4, 15.5, 16.1, 916.1
    // and 956.1 ms.
    clock->advanceMs(12.4);
    trace.mark(QStringLiteral("captured"), QStringLiteral("")); // an empty detail prints without " · "
    trace.setMeta(QStringLiteral("provider"), QStringLiteral("ChatGPT"));
    clock->advanceMs(3.1);
    trace.mark(QStringLiteral("API begin"));
    clock->advanceMs(0.6);
    trace.mark(QStringLiteral("request ready"), QStringLiteral("ChatGPT / gpt-4o"));
    clock->advanceMs(900);
    trace.mark(QStringLiteral("API end"), QStringLiteral("ok"));
    clock->advanceMs(40);
    trace.mark(QStringLiteral("pasted"));

    // Each offset is rounded on its own, so 15.5 prints as 16. Durations are rounded from the raw
    // times: API / model is 916.1 - 15.5 = 900.6, printed as 901, not the 900 the printed offsets
    // would give. The provider verdict follows because 901 ms is at least three times the 16 + 40
    // = 56 ms spent in the app.
    const QString expected = QString::fromUtf8(
        "Velarix · translation timing\n"
        "generated: 2026-03-09T14:05:07Z\n"
        "pair: ANY-DE\n"
        "provider: ChatGPT\n"
        "trigger: hotkey\n"
        "\n"
        "timeline (ms from start):\n"
        "       0  start\n"
        "      12  captured\n"
        "      16  API begin\n"
        "      16  request ready · ChatGPT / gpt-4o\n"
        "     916  API end · ok\n"
        "     956  pasted\n"
        "\n"
        "durations:\n"
        "  app before API: 16 ms\n"
        "  API / model: 901 ms\n"
        "  app after API: 40 ms\n"
        "  total: 956 ms\n"
        "\n"
        "verdict: delay is in the AI provider / model request");
    QCOMPARE(trace.report(), expected);
}

void TraceTest::durationsAndVerdicts_data()
{
    // Each row lists marks made after a start at 0 ms, the four expected durations as
    // space-separated figures (before, API, after, total), and the expected verdict line.
    QTest::addColumn<QList<Mark>>("marks");
    QTest::addColumn<QString>("durations");
    QTest::addColumn<QString>("verdict");

    const QString provider = QStringLiteral("verdict: delay is in the AI provider / model request");
    const QString app = QStringLiteral("verdict: delay is mostly in the app (capture / paste / waits)");
    const QString split = QStringLiteral("verdict: time is split between the app and the AI request");

    // With no marks every duration is 0 and the verdict is the split one.
    QTest::newRow("only the start") << QList<Mark>{} << QStringLiteral("0 0 0 0") << split;
    QTest::newRow("provider bound")
        << QList<Mark>{{100, QStringLiteral("API begin")}, {1100, QStringLiteral("API end")}, {1200, QStringLiteral("done")}}
        << QStringLiteral("100 1000 100 1200") << provider;
    QTest::newRow("app bound")
        << QList<Mark>{{100, QStringLiteral("API begin")}, {300, QStringLiteral("API end")}, {1200, QStringLiteral("done")}}
        << QStringLiteral("100 200 900 1200") << app;
    // With a begin but no end, the API time runs to the last mark: 700 - 100 = 600, leaving 0
    // after it.
    QTest::newRow("begin without end: API takes the rest")
        << QList<Mark>{{100, QStringLiteral("API begin")}, {700, QStringLiteral("error")}}
        << QStringLiteral("100 600 0 700") << provider;
    // Only the later begin counts: before is 400 and the API time is 500 - 400 = 100.
    QTest::newRow("the later begin counts")
        << QList<Mark>{{100, QStringLiteral("API begin")}, {400, QStringLiteral("API begin (retry)")},
                       {500, QStringLiteral("API end")}}
        << QStringLiteral("400 100 0 500") << app;
    // "API attempt 1 end" closes the API span at 300 while both HTTP marks are ignored, giving
    // 100, 200 and 100; equal app and API time (200 each) gives the split verdict.
    QTest::newRow("API attempt end counts as the end, HTTP marks do not")
        << QList<Mark>{{100, QStringLiteral("API begin")}, {150, QStringLiteral("API HTTP begin")},
                       {300, QStringLiteral("API attempt 1 end")}, {350, QStringLiteral("API HTTP end")},
                       {400, QStringLiteral("done")}}
        << QStringLiteral("100 200 100 400") << split;
    // Without any begin or end mark, the whole 500 ms counts as app time before the API.
    QTest::newRow("no API marks: all app")
        << QList<Mark>{{250, QStringLiteral("API HTTP begin")}, {500, QStringLiteral("API HTTP end")}}
        << QStringLiteral("500 0 0 500") << app;
    // An API time of 300 ms is exactly three times the 50 + 50 ms of app time, and this row fixes
    // that boundary at the provider verdict.
    QTest::newRow("exactly three times the app time")
        << QList<Mark>{{50, QStringLiteral("API begin")}, {350, QStringLiteral("API end")}, {400, QStringLiteral("done")}}
        << QStringLiteral("50 300 50 400") << provider;
    // Durations are not clamped: an end at 100 before a begin at 300 gives -200 for the API and
    // 400 - 100 = 300 after it.
    QTest::newRow("end before begin stays negative")
        << QList<Mark>{{100, QStringLiteral("API end")}, {300, QStringLiteral("API begin")}, {400, QStringLiteral("done")}}
        << QStringLiteral("300 -200 300 400") << app;
}

void TraceTest::durationsAndVerdicts()
{
    QFETCH(QList<Mark>, marks);
    QFETCH(QString, durations);
    QFETCH(QString, verdict);

    auto clock = std::make_shared<FakeClock>();
    TranslationTrace trace(clock);
    // Setting the clock to 0 before start() makes each mark's atMs its exact offset.
    clock->setMs(0);
    trace.start({});
    for (const Mark &mark : marks) {
        clock->setMs(mark.atMs);
        trace.mark(mark.label);
    }
    // The durations block is located by its header, so the check holds however many timeline lines
    // come before it.
    const QStringList lines = trace.report().split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(QStringLiteral("durations:"));
    QVERIFY(at > 0);
    const QStringList figures = durations.split(QLatin1Char(' '));
    QCOMPARE(lines.value(at + 1), QStringLiteral("  app before API: %1 ms").arg(figures.at(0)));
    QCOMPARE(lines.value(at + 2), QStringLiteral("  API / model: %1 ms").arg(figures.at(1)));
    QCOMPARE(lines.value(at + 3), QStringLiteral("  app after API: %1 ms").arg(figures.at(2)));
    QCOMPARE(lines.value(at + 4), QStringLiteral("  total: %1 ms").arg(figures.at(3)));
    QCOMPARE(lines.value(at + 5), QString());
    QCOMPARE(lines.last(), verdict);
    // Header, four figures, a blank line and the verdict: the verdict is the last line at at + 6,
    // so the report has at + 7 lines and no trailing newline.
    QCOMPARE(lines.size(), at + 7);
}

void TraceTest::offsetsAreRoundedHalfAwayAndNeverCut()
{
    auto clock = std::make_shared<FakeClock>();
    TranslationTrace trace(clock);
    clock->setMs(0);
    trace.start({});
    // 2.5 ms rounds half away from zero to 3; the next mark at 2.4999 ms, recorded after it
    // although the clock moved back, rounds to 2.
    clock->setMs(2.5);
    trace.mark(QStringLiteral("half"));
    clock->setMs(2.4999);
    trace.mark(QStringLiteral("below half"));
    // Offsets print after a two-space indent in a six-wide column, as in "       0"; 1234567 needs
    // seven digits, and the expected row shows all of them, so the column widens instead of
    // cutting the figure.
    clock->setMs(1234567);
    trace.mark(QStringLiteral("late"));
    const QString report = trace.report();
    QVERIFY2(report.contains(QStringLiteral("\n       3  half\n")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\n       2  below half\n")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\n  1234567  late\n")), qPrintable(report));
}

void TraceTest::wallClockChangesDoNotBendTheTimeline()
{
    auto clock = std::make_shared<FakeClock>();
    TranslationTrace trace(clock);
    trace.start({});
    // The generated line shows the changed wall time, one hour earlier, while the offsets 100 and
    // 150 follow only the monotonic clock.
    clock->advanceMs(100);
    clock->setWall(clock->currentDateTimeUtc().addSecs(-3600)); // the user sets the clock back
    trace.mark(QStringLiteral("API begin"));
    clock->advanceMs(50);
    trace.mark(QStringLiteral("API end"));
    const QString report = trace.report();
    QVERIFY(report.contains(QStringLiteral("\n     100  API begin\n")));
    QVERIFY(report.contains(QStringLiteral("\n     150  API end\n")));
    QVERIFY(report.contains(QStringLiteral("generated: 2026-03-09T13:05:07Z\n")));
}

void TraceTest::startReplacesThePreviousRun()
{
    auto clock = std::make_shared<FakeClock>();
    TranslationTrace trace(clock);
    trace.start({{QStringLiteral("old"), QStringLiteral("1")}});
    clock->advanceMs(10);
    trace.mark(QStringLiteral("first run"));
    (void)trace.report();
    trace.mark(QStringLiteral("after report")); // stays in the current run
    QVERIFY(trace.report().contains(QStringLiteral("after report")));

    clock->advanceMs(500);
    // A new start() drops the old marks and metadata and begins a fresh timeline at 0, 510 ms
    // after the first run began.
    trace.start({{QStringLiteral("new"), QStringLiteral("2")}});
    const QString report = trace.report();
    QVERIFY(!report.contains(QStringLiteral("first run")));
    QVERIFY(!report.contains(QStringLiteral("old: 1")));
    QVERIFY(report.contains(QStringLiteral("new: 2\n")));
    QVERIFY(report.contains(QStringLiteral("\n       0  start\n")));
}

void TraceTest::marksFromManyThreadsAreAllKept()
{
    TranslationTrace trace; // the real monotonic clock
    trace.start({});
    constexpr int kThreads = 4;
    constexpr int kMarks = 250;
    QList<QThread *> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each of four threads makes 250 marks labelled t0 to t3 and overwrites its own metadata
        // key 250 times; the threads share only the trace.
        threads << QThread::create([&trace, t] {
            for (int i = 0; i < kMarks; ++i) {
                trace.mark(QStringLiteral("t%1").arg(t), QString::number(i));
                trace.setMeta(QStringLiteral("k%1").arg(t), QString::number(i));
            }
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // Each thread must finish within kStateWaitMs.
        QVERIFY(thread->wait(test::kStateWaitMs));
        delete thread;
    }
    const QStringList lines = trace.report().split(QLatin1Char('\n'));
    int markLines = 0;
    qint64 previous = -1;
    bool ascending = true;
    for (const QString &line : lines) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        // Timeline rows start with two spaces and, after simplified(), have the label as their
        // second token; the thread labels start with 't', while duration rows such as "  total:
        // ..." have a figure, "before", "after" or "/" there and the start row has "start".
        if (parts.size() >= 2 && parts.at(1).startsWith(QLatin1Char('t')) && line.startsWith(QLatin1String("  "))) {
            ++markLines;
            const qint64 offset = parts.at(0).toLongLong();
            ascending = ascending && offset >= previous;
            previous = offset;
        }
    }
    // All 4 × 250 = 1000 marks must be listed.
    QCOMPARE(markLines, kThreads * kMarks);
    QVERIFY(ascending); // the time is read under the lock
    // Within one thread the setMeta calls run in order, so each key must end with that thread's
    // last value, 249.
    for (int t = 0; t < kThreads; ++t)
        QVERIFY(lines.contains(QStringLiteral("k%1: %2").arg(t).arg(kMarks - 1)));
}

// The trace needs no windows, so the tests run in a GUI-less application.
QTEST_GUILESS_MAIN(TraceTest)
#include "tst_trace.moc"
