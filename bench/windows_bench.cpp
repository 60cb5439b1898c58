// How quickly the windows come on screen: the result window from the moment a translation
// arrives until it is shown and painted, and the Translation Window from its hot key until
// it is shown and painted. Run on a display (for example tests/support/run_with_xvfb.sh):
//   VELARIX_PLATFORM=memory run_with_xvfb.sh build/bench/windows_bench
#include "Models/AppSettings.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace velarix;

namespace {

constexpr int kRuns = 20;

// Counts the paint events a widget receives.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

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

} // namespace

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
