// The largest translation an answer can bring within its bound (8 MB of text for a short
// input) shown in the result window: the time from handing it over until the window is on
// screen and painted, and the longest the event loop then waits while the user scrolls to
// the end. Run on a display, for example:
//   VELARIX_PLATFORM=memory tests/support/run_with_xvfb.sh build/bench/large_answer_views_bench
#include "PaintWatch.h"
#include "Models/AppSettings.h"
#include "Services/Translation/HttpClient.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/TranslationResultView.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextEdit>
#include <benchmark/benchmark.h>

using namespace velarix;

namespace {

using bench::PaintWatch;

// Words and line breaks, as a translation has them, filling `bytes`.
QString translationOf(qint64 bytes)
{
    const QString sentence = QStringLiteral("Markieren Sie den Text in einer beliebigen Anwendung und drücken Sie "
                                            "das Tastenkürzel des Paares. ");
    QString text;
    text.reserve(bytes);
    for (int i = 0; text.size() < bytes; ++i)
        text += (i % 8 == 7) ? QStringLiteral("\n") : sentence;
    text.truncate(bytes);
    return text;
}

void BM_ResultWindowWithLargestAnswer(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * 1024 * 1024;
    const QString translated = translationOf(bytes);
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    ResultWindowPresenter results(settings, [](VelarixKeyablePanel *panel) {
        panel->show();
        panel->raise();
        panel->activateWindow();
    });
    double shownMs = 0;
    qint64 longestPauseMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        results.showResultWindow(QStringLiteral("Good morning"), translated);
        PaintWatch watch;
        results.view()->installEventFilter(&watch);
        while (!watch.painted || !results.view()->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        results.view()->removeEventFilter(&watch);
        state.SetIterationTime(shownMs / 1e3);

        // The user scrolls through it: each step is one round of the event loop.
        QScrollBar *bar = results.view()->translationArea()->verticalScrollBar();
        QElapsedTimer step;
        for (int i = 0; i <= 20; ++i) {
            step.start();
            bar->setValue(bar->maximum() * i / 20);
            QCoreApplication::processEvents();
            longestPauseMs = std::max(longestPauseMs, step.elapsed());
        }
        results.closeResultWindow();
        QCoreApplication::processEvents();
    }
    state.counters["translation_MB"] = double(bytes) / 1e6;
    state.counters["until_painted_ms"] = shownMs;
    state.counters["longest_scroll_step_ms"] = double(longestPauseMs);
}
BENCHMARK(BM_ResultWindowWithLargestAnswer)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
