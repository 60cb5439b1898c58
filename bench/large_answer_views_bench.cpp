// The largest translations an answer may bring shown in the result window and in the
// Translation Window: one paragraph of words, one "word" without spaces, and lines. For each:
// the time from handing the translation over until the window is on screen and painted with
// it, the longest the event loop then waits while the user scrolls to the end and back and
// closes the window with Escape, and how far the peak resident memory rose. Run on a display:
//   VELARIX_PLATFORM=memory tests/support/run_with_xvfb.sh build/bench/large_answer_views_bench
#include "PaintWatch.h"
#include "Models/AppSettings.h"
#include "Services/Translation/TranslationTrace.h"
#include "Views/ManualTranslationView.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/TranslationResultView.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace velarix;

namespace {

using bench::PaintWatch;

enum class Shape { words, noSpaces, lines };

// A translation of `bytes` characters: one paragraph of words, one run of letters, or words
// with a line break every eight sentences.
QString translationOf(qint64 bytes, Shape shape)
{
    if (shape == Shape::noSpaces)
        return QString(bytes, QLatin1Char('x'));
    const QString sentence = QStringLiteral("Markieren Sie den Text in einer beliebigen Anwendung und drücken Sie "
                                            "das Tastenkürzel des Paares. ");
    QString text;
    text.reserve(bytes + sentence.size());
    for (int i = 0; text.size() < bytes; ++i)
        text += (shape == Shape::lines && i % 8 == 7) ? QStringLiteral("\n") : sentence;
    text.truncate(bytes);
    return text;
}

// The longest gap between the turns of the event loop, seen by a 1 ms timer.
class PauseWatch final {
public:
    PauseWatch()
    {
        m_since.start();
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_tick.start();
    }
    qint64 longestMs() { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void waitUntil(const std::function<bool()> &condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Scrolls `area` to its end and back, a round of the event loop per step, then presses
// Escape in its window; the longest pause of it all.
qint64 scrollAndClose(QAbstractScrollArea *area, const std::function<bool()> &closed)
{
    PauseWatch pauses;
    QScrollBar *bar = area->verticalScrollBar();
    for (int i = 0; i <= 40; ++i) {
        bar->setValue(bar->maximum() * (i <= 20 ? i : 40 - i) / 20);
        QCoreApplication::processEvents();
    }
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : area;
    QTest::keyClick(focus, Qt::Key_Escape);
    waitUntil(closed);
    QCoreApplication::processEvents();
    return pauses.longestMs();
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
    TranslationTrace trace;

    Session() { settings.setProvider(AIProvider::velarix); }
};

Session &session()
{
    static Session *shared = new Session; // lives for the whole run
    return *shared;
}

void report(benchmark::State &state, qint64 bytes, double shownMs, qint64 longestMs, qint64 peakGrowth)
{
    state.counters["translation_MB"] = double(bytes) / 1e6;
    state.counters["until_painted_ms"] = shownMs;
    state.counters["longest_pause_scroll_escape_ms"] = double(longestMs);
    state.counters["rss_peak_growth_MB"] = double(peakGrowth) / 1e6;
}

void BM_ResultWindow(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * 1000 * 1000;
    const QString translated = translationOf(bytes, Shape(state.range(1)));
    Session &s = session();
    double shownMs = 0;
    qint64 longestMs = 0;
    qint64 peakGrowth = 0;
    for (auto _ : state) {
        const test::PeakResidentGrowth peak;
        QElapsedTimer clock;
        clock.start();
        s.results.showResultWindow(QStringLiteral("Good morning"), translated);
        PaintWatch watch;
        s.results.view()->translationArea()->viewport()->installEventFilter(&watch);
        waitUntil([&] { return watch.painted && s.results.view()->isVisible(); });
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        s.results.view()->translationArea()->viewport()->removeEventFilter(&watch);
        state.SetIterationTime(shownMs / 1e3);
        longestMs = scrollAndClose(s.results.view()->translationArea(), [&] { return !s.results.panel(); });
        peakGrowth = peak.bytes();
    }
    report(state, bytes, shownMs, longestMs, peakGrowth);
}

void BM_TranslationWindow(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * 1000 * 1000;
    const QString translated = translationOf(bytes, Shape(state.range(1)));
    Session &s = session();
    double shownMs = 0;
    qint64 longestMs = 0;
    qint64 peakGrowth = 0;
    for (auto _ : state) {
        s.manual.showManualWindow();
        ManualTranslationView *view = s.manual.view();
        waitUntil([&] { return view->isVisible(); });
        // Escape is the window's own key: it reaches it while the window is active.
        s.manual.panel()->activateWindow();
        waitUntil([&] { return QApplication::activeWindow() == s.manual.panel(); });
        ManualTranslationModel &model = view->model();
        QElapsedTimer clock;
        model.setTranslator([&](TranslationRequest) -> QCoro::Task<QString> {
            clock.start(); // the answer is here: from now on it is the window's work
            co_return translated;
        });
        model.setTrace(s.trace);
        model.setSourceText(QStringLiteral("Good morning"));
        const test::PeakResidentGrowth peak;
        PaintWatch watch;
        view->translationArea()->viewport()->installEventFilter(&watch);
        model.startManualTranslation();
        waitUntil([&] { return !model.isTranslating(); });
        if (model.hasError()) {
            state.SkipWithError(qPrintable(model.errorText()));
            break;
        }
        watch.painted = false;
        waitUntil([&] { return watch.painted; });
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        view->translationArea()->viewport()->removeEventFilter(&watch);
        state.SetIterationTime(shownMs / 1e3);
        longestMs = scrollAndClose(view->translationArea(), [&] { return !s.manual.view() || !s.manual.view()->isVisible(); });
        peakGrowth = peak.bytes();
    }
    report(state, bytes, shownMs, longestMs, peakGrowth);
}

void shapes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"MB", "shape"});
    // The largest a short request lets through, and 7 MB (a long input's).
    for (int megabytes : {1, 7})
        for (Shape shape : {Shape::words, Shape::noSpaces, Shape::lines})
            b->Args({megabytes, int(shape)});
}

BENCHMARK(BM_ResultWindow)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_TranslationWindow)->Apply(shapes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
