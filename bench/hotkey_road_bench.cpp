// Timed command: the hot-key road on a private X server, right after a launch.
//
// Velarix's shell starts in this process on the X11 seams (accessibility bus up, the target
// application accessible), an OpenAI-compatible fake on 127.0.0.1 answers at once from a
// thread of its own, and the hot key is pressed 20 times. For each press the translation
// trace gives Velarix's own work: the whole run less the specified waits (copy, pre-paste,
// post-paste), the two key holds, the time the user was seen holding the hot key, the
// provider's reply (the fake's share, from the request reaching it to its answer leaving
// it, measured on its side), the time the application holding the clipboard took to answer
// (traced as "clipboard owner answered") and the time the target went on reading the pasted
// translation after the post-paste wait, with the quiet time after its last read (traced as
// "offered for … more" with the clipboard's restore).
// The time of each step beyond its specified wait is listed too (first press, and the
// median of the others).
//
// Memory: after every 100th press the resident memory and the heap in use are listed; a run
// of 1000 presses shows whether anything stays behind per translation.
//
// Run: build/bench/hotkey_road_bench [presses [--user-clipboard]]
//      (needs Xvfb, xdotool, at-spi2-core)

#include "HotKeyRoad.h"
#include "TargetApp.h"
#include "X11TestSession.h"
#include "Models/AppSettings.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/ShellWindows.h"
#include "Shell/TranslateSelection.h"
#include "platform/PlatformServices.h"
#include "platform/x11/X11KeySynth.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <malloc.h>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr int kWaitMs = 10000;

// No windows: in the automatic mode the translation replaces the selection and none opens.
class NoWindows final : public ShellWindows {
public:
    void showResultWindow(const QString &, const QString &, const QString &) override {}
    void showManualWindow() override {}
    void showOnboardingWindow() override {}
    bool bringManualWindowToFrontIfVisible() override { return false; }
    bool bringOnboardingToFrontIfVisible() override { return false; }
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override {}
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString, bool) override
    {
        co_return TranslationAlertChoice::dismissed;
    }
};

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    return bench::runUntil(condition, timeoutMs);
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The bytes of the heap in use (allocated and not freed).
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct Press {
    double total = 0;
    double releaseWait = 0;
    double api = 0;
    double owner = 0;
    double offer = 0;
    double own = 0;
};

// "12.34 ms" or "waited 12.34 ms" → 12.34
double detailMs(const TraceEvent &event)
{
    if (!event.detail)
        return 0;
    const QStringList words = event.detail->split(QLatin1Char(' '));
    const qsizetype unit = words.indexOf(QStringLiteral("ms"));
    return unit > 0 ? words[unit - 1].toDouble() : 0;
}

// The mark of the clipboard's restore after the paste, which tells how long the translation
// stayed offered beyond the post-paste wait (the target reading it, then the quiet time).
bool isOfferWait(const TraceEvent &event)
{
    return (event.label == QLatin1String("pasteboard restored") || event.label == QLatin1String("pasteboard kept"))
        && event.detail && event.detail->contains(QLatin1String("offered for"));
}

} // namespace

int main(int argc, char *argv[])
{
    const int presses = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    // With --user-clipboard the target application holds the user's clipboard (text and a
    // format of its own) before the launch; otherwise the clipboard starts empty.
    const bool userClipboard = argc > 2 && QByteArray(argv[2]) == "--user-clipboard";
    X11TestSession session;
    if (!session.isRunning() || !session.startAccessibilityBus()) {
        fprintf(stderr, "cannot start the X11 session with an accessibility bus: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestStores stores;

    // The provider, on a thread of its own so that its work is not counted as Velarix's.
    std::atomic<qint64> providerNs{0};
    QThread providerThread;
    providerThread.start();
    // Stopped on every way out (an early return included).
    const std::unique_ptr<QThread, void (*)(QThread *)> stopProvider(&providerThread, [](QThread *thread) {
        thread->quit();
        thread->wait();
    });
    QObject anchor;
    anchor.moveToThread(&providerThread);
    FakeHttpServer *server = nullptr;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = new FakeHttpServer;
            // The provider's share: from the request reaching it to its answer leaving it.
            server->setAnswerObserver([&providerNs](std::chrono::nanoseconds took) { providerNs = took.count(); });
            server->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
                const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
                const QString text = messages.last().toObject().value("content").toString();
                const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo [%1]").arg(text.size())}};
                const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
                return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
            });
        },
        Qt::BlockingQueuedConnection);
    qputenv("VELARIX_ENDPOINT_OPENAI", server->baseUrl().toString().toUtf8());

    bench::setUpHotKeyRoad(AppSettings::shared());

    TargetApp target;
    if (!target.start(QStringLiteral("velarix-target"), true)) {
        fprintf(stderr, "the target application did not start\n");
        return 1;
    }
    const auto select = [&](const QString &text) {
        return target.command("focus edit") && target.command("set-text " + text.toUtf8().toHex())
            && target.command("select-all") && target.waitForKeyboard(text);
    };
    if (!select(QStringLiteral("warming the target"))) {
        fprintf(stderr, "the target application did not take the text\n");
        return 1;
    }
    if (userClipboard
        && !target.command("clipboard-set " + QByteArray("the user's clipboard").toHex()
                           + " application/x-velarix-user " + QByteArray("\x01\x02user").toHex())) {
        fprintf(stderr, "the target application did not take the clipboard\n");
        return 1;
    }

    // The launch.
    ShellViews views;
    views.windows = [](AppDelegate &) -> std::unique_ptr<ShellWindows> { return std::make_unique<NoWindows>(); };
    auto delegate = std::make_unique<AppDelegate>(PlatformServices::create(PlatformBackend::X11), std::move(views));
    delegate->applicationDidFinishLaunching();
    AppModel *model = delegate->model();
    if (!model || !waitUntil([&] { return model->status() == QStringLiteral("Alt‑menu: active"); })) {
        fprintf(stderr, "the hot key was not registered\n");
        return 1;
    }

    const SelectionTimings waits;
    const double specified = double((waits.copyWait + waits.prePasteWait + waits.postPasteWait).count());
    const double holds = 2.0 * X11KeySynth::Timing{}.holdMs;
    // The time of each step beyond what is specified for it, by the step's closing mark.
    QStringList steps;
    QHash<QString, QList<double>> stepTimes;
    QHash<QString, double> firstStepTimes;
    QList<Press> results;
    struct MemoryMark {
        int press;
        qint64 resident;
        qint64 heap;
    };
    QList<MemoryMark> memory;
    for (int i = 0; i < presses; ++i) {
        const QString text = QStringLiteral("Selection number %1").arg(i);
        const QString expected = QStringLiteral("Hallo [%1]").arg(text.size());
        if (!select(text)) {
            fprintf(stderr, "press %d: no selection\n", i + 1);
            return 1;
        }
        providerNs = 0;
        if (!xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")})
            || !waitUntil([&] { return target.lastText() == expected; })
            || !waitUntil([&] { return !model->isBusy(); })) {
            fprintf(stderr, "press %d: the selection was not replaced (%s)\n", i + 1, qPrintable(target.lastText()));
            return 1;
        }
        const QList<TraceEvent> events = TranslationTrace::shared().events();
        const auto at = [&](const QString &label) -> std::optional<qint64> {
            for (const TraceEvent &event : events) {
                if (event.label == label)
                    return event.atNanoseconds;
            }
            return std::nullopt;
        };
        const auto start = at(QStringLiteral("start"));
        const auto released = std::find_if(events.cbegin(), events.cend(),
                                           [](const TraceEvent &event) { return event.label == QLatin1String("hot key released"); });
        const auto done = at(QStringLiteral("done"));
        if (!start || released == events.cend() || !done) {
            fprintf(stderr, "press %d: the trace lacks a mark\n%s\n", i + 1, qPrintable(TranslationTrace::shared().report()));
            return 1;
        }
        Press press;
        press.total = ms(*done - *start);
        press.releaseWait = detailMs(*released);
        press.api = ms(*at(QStringLiteral("API end")) - *at(QStringLiteral("API begin")));
        for (const TraceEvent &event : events) {
            if (event.label == QLatin1String("clipboard owner answered"))
                press.owner += detailMs(event);
            if (isOfferWait(event))
                press.offer += detailMs(event);
        }
        press.own = press.total - specified - holds - press.releaseWait - ms(providerNs) - press.owner - press.offer;
        results.append(press);

        QHash<QString, double> stepTime;
        for (qsizetype e = 1; e < events.size(); ++e) {
            const TraceEvent &event = events[e];
            double time = ms(event.atNanoseconds - events[e - 1].atNanoseconds);
            if (event.label == QLatin1String("Cmd+C posted") || event.label == QLatin1String("Cmd+V posted"))
                time -= X11KeySynth::Timing{}.holdMs;
            else if (event.label == QLatin1String("Cmd+C wait done"))
                time -= double(waits.copyWait.count());
            else if (event.label == QLatin1String("pre-paste wait done"))
                time -= double(waits.prePasteWait.count());
            else if (event.label == QLatin1String("post-paste wait done"))
                time -= double(waits.postPasteWait.count());
            else if (event.label == QLatin1String("API HTTP end"))
                time -= ms(providerNs);
            else if (event.label == QLatin1String("clipboard owner answered")
                     || event.label == QLatin1String("hot key released") || isOfferWait(event))
                time -= detailMs(event);
            const QString step = event.label + (event.detail && !event.label.startsWith(QLatin1String("clipboard owner"))
                                                        && !event.label.startsWith(QLatin1String("hot key"))
                                                        && !isOfferWait(event)
                                                    ? QStringLiteral(" (") + *event.detail + QLatin1Char(')')
                                                    : QString());
            if (!steps.contains(step))
                steps.append(step);
            stepTime[step] += time;
        }
        for (auto it = stepTime.cbegin(); it != stepTime.cend(); ++it) {
            if (i == 0)
                firstStepTimes[it.key()] = it.value();
            else
                stepTimes[it.key()].append(it.value());
        }
        if (i == 0 || i == presses - 1) {
            for (qsizetype e = 1; e < events.size(); ++e)
                printf("    %8.2f ms  +%6.2f  %s%s\n", ms(events[e].atNanoseconds - *start),
                       ms(events[e].atNanoseconds - events[e - 1].atNanoseconds), qPrintable(events[e].label),
                       events[e].detail ? qPrintable(QStringLiteral(" · ") + *events[e].detail) : "");
        }
        printf("press %2d: total %7.2f ms, release wait %6.2f ms, API %6.2f ms, provider %5.2f ms, "
               "clipboard owner %5.2f ms, paste offer %6.2f ms, own work %6.2f ms\n",
               i + 1, press.total, press.releaseWait, press.api, ms(providerNs), press.owner, press.offer, press.own);
        // The fake provider's log of requests is the benchmark's, not Velarix's: kept empty.
        QMetaObject::invokeMethod(&anchor, [server] { server->clearRequests(); }, Qt::BlockingQueuedConnection);
        if ((i + 1) % 100 == 0 || i == 0) {
            // What went with the press is freed by now (replies go with the event loop).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            memory.append({i + 1, test::residentBytes(), heapInUse()});
            printf("after %d presses: resident %.2f MB, heap in use %.2f MB\n", i + 1, mb(memory.last().resident),
                   mb(memory.last().heap));
        }
        fflush(stdout);
    }
    if (memory.size() >= 3) {
        const MemoryMark &first = memory.at(1); // the 100th press
        const MemoryMark &last = memory.last();
        printf("from press %d to press %d: resident %+.3f MB, heap in use %+.3f MB (%.0f and %.0f bytes a press)\n",
               first.press, last.press, mb(last.resident - first.resident), mb(last.heap - first.heap),
               double(last.resident - first.resident) / (last.press - first.press),
               double(last.heap - first.heap) / (last.press - first.press));
    }

    printf("\nstep (closing mark)                          first press   median of the others  (ms beyond the "
           "specified wait, hold or provider)\n");
    for (const QString &step : std::as_const(steps))
        printf("  %-44s %8.2f   %8.2f\n", qPrintable(step), firstStepTimes.value(step),
               bench::median(stepTimes.value(step)));

    QList<double> own;
    QList<double> owner;
    for (const Press &press : results) {
        own.append(press.own);
        owner.append(press.owner);
    }
    const double ownMedian = bench::median(own);
    printf("clipboard owner's answers per press: first %.2f ms, median %.2f ms\n", results.first().owner,
           bench::median(owner));
    printf("own work per press: first %.2f ms (target < 10), median %.2f ms (target < 5), max %.2f ms\n",
           results.first().own, ownMedian, *std::max_element(own.cbegin(), own.cend()));
    delegate.reset();
    QMetaObject::invokeMethod(&anchor, [server] { delete server; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(&anchor, [&anchor] { anchor.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    return results.first().own < 10 && ownMedian < 5 ? 0 : 2;
}
