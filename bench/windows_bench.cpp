// How quickly the windows come on screen: the result window from the moment a translation
// arrives until it is shown and painted, and the Translation Window from its hot key until
// it is shown and painted. And what dragging the Translation Window costs: how often the
// settings file is written during a two-second drag of 120 moves (until the window rests and
// with its close), and the time the GUI thread spends in those writes (the benchmark's time).
// Run on a display (for example tests/support/run_with_xvfb.sh):
//   VELARIX_PLATFORM=memory run_with_xvfb.sh build/bench/windows_bench
#include "PaintWatch.h"
#include "Models/AppSettings.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/WindowOrigins.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/FileWrites.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


using namespace velarix;

namespace {

constexpr int kRuns = 20;
constexpr int kDragRuns = 5;
constexpr int kDragMoves = 120;
constexpr std::chrono::milliseconds kDragTime{2000};

using bench::PaintWatch;

// Runs the event loop until the widget has been painted on screen; the elapsed time.
double untilPainted(QWidget *widget, const QElapsedTimer &clock)
{
    PaintWatch watch;
    widget->installEventFilter(&watch);
    while (!watch.painted || !widget->isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    widget->removeEventFilter(&watch);
    return seconds;
}

struct Session {
    test::TestStores stores;
    AppSettings settings{*stores.defaults, *stores.secrets};
    MemoryDesktop desktop;
    ResultWindowPresenter results{settings, [](VelarixKeyablePanel *panel) {
                                      panel->show();
                                      panel->raise();
                                      panel->activateWindow();
                                  }};
    ManualWindowPresenter manual{settings, desktop, {}};
};

Session &session()
{
    static Session *shared = new Session; // lives for the whole run
    return *shared;
}

const QString kOriginal = QStringLiteral(
    "Select the text in any application, press the pair's hot key, and the translation replaces the selection.");
const QString kTranslated = QStringLiteral(
    "Markieren Sie den Text in einer beliebigen Anwendung und drücken Sie das Tastenkürzel des Paares.");

void BM_ResultWindowOnScreen(benchmark::State &state)
{
    Session &s = session();
    s.results.showResultWindow(kOriginal, kTranslated); // warm
    untilPainted(s.results.view(), QElapsedTimer());
    for (auto _ : state) {
        s.results.closeResultWindow();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        s.results.showResultWindow(kOriginal, kTranslated);
        state.SetIterationTime(untilPainted(s.results.view(), clock));
    }
    s.results.closeResultWindow();
}

void BM_TranslationWindowOpens(benchmark::State &state)
{
    Session &s = session();
    s.manual.showManualWindow(); // warm
    untilPainted(s.manual.view(), QElapsedTimer());
    for (auto _ : state) {
        s.manual.closeManualWindow();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        s.manual.showManualWindow();
        state.SetIterationTime(untilPainted(s.manual.view(), clock));
    }
    s.manual.closeManualWindow();
}

// The settings file: the INI store, with the time spent in each write added up.
class TimedStore final : public KeyValueStore {
public:
    explicit TimedStore(const QString &path) : m_inner(path) {}
    QVariant value(const QString &key) const override { return m_inner.value(key); }
    void setValue(const QString &key, const QVariant &value) override
    {
        timed([&] { m_inner.setValue(key, value); });
    }
    void remove(const QString &key) override
    {
        timed([&] { m_inner.remove(key); });
    }
    void setValues(const QList<std::pair<QString, QVariant>> &values) override
    {
        timed([&] { m_inner.setValues(values); });
    }
    double seconds = 0;

private:
    template <typename Write>
    void timed(Write write)
    {
        QElapsedTimer clock;
        clock.start();
        write();
        seconds += double(clock.nsecsElapsed()) / 1e9;
    }
    IniKeyValueStore m_inner;
};

void runEventsUntil(const QElapsedTimer &clock, std::chrono::milliseconds at)
{
    while (clock.elapsed() < at.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void BM_TranslationWindowDrag(benchmark::State &state)
{
    Session &s = session();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    double writesAtRest = 0;
    double writesWithClose = 0;
    for (auto _ : state) {
        auto store = std::make_shared<TimedStore>(path);
        KeyValueStore::setShared(store);
        s.manual.showManualWindow();
        untilPainted(s.manual.view(), QElapsedTimer());
        VelarixKeyablePanel *panel = s.manual.panel();
        const QPoint start = panel->panelFrame().topLeft();
        test::FileWrites writes(path);

        // The drag: one move every 1/60 s for two seconds, then the window rests.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kDragMoves; ++i) {
            runEventsUntil(clock, kDragTime * i / kDragMoves);
            panel->setPanelFrameOrigin(start + QPoint(i * 3, i));
        }
        runEventsUntil(clock, kDragTime + 2 * WindowOriginRecorder::kQuietTime);
        const int atRest = writes.newWrites();
        writesAtRest += atRest;
        s.manual.closeManualWindow();
        QCoreApplication::processEvents();
        writesWithClose += atRest + writes.newWrites();
        state.SetIterationTime(store->seconds);
        KeyValueStore::setShared(s.stores.defaults);
    }
    state.counters["file_writes_at_rest"] = benchmark::Counter(writesAtRest, benchmark::Counter::kAvgIterations);
    state.counters["file_writes_with_close"] =
        benchmark::Counter(writesWithClose, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_TranslationWindowDrag)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kDragRuns)->UseManualTime();
BENCHMARK(BM_ResultWindowOnScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)->UseManualTime();
BENCHMARK(BM_TranslationWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)->UseManualTime();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
