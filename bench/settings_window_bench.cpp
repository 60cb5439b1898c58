// How quickly the settings window and the tray panel come on screen: the settings window
// built, shown and painted (the first opening builds it), shown again once built, rebuilt
// and repainted after a change of the interface language, and the tray panel shown and
// painted. The shell's own settle waits before the window is shown are not counted, nor is
// building the shell. As the application does once launching has settled, the fonts of the
// tray panel are loaded before the first window opens (--cold leaves that out). The first
// repetition of the first benchmark run is the process's first window. Run on a display and
// a D-Bus session (without one, the first window waits for D-Bus to be started for the
// accessibility layer), e.g.:
//   VELARIX_PLATFORM=memory tests/support/run_with_xvfb.sh dbus-run-session --
//       build/bench/settings_window_bench [--cold] [--benchmark_filter=BM_TrayPanelFirstOpen]
// (one command line).
#include "ViewsFixture.h"
#include "Views/MenuBarView.h"
#include "Views/Settings/SettingsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <functional>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr int kRuns = 20;

// Records which widgets have received a paint event since it was cleared.
class PaintLog final : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    void clear() { m_painted.clear(); }
    bool painted(const QWidget *widget) const { return m_painted.contains(widget); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.insert(watched);
        return false;
    }

private:
    QSet<const QObject *> m_painted;
};

PaintLog &paints()
{
    static PaintLog *log = new PaintLog;  // lives for the whole run
    return *log;
}

// Runs the event loop until `done()` holds; the seconds since `clock` started.
template<typename Done>
double until(const QElapsedTimer &clock, Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(clock.nsecsElapsed()) / 1e9;
}

double untilPainted(QWidget *window, const QElapsedTimer &clock)
{
    return until(clock, [window] { return window->isVisible() && paints().painted(window); });
}

struct Session {
    ViewsFixture shell{false};
    Session()
    {
        shell.settings->setPairs({makePair(QStringLiteral("Any Language"), QStringLiteral("English (US)"),
                                           KeyChord{17, KeyChord::control | KeyChord::option}),
                                  makePair(QStringLiteral("English (US)"), QStringLiteral("German"),
                                           KeyChord{5, KeyChord::control | KeyChord::shift}),
                                  makePair(QStringLiteral("French"), QStringLiteral("Spanish"), std::nullopt)});
    }
    SettingsView *makeSettingsWindow()
    {
        return new SettingsView(SettingsContext{*shell.settings, *shell.model, *shell.permission, shell.optionClick,
                                                shell.controller, shell.timers});
    }
    MenuBarView *makeTrayPanel()
    {
        auto *panel = new MenuBarView(*shell.settings, *shell.model, shell.optionClick, {}, {});
        return panel;
    }
};

Session &session()
{
    static Session *shared = new Session;  // lives for the whole run
    return *shared;
}

void showAndRaise(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Each run builds a window, shows it and waits until it is painted; then deletes it. A
// window `sizedToContent` takes its content's size before it shows, as the tray panel does.
void timeFirstOpenings(benchmark::State &state, const std::function<QWidget *()> &make, bool sizedToContent)
{
    for (auto _ : state) {
        paints().clear();
        QElapsedTimer clock;
        clock.start();
        QWidget *window = make();
        if (sizedToContent)
            window->adjustSize();
        showAndRaise(window);
        state.SetIterationTime(untilPainted(window, clock));
        delete window;
        QCoreApplication::processEvents();
    }
}

// Each run hides the built window, shows it again and waits until it is painted.
void timeReopenings(benchmark::State &state, QWidget *window, bool sizedToContent)
{
    showAndRaise(window);
    untilPainted(window, QElapsedTimer());
    for (auto _ : state) {
        window->hide();
        QCoreApplication::processEvents();
        paints().clear();
        QElapsedTimer clock;
        clock.start();
        if (sizedToContent)
            window->adjustSize();
        showAndRaise(window);
        state.SetIterationTime(untilPainted(window, clock));
    }
}

void BM_SettingsWindowFirstOpen(benchmark::State &state)
{
    timeFirstOpenings(state, [] { return session().makeSettingsWindow(); }, false);
}

void BM_SettingsWindowReopen(benchmark::State &state)
{
    std::unique_ptr<QWidget> window(session().makeSettingsWindow());
    timeReopenings(state, window.get(), false);
}

void BM_SettingsWindowLanguageChange(benchmark::State &state)
{
    Session &s = session();
    std::unique_ptr<SettingsView> window(s.makeSettingsWindow());
    showAndRaise(window.get());
    untilPainted(window.get(), QElapsedTimer());
    bool russian = false;
    for (auto _ : state) {
        russian = !russian;
        const QPointer<QLabel> oldTitle = window->titleLabel();
        paints().clear();
        QElapsedTimer clock;
        clock.start();
        s.shell.settings->setAppLanguage(russian ? AppLanguage::russian : AppLanguage::english);
        // Rebuilt (new labels) and the new content painted.
        state.SetIterationTime(until(clock, [&] {
            QLabel *title = window->titleLabel();
            return title != oldTitle.data() && title->isVisible() && paints().painted(title);
        }));
    }
    s.shell.settings->setAppLanguage(AppLanguage::english);
    QCoreApplication::processEvents();
}

void BM_TrayPanelFirstOpen(benchmark::State &state)
{
    timeFirstOpenings(state, [] { return session().makeTrayPanel(); }, true);
}

void BM_TrayPanelOpens(benchmark::State &state)
{
    std::unique_ptr<QWidget> panel(session().makeTrayPanel());
    timeReopenings(state, panel.get(), true);
}

} // namespace

#define VELARIX_WINDOW_BENCHMARK(name)                                                                                \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns)->UseManualTime()

VELARIX_WINDOW_BENCHMARK(BM_SettingsWindowFirstOpen);
VELARIX_WINDOW_BENCHMARK(BM_SettingsWindowReopen);
VELARIX_WINDOW_BENCHMARK(BM_SettingsWindowLanguageChange);
VELARIX_WINDOW_BENCHMARK(BM_TrayPanelFirstOpen);
VELARIX_WINDOW_BENCHMARK(BM_TrayPanelOpens);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool cold = QApplication::arguments().contains(QStringLiteral("--cold"));
    session();
    if (!cold)
        MenuBarView::prepareFirstOpening();
    QCoreApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
