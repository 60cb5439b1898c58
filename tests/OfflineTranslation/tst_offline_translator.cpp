// Offline translation against a scripted local server: batches in parallel, JSON documents,
// the retry ladder and the chat request itself.
#include "RunTask.h"
#include "support/FakeHttpServer.h"
#include "support/InterfaceLanguageGuard.h"
#include "support/TestStores.h"
#include "Models/AppLanguage.h"
#include "Models/Localization.h"
#include "Services/Offline/LocalServerEndpointProvider.h"
#include "Services/Offline/OfflineCancellation.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineTaskGroup.h"
#include "Services/Offline/OfflineTranslator.h"
#include "Services/Offline/ServerHealthProbe.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Views/Settings/OfflineEngineFigures.h"
#include "Views/Settings/SettingsCategory.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

// An installed engine whose server is the fake one.
class FakeEngine final : public LocalServerEndpointProvider {
public:
    // The default variant is EuroLLM, whose user message puts the text to translate after the last
    // blank line, as inputOf expects; tests that need another prompt layout pass the variant
    // explicitly.
    explicit FakeEngine(QUrl base, OfflineEngineVariant variant = OfflineEngineVariant::euroLLM_9b)
        : m_base(std::move(base)), m_variant(variant) {}

    OfflineEngineVariant variant() const override { return m_variant; }
    bool isEngineUsable() const override { return usable; }
    // Counts every readiness request so tests can check how often the translator asks for the
    // server: once for a whole translated text, and not at all when the engine is unusable.
    QCoro::Task<LocalServerEndpoint> ensureServerReady() override
    {
        ++ensureCalls;
        co_return *currentEndpoint();
    }
    // Gives no endpoint while stopped is set, which stoppedServerIsBusy relies on. Otherwise the
    // endpoint carries the fixed key KEY123, which the request-form test expects back as the
    // Bearer header.
    std::optional<LocalServerEndpoint> currentEndpoint() const override
    {
        if (stopped)
            return std::nullopt;
        return LocalServerEndpoint{m_base, u"KEY123"_qs, m_base.port()};
    }
    // Each token raises inFlight and records the peak; the deleter lowers inFlight when the last
    // copy of the token is released. A translator that drops every token therefore leaves inFlight
    // at zero. The deleter captures this, so the engine must outlive every token it hands out.
    std::shared_ptr<void> beginRequest() override
    {
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        return std::shared_ptr<void>(new int(0), [this](void *p) {
            delete static_cast<int *>(p);
            --inFlight;
        });
    }
    // Counted so tests can check which replies the translator treats as real use of the server;
    // truncated, empty or failed replies leave it unchanged in the ladder test.
    void noteSuccessfulReply() override { ++successes; }

    // Public so tests can flip the engine state before translating and read the counters
    // afterwards.
    bool usable = true;
    bool stopped = false;
    int ensureCalls = 0;
    int inFlight = 0;
    int maxInFlight = 0;
    int successes = 0;

private:
    QUrl m_base;
    OfflineEngineVariant m_variant;
};

// An unparsable body gives an empty object, so lookups on it read as undefined and, for example,
// temperature reads as 0.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Reads the content of the last message in the request, which is the user turn holding the prompt
// and the text.
QString userContent(const RecordedRequest &request)
{
    return bodyOf(request).value(u"messages"_qs).toArray().last().toObject().value(u"content"_qs).toString();
}

// The text to translate inside a EuroLLM user message: everything after the last blank line.
QString inputOf(const RecordedRequest &request)
{
    const QString content = userContent(request);
    return content.mid(content.lastIndexOf(u"\n\n"_qs) + 2);
}

// Builds a 200 reply in chat-completion form with one choice. Keys in extra are merged into the
// message, which lets a test add reasoning_content beside an empty content.
FakeResponse chatReply(const QString &content, const QString &finishReason = u"stop"_qs,
                       const QJsonObject &extra = {})
{
    QJsonObject message{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, content}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        message.insert(it.key(), it.value());
    const QJsonObject body{
        {u"choices"_qs, QJsonArray{QJsonObject{{u"message"_qs, message}, {u"finish_reason"_qs, finishReason}}}}};
    return FakeResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The fake model: answers every line in upper case.
FakeResponse upperCaseReply(const RecordedRequest &request)
{
    // Upper-casing makes every expected result computable from the input: the translation of a
    // text is text.toUpper().
    return chatReply(inputOf(request).toUpper());
}

// Kept above the chat time-outs of 10 s and 5 s, so a request that times out inside the translator
// still ends the task with an error before runTask gives up.
constexpr int taskTimeoutMs = 20000;

template<typename T>
T await(QCoro::Task<T> task)
{
    // Runs the task on the event loop for at most taskTimeoutMs.
    TaskOutcome<T> outcome = runTask(std::move(task), taskTimeoutMs);
    if (!outcome.finished)
        QTest::qFail("the translation did not finish", __FILE__, __LINE__);
    // Rethrows the task's own exception so it reaches the test instead of being turned into a
    // default value.
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    // If the task did not finish, the failure has already been recorded and a default value is
    // returned.
    return outcome.value.value_or(T{});
}

// Runs the task and gives the TranslationError it throws, or none.
template<typename T>
std::optional<TranslationError> translationErrorOf(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome = runTask(std::move(task), taskTimeoutMs);
    if (!outcome.finished)
        QTest::qFail("the translation did not finish", __FILE__, __LINE__);
    // Gives no value when the task succeeded or threw something other than a TranslationError, so
    // the callers' QVERIFY(error) fails in both cases.
    return outcome.template errorAs<TranslationError>();
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(u"line %1"_qs.arg(i));
    return lines;
}

int firstLineNumber(const QString &input)
{
    return input.section(u'\n', 0, 0).section(u' ', 1, 1).toInt();
}

OfflineTranslatorOptions quickOptions()
{
    OfflineTranslatorOptions options;
    // A 10 s chat time-out stays under taskTimeoutMs, so a request that runs into it still
    // finishes the test task.
    options.chat.timeout = 10s;
    return options;
}

} // namespace

class OfflineTranslatorTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void taskGroupStopsAtTheFirstFailure();
    void taskGroupOfUnitsThatNeverWait();
    void keepsOrderWithFourInFlight();
    void firstFailureCancelsTheRest();
    void ladder_data();
    void ladder();
    void contextSizeRefusalIsNotResent();
    void endlessReplyIsNotReadToItsEnd();
    void localServerRedirectsAreNotFollowed_data();
    void localServerRedirectsAreNotFollowed();
    void secondAttemptRecoversAndRequestForm();
    void tokenBudgetInRequests();
    void jsonDocuments_data();
    void jsonDocuments();
    void jsonLeavesGetTheirOwnHints();
    void engineNotInstalled();
    void notInstalledTextPointsIntoTheSettingsWindow_data();
    void notInstalledTextPointsIntoTheSettingsWindow();
    void blankTextSendsNothing();
    void crlfTextKeepsLineEnds();
    void stoppedServerIsBusy();
};

// Ten units run two at a time. Units 1 and 2 sleep briefly, so units 2 and 3 start while unit 0 is
// still running. Unit 3 then throws, and the group must cancel unit 0, wait for it, and start no
// unit from 4 onwards.
void OfflineTranslatorTest::taskGroupStopsAtTheFirstFailure()
{
    QList<int> started;
    bool slowUnitEnded = false;
    bool slowUnitSawCancellation = false;
    // The cancellation arrives through a QPointer and may be null, so every use checks it first.
    auto group = runBoundedTaskGroup(10, 2, [&](int index, QPointer<OfflineCancellation> cancellation) -> QCoro::Task<void> {
        started.append(index);
        if (index == 3)
            throw std::runtime_error("unit 3 failed");
        if (index != 0) {
            co_await QCoro::sleepFor(5ms);
            co_return;
        }
        // The slow unit is still running when unit 3 fails, however loaded the machine: it
        // waits for the cancellation (bounded, so a missing one fails instead of hanging).
        for (int i = 0; i < 500 && !(cancellation && cancellation->isCancelled()); ++i)
            co_await QCoro::sleepFor(10ms);
        // Records whether the loop ended through the cancellation rather than by running out of
        // its 500 rounds of 10 ms.
        slowUnitSawCancellation = cancellation && cancellation->isCancelled();
        slowUnitEnded = true;
    });
    const auto outcome = runTask(std::move(group), taskTimeoutMs);
    QVERIFY(outcome.finished);
    // The exception thrown by unit 3 has to come out of the group unchanged.
    QVERIFY(outcome.errorAs<std::runtime_error>());
    // Started in order, two at a time, none after the failure; the slow unit was awaited.
    QCOMPARE(started, (QList<int>{0, 1, 2, 3}));
    QVERIFY(slowUnitEnded);
    QVERIFY(slowUnitSawCancellation);
}

void OfflineTranslatorTest::taskGroupOfUnitsThatNeverWait()
{
    int done = 0;
    // Twenty thousand units that finish without ever suspending, four at a time: each must run
    // exactly once, and the group must still end within the time limit.
    auto group = runBoundedTaskGroup(20000, 4, [&](int, QPointer<OfflineCancellation>) -> QCoro::Task<void> {
        ++done;
        co_return;
    });
    const auto outcome = runTask(std::move(group), taskTimeoutMs);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.error);
    QCOMPARE(done, 20000);
}

void OfflineTranslatorTest::keepsOrderWithFourInFlight()
{
    FakeHttpServer server;
    // Later batches answer sooner, so replies complete out of order.
    server.setHandler([&](const RecordedRequest &request) -> std::optional<FakeResponse> {
        const int first = firstLineNumber(inputOf(request));
        return upperCaseReply(request).withDelay(std::chrono::milliseconds(5 + (60 - first)));
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    QStringList lines = numberedLines(60);
    // Adds a whitespace-only line at index 10 and, once that insertion has shifted the list, an
    // empty line at index 31. Both must come back unchanged and are not counted in the batches.
    lines.insert(10, u"   "_qs);
    lines.insert(31, u""_qs);
    // The trailing newline must survive the round trip as well.
    const QString text = lines.join(u'\n') + u'\n';

    const QString result = await(translator.translate(text, u"English"_qs, u"German"_qs, QString(), {}));
    QCOMPARE(result, text.toUpper());
    // Sixty lines in batches of 3 give 20 requests; a blank line sent in a batch would raise the
    // count to 21.
    QCOMPARE(server.requestCount(), 20); // 60 short lines go in batches of 3
    // The peak shows that exactly four requests ran at once. The final inFlight count shows that
    // every token was released, and ensureCalls shows that readiness was asked for once for the
    // whole text.
    QCOMPARE(engine.maxInFlight, 4);
    QCOMPARE(engine.inFlight, 0);
    QCOMPARE(engine.ensureCalls, 1);
    QCOMPARE(engine.successes, 20);
}

void OfflineTranslatorTest::firstFailureCancelsTheRest()
{
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (inputOf(request).contains(u"line 6"_qs))
            return FakeResponse::json(500, "{\"error\":\"boom\"}");
        return FakeResponse::stall();
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    // The bound of 5 s is below the 10 s chat time-out, so finishing within it means the stalled
    // requests were cancelled rather than left to time out.
    QElapsedTimer clock;
    clock.start();
    const auto error =
        translationErrorOf(translator.translate(numberedLines(30).join(u'\n'), u"English"_qs, u"German"_qs, {}, {}));
    QVERIFY(error);
    QCOMPARE(error->kind(), TranslationError::Kind::http);
    QCOMPARE(error->status(), 500);
    QVERIFY2(clock.elapsed() < 5000, "stalled requests were not cancelled");
    QCOMPARE(engine.inFlight, 0);
    // Three stalled batches, and the failing one: two attempts, then two for its first half.
    QCOMPARE(server.requestCount(), 3 + 4);
}

void OfflineTranslatorTest::ladder_data()
{
    // "reject" answers with text unrelated to the input, "length" sends the right text cut off by
    // the token limit, and "reasoning" puts the text only in reasoning_content. A number is
    // answered with that HTTP status.
    QTest::addColumn<QString>("firstAttempt");  // "reject", "503", "500", "length", "reasoning"
    QTest::addColumn<QString>("secondAttempt");
    QTest::addColumn<int>("expectedStatus");     // 0: badResponse

    QTest::newRow("always rejected") << u"reject"_qs << u"reject"_qs << 0;
    QTest::newRow("always failing") << u"503"_qs << u"503"_qs << 503;
    QTest::newRow("rejection keeps the error on record") << u"503"_qs << u"reject"_qs << 503;
    QTest::newRow("a later error replaces the record") << u"reject"_qs << u"500"_qs << 500;
    QTest::newRow("cut off by the token limit") << u"length"_qs << u"length"_qs << 0;
    QTest::newRow("reasoning without content") << u"reasoning"_qs << u"reasoning"_qs << 0;
}

void OfflineTranslatorTest::ladder()
{
    QFETCH(QString, firstAttempt);
    QFETCH(QString, secondAttempt);
    QFETCH(int, expectedStatus);

    FakeHttpServer server;
    server.setHandler([&](const RecordedRequest &request) -> std::optional<FakeResponse> {
        // The first attempt goes out at temperature 0 and the retry at a higher temperature, so
        // the temperature tells which rung of the ladder a request is on. A missing temperature
        // reads as 0.
        const bool second = bodyOf(request).value(u"temperature"_qs).toDouble() > 0;
        const QString mode = second ? secondAttempt : firstAttempt;
        const QString good = inputOf(request).toUpper();
        if (mode == u"reject"_qs)
            return chatReply(u"la la la la"_qs);
        if (mode == u"length"_qs)
            return chatReply(good, u"length"_qs);
        if (mode == u"reasoning"_qs)
            return chatReply(QString(), u"stop"_qs, {{u"reasoning_content"_qs, good}});
        // Only the numeric modes reach this line, so toInt gives 503 or 500.
        return FakeResponse::json(mode.toInt(), "{\"error\":\"no\"}");
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    const auto error = translationErrorOf(
        translator.translateLines(numberedLines(16), u"English"_qs, u"German"_qs, {}, {}, 0));
    QVERIFY(error);
    if (expectedStatus == 0) {
        QCOMPARE(error->kind(), TranslationError::Kind::badResponse);
    } else {
        QCOMPARE(error->kind(), TranslationError::Kind::http);
        QCOMPARE(error->status(), expectedStatus);
    }

    // Two attempts at each depth, always on the first half: 16, 8, 4, 2 and 1 lines.
    QList<int> linesPerRequest;
    for (const RecordedRequest &request : server.requests())
        linesPerRequest.append(int(inputOf(request).split(u'\n').size()));
    // After both attempts on a batch fail, only its first half is sent next, so 16 lines end after
    // ten requests. The second halves are never tried.
    QCOMPARE(linesPerRequest, (QList<int>{16, 16, 8, 8, 4, 4, 2, 2, 1, 1}));
    // Only replies that carry text count as use of the server.
    QCOMPARE(engine.successes, (firstAttempt == u"reject"_qs ? 5 : 0) + (secondAttempt == u"reject"_qs ? 5 : 0));
}

void OfflineTranslatorTest::contextSizeRefusalIsNotResent()
{
    // The server's answer to a prompt longer than its slot; here: more than 4 lines.
    const QByteArray refusal = R"({"error":{"code":400,"message":"the request exceeds the available context size, )"
                               R"(try increasing it","type":"exceed_context_size_error","n_prompt_tokens":5120,)"
                               R"("n_ctx":3072}})";
    FakeHttpServer server;
    server.setHandler([&](const RecordedRequest &request) -> std::optional<FakeResponse> {
        // A refused batch is refused again at every size above 4 lines, and a line containing
        // "huge" is always refused.
        if (inputOf(request).split(u'\n').size() > 4 || inputOf(request).contains(u"huge"_qs))
            return FakeResponse::json(400, refusal);
        return upperCaseReply(request);
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    // Each refused request goes out once; its halves are tried.
    const QStringList result = await(translator.translateLines(numberedLines(16), u"English"_qs, u"German"_qs, {}, {}, 0));
    QCOMPARE(result.size(), 16);
    QCOMPARE(result.first(), u"LINE 0"_qs);
    QList<int> linesPerRequest;
    for (const RecordedRequest &request : server.requests())
        linesPerRequest.append(int(inputOf(request).split(u'\n').size()));
    QCOMPARE(linesPerRequest, (QList<int>{16, 8, 4, 4, 8, 4, 4}));

    // A single line that does not fit: one request, and the user reads that the paragraph is
    // too long, not the server's advice to enlarge its context.
    server.clearRequests();
    // Run directly rather than through translationErrorOf, because the error expected here is an
    // OfflineEngineError.
    const TaskOutcome<QStringList> outcome = runTask(
        translator.translateLines({u"huge line"_qs}, u"English"_qs, u"German"_qs, {}, {}, 0), taskTimeoutMs);
    QVERIFY(outcome.finished);
    const auto error = outcome.errorAs<OfflineEngineError>();
    QVERIFY(error);
    // One line cannot be halved, so the refusal ends translation at once, with a text about
    // paragraph length.
    QVERIFY(error->isQwen(OfflineEngineError::paragraphTooLong));
    QCOMPARE(error->errorDescription(), u"A paragraph is too long for the offline engine. Split it into shorter "
                                        u"paragraphs and translate again."_qs);
    QCOMPARE(server.requestCount(), 1);
}

void OfflineTranslatorTest::endlessReplyIsNotReadToItsEnd()
{
    // A reply that never ends: read whole it would fill the memory until the time-out.
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &) -> std::optional<FakeResponse> {
        FakeResponse endless = FakeResponse::json(200, {});
        // Offset 0 opens a JSON string that is never closed; every later read returns another 64
        // KiB of filler, so the body never ends.
        endless.stream = [](qint64 offset) {
            // Static, so every read returns the same buffer instead of building a new one.
            static const QByteArray filler(64 * 1024, 'a');
            return offset == 0 ? QByteArray(R"({"choices":[{"message":{"content":")") : filler;
        };
        return endless;
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslatorOptions options = quickOptions();
    // The test passes only if the client turns the oversized body into a badResponse error;
    // whatever the 5 s time-out raises instead fails the check.
    options.chat.timeout = 5s;
    // Talks to the chat client directly, without the batching and retry ladder of
    // OfflineTranslator.
    LocalChatClient chat(engine, options.chat);

    TaskOutcome<QString> outcome = runTask(
        chat.sendLocalChatCompletion({u"Hello there"_qs}, u"English"_qs, u"German"_qs, {}, {}, false), taskTimeoutMs);
    QVERIFY(outcome.finished);
    const auto error = outcome.errorAs<TranslationError>();
    QVERIFY2(error, "expected a TranslationError, not a time-out");
    QCOMPARE(error->kind(), TranslationError::Kind::badResponse);
}

void OfflineTranslatorTest::localServerRedirectsAreNotFollowed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("otherOrigin"); // else another path of the same server
    // Each redirect status is tried once towards another server and once towards another path on
    // the same server.
    for (int status : {301, 302, 303, 307, 308}) {
        QTest::addRow("%d to another address", status) << status << true;
        QTest::addRow("%d on the same server", status) << status << false;
    }
}

void OfflineTranslatorTest::localServerRedirectsAreNotFollowed()
{
    QFETCH(int, status);
    QFETCH(bool, otherOrigin);
    // Whatever listens on the server's port and redirects is not our server: the key and the
    // user's text go nowhere else, and nothing that answers there is taken for a translation.
    FakeHttpServer elsewhere;
    FakeHttpServer server;
    for (FakeHttpServer *peer : {&elsewhere, &server}) {
        // Both servers answer under /landing as if healthy and with a planted translation, so
        // following any redirect would look like success.
        peer->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
            if (request.path.startsWith(u"/landing"_qs))
                return request.path.endsWith(u"health"_qs) ? FakeResponse::json(200, R"({"status":"ok"})")
                                                           : chatReply(u"PLANTED"_qs);
            return std::nullopt;
        });
    }
    // Gives an absolute URL on the other server, or a bare path on the same server.
    const auto target = [&](const QString &path) {
        return otherOrigin ? elsewhere.url(u"/landing"_qs + path) : u"/landing"_qs + path;
    };
    server.route("POST", u"/v1/chat/completions"_qs, FakeResponse::redirect(status, target(u"/chat"_qs)));
    server.route("GET", u"/health"_qs, FakeResponse::redirect(status, target(u"/health"_qs)));
    FakeEngine engine(server.baseUrl());
    LocalChatClient chat(engine, quickOptions().chat);

    TaskOutcome<QString> outcome = runTask(
        chat.sendLocalChatCompletion({u"Hello there"_qs}, u"English"_qs, u"German"_qs, {}, {}, false), taskTimeoutMs);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::redirectRefused);
    QCOMPARE(error->errorDescription(),
             u"The server redirected the request to an address that is not followed."_qs);

    // The health probe must refuse the redirect too and report the server as unhealthy.
    TaskOutcome<bool> healthy = runTask(isServerHealthy(server.port(), u"KEY123"_qs, 5s), taskTimeoutMs);
    QVERIFY(healthy.finished);
    QCOMPARE(healthy.value, std::optional(false));

    // The two requests are the chat request and the health probe. A followed same-server redirect
    // would have made a third request here, and a followed cross-server one would show up on the
    // other server.
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(elsewhere.requestCount(), 0);
    QCOMPARE(engine.successes, 0);
}

void OfflineTranslatorTest::secondAttemptRecoversAndRequestForm()
{
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        const bool second = bodyOf(request).value(u"temperature"_qs).toDouble() > 0;
        return chatReply(inputOf(request).toUpper(), second ? u"stop"_qs : u"length"_qs);
    });
    // This handler is replaced before any request is made; the one set below answers both
    // attempts.
    FakeEngine engine(server.baseUrl(), OfflineEngineVariant::lmt60_4b);
    OfflineTranslator translator(engine, quickOptions());

    const QStringList lines{u"Hello there"_qs};
    // LMT-60 puts the target name and the line instruction after the input; answer the line.
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        const bool second = bodyOf(request).value(u"temperature"_qs).toDouble() > 0;
        const QString content = userContent(request);
        // With this variant the input is the third line of the user content.
        const QString input = content.section(u'\n', 2, 2);
        // The first attempt is cut off by the token limit and the retry finishes, so the line has
        // to come from the second request.
        return chatReply(input.toUpper(), second ? u"stop"_qs : u"length"_qs);
    });
    const QStringList result = await(translator.translateLines(lines, u"English (US)"_qs, u"German"_qs, {}, {}, 0));
    QCOMPARE(result, QStringList{u"HELLO THERE"_qs});
    QCOMPARE(server.requestCount(), 2);

    const RecordedRequest first = server.requests().at(0);
    QCOMPARE(first.method, QByteArray("POST"));
    QCOMPARE(first.path, u"/v1/chat/completions"_qs);
    // The key comes from the endpoint that FakeEngine reports.
    QCOMPARE(first.header("Authorization"), QByteArray("Bearer KEY123"));
    QCOMPARE(first.header("Content-Type"), QByteArray("application/json"));
    const QJsonObject body = bodyOf(first);
    // The model name is taken from the engine variant.
    QCOMPARE(body.value(u"model"_qs).toString(), u"lmt-60-4b"_qs);
    QCOMPARE(body.value(u"temperature"_qs).toDouble(), 0.0);
    QCOMPARE(body.value(u"stream"_qs), QJsonValue(false));
    QCOMPARE(body.value(u"messages"_qs).toArray().first().toObject().value(u"role"_qs).toString(), u"system"_qs);
    QCOMPARE(bodyOf(server.requests().at(1)).value(u"temperature"_qs).toDouble(), 0.3);
    // Only the retry counts as a success; the cut-off first reply does not.
    QCOMPARE(engine.successes, 1);
}

void OfflineTranslatorTest::tokenBudgetInRequests()
{
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        return upperCaseReply(request);
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    // Clears the record first, so lastRequest is the last request of this translation; when the
    // text needs several requests, the budget read is that of the last one.
    auto maxTokensFor = [&](const QStringList &lines) {
        server.clearRequests();
        await(translator.translateLines(lines, u"English"_qs, u"German"_qs, {}, {}, 0));
        return bodyOf(server.lastRequest()).value(u"max_tokens"_qs).toInt();
    };
    // A 100-character line gets a budget of 768 tokens; a line of 999 characters plus a space gets
    // 2512.
    QCOMPARE(maxTokensFor({QString(100, u'a')}), 768);
    QCOMPARE(maxTokensFor({QString(999, u'a') + u' '}), 2512);

    // A long batch: the budget leaves room for the prompt inside the slot of 3072 tokens
    // (counting the prompt generously at one token per 4 bytes).
    QStringList longBatch;
    // Twenty lines of 99 characters, each line made of a different letter, so no two lines are
    // equal.
    for (int i = 0; i < 20; ++i)
        longBatch.append(QString(99, QChar(u'a' + i)));
    const int budget = maxTokensFor(longBatch);
    const int promptBytes = int(userContent(server.lastRequest()).toUtf8().size());
    QVERIFY2(budget < 4096, qPrintable(QString::number(budget)));
    // Counting one prompt token per 4 bytes of user content, the prompt plus the budget must fit
    // in kLocalServerSlotTokens, while the budget stays at least 1024.
    QVERIFY2(budget + promptBytes / 4 <= kLocalServerSlotTokens, qPrintable(QString::number(budget)));
    QVERIFY(budget >= 1024);
}

void OfflineTranslatorTest::jsonDocuments_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The number of chat requests expected: one for each string that gets translated, or one for
    // the whole input when it is sent as lines.
    QTest::addColumn<int>("requests");

    // Only translated strings change: the rest comes back exactly as it came.
    QTest::newRow("nothing to translate, compact") << u"{\"id\": \"abc\", \"n\": 3}"_qs << u"{\"id\": \"abc\", \"n\": 3}"_qs << 0;
    // Pretty input comes back without its final newline.
    QTest::newRow("nothing to translate, pretty") << u"[\n  \"abc\"\n]\n"_qs << u"[\n  \"abc\"\n]"_qs << 0;
    QTest::newRow("only strings with words")
        << u"{\"title\":\"Hello world\",\"id\":\"abc123\",\"n\":3}"_qs
        << u"{\"title\":\"HELLO WORLD\",\"id\":\"abc123\",\"n\":3}"_qs << 1;
    // The markdown fence around the document is dropped, and the escaped slashes in the URL keep
    // their escaping.
    QTest::newRow("fence is dropped")
        << u"```json\n{\n  \"a\": \"b c\",\n  \"url\": \"http:\\/\\/x\\/y\"\n}\n```"_qs
        << u"{\n  \"a\": \"B C\",\n  \"url\": \"http:\\/\\/x\\/y\"\n}"_qs << 1;
    // The key "a.b" and the nested path a.b are separate leaves; mixing them up would write one
    // translation into both.
    QTest::newRow("dotted name beside nested object")
        << u"{\"a.b\":\"x y\",\"a\":{\"b\":\"p q\"}}"_qs << u"{\"a.b\":\"X Y\",\"a\":{\"b\":\"P Q\"}}"_qs << 2;
    QTest::newRow("a name given twice keeps both texts")
        << u"{\"a\":\"x y\",\"a\":\"p q\"}"_qs << u"{\"a\":\"X Y\",\"a\":\"P Q\"}"_qs << 2;
    QTest::newRow("numbers of any size and precision")
        << u"{\"n\":123456789012345678901234567890,\"e\":1e400,\"x\":0.10000000000000000001,\"t\":\"say \\\"hi\\\" now\"}"_qs
        << u"{\"n\":123456789012345678901234567890,\"e\":1e400,\"x\":0.10000000000000000001,\"t\":\"SAY \\\"HI\\\" NOW\"}"_qs
        << 1;
    QTest::newRow("Cyrillic word") << u"[\"привет\",\"x\"]"_qs << u"[\"ПРИВЕТ\",\"x\"]"_qs << 1;
    // A document that is not an object or array, or does not parse, is translated as plain lines
    // instead, so "{oops: 1" is upper-cased whole.
    QTest::newRow("a number takes the line road") << u"42"_qs << u"42"_qs << 1;
    QTest::newRow("broken JSON takes the line road") << u"{oops: 1"_qs << u"{OOPS: 1"_qs << 1;
}

void OfflineTranslatorTest::jsonDocuments()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, requests);

    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        return upperCaseReply(request);
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    QCOMPARE(await(translator.translate(input, u"English"_qs, u"German"_qs, {}, {})), expected);
    QCOMPARE(server.requestCount(), requests);
}

void OfflineTranslatorTest::jsonLeavesGetTheirOwnHints()
{
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        return upperCaseReply(request);
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    // Each JSON leaf is sent on its own, and only the hints that match its text go with it.
    const GlossaryHintMap hints{{u"cat"_qs, {u"Katze"_qs}}, {u"dog"_qs, {u"Hund"_qs}}};
    const QString result = await(translator.translate(u"{\"a\":\"the cat\",\"b\":\"the dog\"}"_qs, u"English"_qs,
                                                      u"German"_qs, {}, hints));
    QCOMPARE(result, u"{\"a\":\"THE CAT\",\"b\":\"THE DOG\"}"_qs);
    QCOMPARE(server.requestCount(), 2);
    for (const RecordedRequest &request : server.requests()) {
        const QString content = userContent(request);
        const bool cat = inputOf(request) == u"the cat"_qs;
        // Hints appear in the user content as "term = translation".
        QCOMPARE(content.contains(u"cat = Katze"_qs), cat);
        QCOMPARE(content.contains(u"dog = Hund"_qs), !cat);
    }
}

void OfflineTranslatorTest::engineNotInstalled()
{
    FakeHttpServer server;
    FakeEngine engine(server.baseUrl());
    // An unusable engine must fail before readiness is asked for and before any request is made.
    engine.usable = false;
    OfflineTranslator translator(engine, quickOptions());
    const auto error = translationErrorOf(translator.translate(u"Hello"_qs, u"English"_qs, u"German"_qs, {}, {}));
    QVERIFY(error);
    QCOMPARE(error->kind(), TranslationError::Kind::offlineEngineMissing);
    QCOMPARE(engine.ensureCalls, 0);
    QCOMPARE(server.requestCount(), 0);
}

void OfflineTranslatorTest::notInstalledTextPointsIntoTheSettingsWindow_data()
{
    QTest::addColumn<AppLanguage>("language");
    // Every interface language except the system setting gets a row named after its raw value.
    for (const AppLanguage language : allAppLanguages) {
        if (language != AppLanguage::system)
            QTest::newRow(qPrintable(rawValue(language))) << language;
    }
}

void OfflineTranslatorTest::notInstalledTextPointsIntoTheSettingsWindow()
{
    // The text leads to the install button by the names the settings window shows: its
    // category, its section and the button's own title (without the ellipsis of a button
    // that opens more).
    QFETCH(AppLanguage, language);
    TestStores stores;
    // Stores the language both in the test defaults and, through the guard, as the shown interface
    // language, so both lookups see the same language.
    stores.defaults->setString(u"vx.appLanguage"_qs, rawValue(language));
    const test::InterfaceLanguageGuard shownIn(language);

    const QString text = TranslationError::offlineEngineMissing().errorDescription();
    // U+2026 is the ellipsis character; it is removed from the button title before searching the
    // error text.
    const QString button = offlineEngineActionTitle(OfflineEngineAction::install).remove(QChar(0x2026)).trimmed();
    // The settings window name, the translation category, the AI Provider section and the install
    // button.
    const QStringList places{localizedText(language, u"Settings"_qs),
                             settingsCategoryTitle(SettingsCategory::translation),
                             localizedText(language, u"AI Provider"_qs), button};
    for (const QString &place : places)
        QVERIFY2(text.contains(place), qPrintable(place + u" is not named in: "_qs + text));
    if (language == AppLanguage::english) {
        QVERIFY2(text.contains(u" click "_qs), qPrintable(text));
        QVERIFY2(!text.contains(u"tap"_qs), qPrintable(text));
    }
}

void OfflineTranslatorTest::blankTextSendsNothing()
{
    FakeHttpServer server;
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());
    // A text of only spaces, tabs and line ends has nothing to translate: readiness is still asked
    // for once, but no request goes out, and the result is a badResponse error.
    const auto error = translationErrorOf(translator.translate(u"  \n\t\r\n"_qs, u"English"_qs, u"German"_qs, {}, {}));
    QVERIFY(error);
    QCOMPARE(error->kind(), TranslationError::Kind::badResponse);
    QCOMPARE(engine.ensureCalls, 1);
    QCOMPARE(server.requestCount(), 0);
}

void OfflineTranslatorTest::crlfTextKeepsLineEnds()
{
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        return upperCaseReply(request);
    });
    FakeEngine engine(server.baseUrl());
    OfflineTranslator translator(engine, quickOptions());

    const QString result =
        await(translator.translate(u"Hello\r\n\r\nWorld\r\n"_qs, u"English"_qs, u"German"_qs, {}, {}));
    QCOMPARE(result, u"HELLO\r\n\r\nWORLD\r\n"_qs);
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(inputOf(server.lastRequest()), u"Hello\nWorld"_qs);
}

void OfflineTranslatorTest::stoppedServerIsBusy()
{
    FakeHttpServer server;
    FakeEngine engine(server.baseUrl());
    // With no current endpoint, translating must report the engine as busy and send nothing.
    engine.stopped = true;
    OfflineTranslator translator(engine, quickOptions());
    const auto error =
        translationErrorOf(translator.translateLines({u"Hello"_qs}, u"English"_qs, u"German"_qs, {}, {}, 0));
    QVERIFY(error);
    QCOMPARE(error->kind(), TranslationError::Kind::offlineEngineBusy);
    QCOMPARE(server.requestCount(), 0);
}

// Runs the test slots in a QCoreApplication, whose event loop drives the coroutines, timers and
// the fake server.
QTEST_GUILESS_MAIN(OfflineTranslatorTest)
#include "tst_offline_translator.moc"
