// An own-key provider answers a translation with 100 MB, from a thread of its own as a
// remote server would. Measured in the client's process: how far the peak resident memory
// rose over the exchange (VmHWM, started again before it), what was still held after it,
// the longest pause of the event loop (a 1 ms timer's longest gap) and how long the
// exchange took (it must fail: taken_as_translation 0). Twice: the length announced in Content-Length, and
// streamed without one.
//
// Run: build/bench/http_reply_bench

#include "ServerThread.h"
#include "Services/Translation/ChatCompletionsClient.h"
#include "Services/Translation/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace velarix;

namespace {

constexpr qint64 kAnswerBytes = qint64(100) * 1024 * 1024;

QCoro::Task<bool> translateOnce(QUrl address)
{
    try {
        co_await sendOpenAICompatibleChat(QStringLiteral("Good morning"), QStringLiteral("Translate into German."),
                                          QStringLiteral("sk-bench"), QStringLiteral("gpt-5-nano"), address,
                                          QJsonObject(), QStringLiteral("ChatGPT"));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void BM_HugeAnswer(benchmark::State &state)
{
    const bool announced = state.range(0) != 0;
    QUrl address;
    const bench::ServerThread serverThread([&](test::FakeHttpServer &server) {
        // A translation's opening, then one long content string, then its close.
        const QByteArray opening = R"({"choices":[{"message":{"content":")";
        const QByteArray closing = R"("}}]})";
        const QByteArray filler(64 * 1024, 'a');
        test::FakeResponse answer = test::FakeResponse::generated(kAnswerBytes, [=](qint64 offset) {
            if (offset >= kAnswerBytes)
                return QByteArray();
            if (offset == 0)
                return opening;
            const qint64 left = kAnswerBytes - offset;
            return left <= closing.size() ? closing.right(left)
                                          : filler.left(std::min<qint64>(filler.size(), left - closing.size()));
        });
        answer.withHeader("Content-Type", "application/json");
        if (!announced)
            answer.streamSize = -1;
        server.route("POST", QStringLiteral("/v1/chat/completions"), answer);
        address = QUrl(server.url(QStringLiteral("/v1/chat/completions")));
    });

    qint64 peakGrowth = 0;
    qint64 heldAfter = 0;
    qint64 longestPauseMs = 0;
    qint64 tookMs = 0;
    bool translated = true;
    for (auto _ : state) {
        const qint64 before = test::residentBytes();
        const test::PeakResidentGrowth peak;
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        tick.start();
        QElapsedTimer took;
        took.start();
        translated = QCoro::waitFor(translateOnce(address));
        tookMs = took.elapsed();
        tick.stop();
        longestPauseMs = std::max(longest, sinceTick.elapsed());
        peakGrowth = peak.bytes();
        // What the exchange left once its reply has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heldAfter = test::residentBytes() - before;
    }
    state.counters["answer_MB"] = double(kAnswerBytes) / 1e6;
    state.counters["rss_peak_growth_MB"] = double(peakGrowth) / 1e6;
    state.counters["rss_held_after_MB"] = double(heldAfter) / 1e6;
    state.counters["longest_event_loop_pause_ms"] = double(longestPauseMs);
    state.counters["until_done_ms"] = double(tookMs);
    state.counters["taken_as_translation"] = translated ? 1 : 0;
}
BENCHMARK(BM_HugeAnswer)->ArgName("announced")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("app.quorbel.velarix.*.info=false"));
    const test::TestStores stores;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
