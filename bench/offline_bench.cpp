// Offline translation: Velarix's own work per request, and parallelism against a local server
// that takes a fixed time per request.
#include "Services/Offline/LocalChatCompletion.h"
#include "Services/Offline/LocalChatReply.h"
#include "Services/Offline/LocalServerEndpointProvider.h"
#include "Services/Offline/OfflineBatching.h"
#include "Services/Offline/OfflineJsonDocument.h"
#include "Services/Offline/OfflineTranslator.h"
#include "support/FakeHttpServer.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

using namespace velarix;
using namespace velarix::test;

namespace {

// Builds `count` lines of exactly `length` characters: a numbered prefix padded with "lorem ipsum
// dolor " and cut by left(). For i = 0 the prefix has 48 characters, so at length 60 one pad makes
// 66 and the cut leaves 60.
QStringList sampleLines(int count, int length)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line = u"Sentence %1 of the sample text, with some words: "_qs.arg(i);
        while (line.size() < length)
            line += u"lorem ipsum dolor "_qs;
        lines.append(line.left(length));
    }
    return lines;
}

// Endpoint provider fixed to the fake server's base URL; it reports itself usable and never starts
// anything, and counts the requests the translator has in flight through beginRequest.
class BenchEngine final : public LocalServerEndpointProvider {
public:
    explicit BenchEngine(QUrl base) : m_base(std::move(base)) {}
    OfflineEngineVariant variant() const override { return OfflineEngineVariant::euroLLM_9b; }
    bool isEngineUsable() const override { return true; }
    // Answers at once with currentEndpoint(), which here always has a value.
    QCoro::Task<LocalServerEndpoint> ensureServerReady() override { co_return *currentEndpoint(); }
    std::optional<LocalServerEndpoint> currentEndpoint() const override
    {
        return LocalServerEndpoint{m_base, u"KEY"_qs, m_base.port()};
    }
    // The clock starts at the first request. The returned shared_ptr owns a dummy int only so that
    // its deleter runs when the translator drops the last copy: that lowers inFlight and adds this
    // request's duration to requestNanoseconds.
    std::shared_ptr<void> beginRequest() override
    {
        if (!clock.isValid())
            clock.start();
        maxInFlight = std::max(maxInFlight, ++inFlight);
        const qint64 started = clock.nsecsElapsed();
        return std::shared_ptr<void>(new int(0), [this, started](void *p) {
            delete static_cast<int *>(p);
            --inFlight;
            requestNanoseconds += clock.nsecsElapsed() - started;
        });
    }
    void noteSuccessfulReply() override {}

    // inFlight and requestNanoseconds are reset or balanced per call; maxInFlight is never reset,
    // so it is the peak over every iteration.
    int inFlight = 0;
    int maxInFlight = 0;
    // Summed time from sending a request to its reply.
    qint64 requestNanoseconds = 0;
    QElapsedTimer clock;

private:
    QUrl m_base;
};

// Per request: batching, prompt and body building, reading and aligning a 25-line reply.
void BM_WorkPerBatchOf25(benchmark::State &state)
{
    // The benchmark argument is the engine variant as an integer; the two registrations below pass
    // hyMT2_7b and euroLLM_9b, so each variant's batch limit and prompt are measured.
    const auto variant = static_cast<OfflineEngineVariant>(state.range(0));
    const QStringList text = sampleLines(25, 90);
    // The reply repeats the batch upper-cased, one line per source line, so alignment finds every
    // line.
    QStringList replyLines;
    for (const QString &line : text)
        replyLines.append(line.toUpper());
    const QJsonObject replyBody{
        {u"choices"_qs, QJsonArray{QJsonObject{
                            {u"message"_qs, QJsonObject{{u"content"_qs, replyLines.join(u'\n')}}},
                            {u"finish_reason"_qs, u"stop"_qs}}}}};
    const QByteArray replyBytes = QJsonDocument(replyBody).toJson(QJsonDocument::Compact);
    const GlossaryHintMap hints{{u"sample"_qs, {u"Beispiel"_qs, u"Muster"_qs}}, {u"words"_qs, {u"Wörter"_qs}}};

    for (auto _ : state) {
        // Batching, prompt building and reply parsing all sit inside the loop, so each iteration
        // times the whole per-request path, not only the request body.
        const QList<QStringList> batches = batchLines(text, offlineBatchLimit(variant));
        const QStringList &batch = batches.first();
        const QList<qsizetype> targets = targetIndices(batch);
        const auto messages = localChatMessages(variant, batch, u"English"_qs, u"German"_qs, QString(), hints);
        const int maxTokens = localChatMaxTokens(batch.join(u'\n'), estimatePromptTokens(messages));
        const QByteArray body =
            localChatRequestBody(chatModelName(variant), messages, LocalChatSampling::firstAttempt(), maxTokens);
        const QJsonObject reply = QJsonDocument::fromJson(replyBytes).object();
        const auto content = extractReplyContent(
            reply.value(u"choices"_qs).toArray().first().toObject().value(u"message"_qs).toObject());
        // Dereferences the extracted content as present; the reply above always carries a message
        // content.
        const auto aligned = alignOutputLines(*content, batch, targets);
        // DoNotOptimize keeps the body and aligned lines from being discarded as unused results.
        benchmark::DoNotOptimize(body);
        benchmark::DoNotOptimize(aligned);
    }
}
BENCHMARK(BM_WorkPerBatchOf25)
    ->Arg(int(OfflineEngineVariant::hyMT2_7b))
    ->Arg(int(OfflineEngineVariant::euroLLM_9b))
    ->Unit(benchmark::kMicrosecond);

// Reading a JSON document and rebuilding it with every string translated, for documents of
// deep nesting and long member names (256 levels of 300-letter names above `values` short
// strings): the time grows with the document's size, not with its depth times its strings.
void BM_DeepJsonDocument(benchmark::State &state)
{
    const int values = int(state.range(0));
    // Each level is `{"nnn…":` with 300 letters, so 256 levels add about 77,000 characters before
    // the innermost object.
    const QString name = u'"' + QString(300, u'n') + u"\":"_qs;
    QString text;
    for (int level = 0; level < 256; ++level)
        text += u'{' + name;
    text += u'{';
    // The innermost object holds `values` members "k":"a b", comma-separated after the first.
    for (int i = 0; i < values; ++i)
        text += (i ? u",\"k\":\"a b\""_qs : u"\"k\":\"a b\""_qs);
    // One brace closes the innermost object and 256 close the levels above it.
    text += u'}' + QString(256, u'}');
    for (auto _ : state) {
        const std::optional<JsonSourceDocument> document = parseJSONDocument(text);
        JsonTranslations translations;
        // Every translatable leaf gets the same two-word text, so the rebuild writes a replacement
        // for each one.
        for (const JsonLeaf &leaf : collectTranslatableLeaves(*document))
            translations.insert(leaf.index, u"c d"_qs);
        benchmark::DoNotOptimize(rebuildJSONDocument(*document, translations));
    }
    // text.size() counts UTF-16 characters, so this is characters / 1024; the bytes figure below
    // multiplies by sizeof(QChar).
    state.counters["document_KB"] = double(text.size()) / 1024.0;
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_DeepJsonDocument)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A 200-line text against a server that answers each request after a fixed delay: wall time
// compared with the ideal (total server time / 4).
void BM_TwoHundredLinesFourInFlight(benchmark::State &state)
{
    // Per-request server delay: 0, 20, 50 or 200 ms.
    const auto delay = std::chrono::milliseconds(state.range(0));
    // The server answers from a thread of its own, as the real one runs in its own process.
    QThread serverThread;
    // Created without a parent so it can be moved to the server thread; baseUrl is read before the
    // move.
    auto *server = new FakeHttpServer;
    const QUrl base = server->baseUrl();
    std::atomic<int> requests = 0;
    // Runs on the server thread, hence the atomic counter. It takes the last chat message, keeps
    // the part after its last blank line as the lines to translate, and answers them upper-cased
    // after the delay.
    server->setHandler([&](const RecordedRequest &request) -> std::optional<FakeResponse> {
        ++requests;
        const QString content = QJsonDocument::fromJson(request.body)
                                    .object()
                                    .value(u"messages"_qs)
                                    .toArray()
                                    .last()
                                    .toObject()
                                    .value(u"content"_qs)
                                    .toString();
        const QString input = content.mid(content.lastIndexOf(u"\n\n"_qs) + 2);
        const QJsonObject body{{u"choices"_qs, QJsonArray{QJsonObject{
                                                   {u"message"_qs, QJsonObject{{u"content"_qs, input.toUpper()}}},
                                                   {u"finish_reason"_qs, u"stop"_qs}}}}};
        return FakeResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact)).withDelay(delay);
    });
    server->moveToThread(&serverThread);
    // Ending the thread schedules the server's deletion, so the heap object is not leaked.
    QObject::connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();
    BenchEngine engine(base);
    OfflineTranslator translator(engine);
    const QString text = sampleLines(200, 60).join(u'\n');

    double ratioSum = 0;
    double overheadSum = 0;
    double inFlightSum = 0;
    for (auto _ : state) {
        // Counts are reset per iteration so each ratio describes one translate call.
        requests = 0;
        engine.requestNanoseconds = 0;
        QElapsedTimer clock;
        clock.start();
        const QString result =
            QCoro::waitFor(translator.translate(text, u"English"_qs, u"German"_qs, QString(), {}));
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        // Requests in flight on average over the whole call (4 is the most there can be).
        inFlightSum += double(engine.requestNanoseconds) / 1e6 / wall;
        // With four at once, the best possible wall time is requests × delay / 4: 8 × 50 / 4 = 100
        // ms, so a 110 ms call gives a ratio of 1.1.
        const double ideal = double(requests) * double(delay.count()) / 4.0;
        // A zero delay makes the ideal 0; the ratio is then recorded as 0.
        ratioSum += ideal > 0 ? wall / ideal : 0;
        // Time beyond the server's own, per round of four requests.
        overheadSum += (wall - ideal) / std::ceil(double(requests) / 4.0);
        // UseManualTime makes this wall time the reported time.
        state.SetIterationTime(wall / 1000.0);
        benchmark::DoNotOptimize(result);
    }
    serverThread.quit();
    serverThread.wait();
    // requests is the last iteration's count; the ratio counters are means over all iterations.
    state.counters["requests"] = requests.load();
    state.counters["max_in_flight"] = engine.maxInFlight;
    state.counters["wall_over_ideal"] = ratioSum / double(state.iterations());
    state.counters["mean_in_flight"] = inFlightSum / double(state.iterations());
    state.counters["overhead_ms_per_round"] = overheadSum / double(state.iterations());
}
BENCHMARK(BM_TwoHundredLinesFourInFlight)->Arg(0)->Arg(20)->Arg(50)->Arg(200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The event loop is needed for QCoro::waitFor and the fake server's networking.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
