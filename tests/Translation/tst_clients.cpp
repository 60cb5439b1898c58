/*
 * Exercises the translation clients against a local FakeHttpServer. Each test routes canned or
 * generated replies, runs a request through dispatchTranslation or one of the send functions via
 * awaitTask, then checks the recorded requests, the returned value or error, and the "API HTTP"
 * marks in the shared TranslationTrace. init gives each test fresh TestStores and a restarted
 * trace. cleanup unsets every endpoint override and the HttpClient time-out cap, so no environment
 * variable or cap carries into the next test. Each data-driven test pairs a _data slot, which adds
 * columns and rows, with a slot that QFETCHes them by the same names and types.
 */
#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessMemory.h"
#include "support/TestStores.h"

#include "Services/Translation/ChatCompletionsClient.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/ProviderClients.h"
#include "Services/Translation/ProviderEndpoint.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

// Registering AIProvider as a metatype lets QTest::addColumn<AIProvider> and QFETCH use it as a
// data column type.
Q_DECLARE_METATYPE(AIProvider)

namespace {

// Holds every endpoint override variable. pointEveryProviderAt sets all eight and cleanup unsets
// all eight. A variable left out of this list would neither reach the fake server nor be cleared
// between tests.
const char *const kEndpointVariables[] = {"VELARIX_ENDPOINT_OPENAI",    "VELARIX_ENDPOINT_DEEPSEEK",
                                          "VELARIX_ENDPOINT_MISTRAL",   "VELARIX_ENDPOINT_XAI",
                                          "VELARIX_ENDPOINT_GEMINI",    "VELARIX_ENDPOINT_ANTHROPIC",
                                          "VELARIX_ENDPOINT_DEEPL_FREE", "VELARIX_ENDPOINT_DEEPL_PRO"};

// Points every provider at one server, so the tests tell providers apart only by request path, as
// translationPath lists them.
void pointEveryProviderAt(const FakeHttpServer &server)
{
    for (const char *variable : kEndpointVariables)
        qputenv(variable, server.baseUrl().toString().toUtf8());
}

// Builds a minimal chat-completions reply: one choice whose assistant message carries the given
// content. QJsonObject sorts keys, so chatReply("ok") serializes as
// {"choices":[{"message":{"content":"ok","role":"assistant"}}]}.
QByteArray chatReply(const QString &content)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("choices"),
                                      QJsonArray{QJsonObject{{QStringLiteral("message"),
                                                              QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                                          {QStringLiteral("content"), content}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// A body that is not a JSON object parses to an empty QJsonObject, so a later comparison fails
// instead of crashing.
QJsonObject jsonBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The "API HTTP …" lines of the shared trace, "label · detail" each.
QStringList httpMarks()
{
    // Keeps only the text from "API HTTP" onward on each line, dropping whatever precedes it, so
    // the expected marks need not know that prefix.
    QStringList marks;
    for (const QString &line : TranslationTrace::shared().report().split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QLatin1String("API HTTP"));
        if (at >= 0)
            marks << line.mid(at);
    }
    return marks;
}

// Fills every field the dispatcher reads, using the provider's default model. The default key
// "sk-secret-123" is the string errorMapping searches for, to show a key never reaches a message.
TranslationRequest requestFor(AIProvider provider, const QString &key = QStringLiteral("sk-secret-123"))
{
    TranslationRequest request;
    request.text = QStringLiteral("Good morning");
    request.provider = provider;
    request.apiKey = key;
    request.model = defaultModel(provider);
    request.systemPrompt = QStringLiteral("Translate into German.");
    request.sourceLanguage = QStringLiteral("English (US)");
    request.targetLanguage = QStringLiteral("German");
    return request;
}

// Gives the path the fake server must route for each provider. The default branch covers every
// provider not listed, here chatGPT, mistral and grok. The gemini path embeds the default model,
// so a gemini request with another model would miss this route.
QString translationPath(AIProvider provider)
{
    switch (provider) {
    case AIProvider::deepSeek: return QStringLiteral("/chat/completions");
    case AIProvider::claude: return QStringLiteral("/v1/messages");
    case AIProvider::deepL: return QStringLiteral("/v2/translate");
    case AIProvider::gemini: return QStringLiteral("/v1beta/models/") + defaultModel(AIProvider::gemini) + QStringLiteral(":generateContent");
    default: return QStringLiteral("/v1/chat/completions");
    }
}

} // namespace

// QTest runs each private slot as a test, calling init before and cleanup after each one. A slot
// named X_data supplies the rows for slot X.
class ClientsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void normalizedModelIds_data();
    void normalizedModelIds();
    void chatRequestBodyPerModel_data();
    void chatRequestBodyPerModel();
    void parameterFallback_data();
    void parameterFallback();
    void geminiShape();
    void anthropicShape();
    void deepLShape_data();
    void deepLShape();
    void replyParsing_data();
    void replyParsing();
    void errorMapping_data();
    void errorMapping();
    void hugeAnswersAreRefusedNamingTheProvider_data();
    void hugeAnswersAreRefusedNamingTheProvider();
    void theTextNeverFollowsARedirectToAnotherOrigin_data();
    void theTextNeverFollowsARedirectToAnotherOrigin();
    void addressThatDoesNotParseSendsNothing();
    void defaultHostsAreTheProvidersHttpsHosts();

private:
    // Held in an optional so init can build a fresh TestStores for each test and cleanup can
    // destroy it before the next one.
    std::optional<TestStores> m_stores;
};

void ClientsTest::init()
{
    m_stores.emplace();
    // Restarting the shared trace here means httpMarks sees only the lines written by the current
    // test.
    TranslationTrace::shared().start({});
}

void ClientsTest::cleanup()
{
    for (const char *variable : kEndpointVariables)
        qunsetenv(variable);
    // Clears the cap that errorMapping and hugeAnswersAreRefusedNamingTheProvider set, so later
    // tests do not inherit their short time-outs.
    HttpClient::setTimeoutCap(std::nullopt);
    m_stores.reset();
}

void ClientsTest::normalizedModelIds_data()
{
    // Each row pairs a model string with the id normalizedModelId must return. The rows expect
    // case folding, dropping an owner prefix and a trailing slash. A string made only of slashes
    // stays as it is.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("id");
    QTest::newRow("plain") << QStringLiteral("gpt-4o") << QStringLiteral("gpt-4o");
    QTest::newRow("owner prefix, upper case") << QStringLiteral("OpenAI/GPT-5-Mini") << QStringLiteral("gpt-5-mini");
    QTest::newRow("trailing slash") << QStringLiteral("deepseek/DeepSeek-Chat/") << QStringLiteral("deepseek-chat");
    QTest::newRow("only slashes") << QStringLiteral("//") << QStringLiteral("//");
}

void ClientsTest::normalizedModelIds()
{
    QFETCH(QString, model);
    QFETCH(QString, id);
    QCOMPARE(normalizedModelId(model), id);
}

void ClientsTest::chatRequestBodyPerModel_data()
{
    // Each row pairs a model with the exact extra body members expected for it. gpt-5.1 and
    // o4-mini expect none and an empty params list. deepseek-reasoner gets temperature but no
    // thinking member, unlike deepseek-chat.
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("extras");   // the extra members, compact JSON
    QTest::addColumn<QString>("params");   // the first "API HTTP begin" detail's list

    QTest::newRow("gpt-4o") << AIProvider::chatGPT << QStringLiteral("gpt-4o") << R"({"temperature":0.2})"
                            << QStringLiteral("temperature");
    QTest::newRow("gpt-5-nano") << AIProvider::chatGPT << QStringLiteral("gpt-5-nano")
                                << R"({"reasoning_effort":"minimal"})" << QStringLiteral("reasoning_effort");
    QTest::newRow("gpt-5") << AIProvider::chatGPT << QStringLiteral("gpt-5") << R"({"reasoning_effort":"minimal"})"
                           << QStringLiteral("reasoning_effort");
    QTest::newRow("gpt-5.1") << AIProvider::chatGPT << QStringLiteral("gpt-5.1") << "{}" << QString();
    QTest::newRow("o4-mini") << AIProvider::chatGPT << QStringLiteral("o4-mini") << "{}" << QString();
    QTest::newRow("deepseek-chat") << AIProvider::deepSeek << QStringLiteral("deepseek-chat")
                                   << R"({"temperature":0.2,"thinking":{"type":"disabled"}})"
                                   << QStringLiteral("temperature,thinking");
    QTest::newRow("deepseek-reasoner") << AIProvider::deepSeek << QStringLiteral("deepseek-reasoner")
                                       << R"({"temperature":0.2})" << QStringLiteral("temperature");
    QTest::newRow("owner-prefixed on mistral") << AIProvider::mistral << QStringLiteral("mistralai/Mistral-Small")
                                               << R"({"temperature":0.2})" << QStringLiteral("temperature");
    QTest::newRow("grok") << AIProvider::grok << QStringLiteral("grok-4") << R"({"temperature":0.2})"
                          << QStringLiteral("temperature");
}

void ClientsTest::chatRequestBodyPerModel()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, model);
    QFETCH(QString, extras);
    QFETCH(QString, params);

    FakeHttpServer server;
    pointEveryProviderAt(server);
    // Only the provider's own path is routed, so a request sent to any other path would not get
    // the chat reply.
    server.route("POST", translationPath(provider), FakeResponse::json(200, chatReply(QStringLiteral("Guten Morgen"))));

    TranslationRequest request = requestFor(provider);
    request.model = model;
    const auto outcome = awaitTask(dispatchTranslation(request));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("Guten Morgen"));
    // Exactly one request: a successful first attempt must not trigger any parameter fallback.
    QCOMPARE(server.requestCount(), 1);

    const RecordedRequest seen = server.lastRequest();
    QCOMPARE(seen.path, translationPath(provider));
    QCOMPARE(seen.header("Authorization"), QByteArray("Bearer sk-secret-123"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    // take removes model and messages as they are compared, so the remainder must equal extras
    // exactly. Any unexpected member fails that comparison.
    QJsonObject body = jsonBody(seen);
    QCOMPARE(body.take(QStringLiteral("model")).toString(), model);
    const QJsonArray expectedMessages{
        QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), request.systemPrompt}},
        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), request.text}}};
    QCOMPARE(body.take(QStringLiteral("messages")).toArray(), expectedMessages);
    QCOMPARE(body, QJsonDocument::fromJson(extras.toUtf8()).object());

    // A single successful attempt leaves exactly two marks, a begin listing the params and an end
    // saying ok. fromUtf8 is needed for the non-ASCII middle dot in the marks.
    QCOMPARE(httpMarks(), (QStringList{QString::fromUtf8("API HTTP begin · attempt 1; params ") + params,
                                       QString::fromUtf8("API HTTP end · attempt 1 ok")}));
}

void ClientsTest::parameterFallback_data()
{
    QTest::addColumn<QString>("model");
    // A row whose rejection is dropped and then accepted lists both replies. A row that always
    // fails lists one reply, which then answers every retry.
    QTest::addColumn<QList<int>>("statuses");      // the replies in turn (the last repeats)
    QTest::addColumn<QStringList>("replyBodies");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("finalStatus");          // 0: translated
    QTest::addColumn<QStringList>("sentParams");   // the extra members of each request, sorted

    // This body names both extras, so every retry in its row sees it again until nothing is left
    // to drop.
    const QString both = QStringLiteral("{\"error\":\"temperature and thinking are not supported\"}");
    // The first 400 names only thinking, so the second request keeps temperature alone and the 200
    // ends with two requests.
    QTest::newRow("rejected thinking is dropped, then ok")
        << QStringLiteral("deepseek-chat") << QList<int>{400, 200}
        << QStringList{QStringLiteral("{\"error\":\"unknown field thinking\"}"), QString::fromUtf8(chatReply(QStringLiteral("ok")))}
        << 2 << 0 << QStringList{QStringLiteral("temperature,thinking"), QStringLiteral("temperature")};
    // The traced order is: the first retry drops thinking, the second drops temperature, and the
    // third request carries no extras. Its 400 is then returned, which makes three requests in
    // all.
    QTest::newRow("both named: dropped in a fixed order, third failure thrown")
        << QStringLiteral("deepseek-chat") << QList<int>{400} << QStringList{both} << 3 << 400
        << QStringList{QStringLiteral("temperature,thinking"), QStringLiteral("thinking"), QString()};
    // Fallback needs the 400 body to name a parameter that was actually sent. "bad model" names
    // none, so the first failure is returned.
    QTest::newRow("400 naming nothing we sent: no retry")
        << QStringLiteral("gpt-4o") << QList<int>{400} << QStringList{QStringLiteral("{\"error\":\"bad model\"}")}
        << 1 << 400 << QStringList{QStringLiteral("temperature")};
    QTest::newRow("no extra parameters: a 400 is thrown at once")
        << QStringLiteral("o3") << QList<int>{400} << QStringList{QStringLiteral("temperature unsupported")} << 1 << 400
        << QStringList{QString()};
    QTest::newRow("422 naming a parameter: no retry")
        << QStringLiteral("gpt-4o") << QList<int>{422} << QStringList{QStringLiteral("temperature unsupported")} << 1
        << 422 << QStringList{QStringLiteral("temperature")};
    // The 400 'x' characters fill indexes 0 to 399, so "temperature" starts only at index 401. The
    // row expects the search to stop before it, so no retry happens.
    QTest::newRow("name only past the 400th character: not seen")
        << QStringLiteral("gpt-4o") << QList<int>{400}
        << QStringList{QString(400, QLatin1Char('x')) + QStringLiteral(" temperature")} << 1 << 400
        << QStringList{QStringLiteral("temperature")};
    // Dropping the only extra leaves an empty member list for the second request, shown as an
    // empty string in sentParams.
    QTest::newRow("gpt-5-mini drops reasoning_effort")
        << QStringLiteral("gpt-5-mini") << QList<int>{400, 200}
        << QStringList{QStringLiteral("Unsupported value: 'reasoning_effort'"), QString::fromUtf8(chatReply(QStringLiteral("ok")))}
        << 2 << 0 << QStringList{QStringLiteral("reasoning_effort"), QString()};
}

void ClientsTest::parameterFallback()
{
    QFETCH(QString, model);
    QFETCH(QList<int>, statuses);
    QFETCH(QStringList, replyBodies);
    QFETCH(int, requests);
    QFETCH(int, finalStatus);
    QFETCH(QStringList, sentParams);

    FakeHttpServer server;
    QList<FakeResponse> replies;
    // Statuses and replyBodies are paired by index, so both lists in a row must have the same
    // length.
    for (int i = 0; i < statuses.size(); ++i)
        replies << FakeResponse::json(statuses.at(i), replyBodies.at(i).toUtf8());
    server.routeSequence("POST", QStringLiteral("/v1/chat/completions"), replies);

    // Called directly with an explicit URL, so no endpoint variable is involved. The body's
    // prompt, key and text are arbitrary short strings.
    const auto outcome = awaitTask(sendChatWithParameterFallback(QStringLiteral("Hi"), QStringLiteral("p"),
                                                                 QStringLiteral("k"), model,
                                                                 server.url(QStringLiteral("/v1/chat/completions"))));
    QCOMPARE(server.requestCount(), requests);
    QStringList sent;
    // Rebuilds each request's extra member list. keys() comes back sorted and an empty object
    // joins to an empty string, which equals the QString() used in the data rows.
    for (const RecordedRequest &request : server.requests()) {
        QJsonObject body = jsonBody(request);
        body.remove(QStringLiteral("model"));
        body.remove(QStringLiteral("messages"));
        sent << body.keys().join(QLatin1Char(','));
    }
    QCOMPARE(sent, sentParams);

    const QStringList marks = httpMarks();
    // Every attempt leaves two marks: a begin, then either a retry or the final end. With three
    // requests the marks take indexes 0 to 5. Indexes 1 and 3 must be retry marks and index 5 is
    // the end.
    QCOMPARE(marks.size(), 2 * requests);
    for (int attempt = 1; attempt < requests; ++attempt)
        QVERIFY2(marks.at(2 * attempt - 1).startsWith(QString::fromUtf8("API HTTP retry · drop ")),
                 qPrintable(marks.at(2 * attempt - 1)));
    if (finalStatus == 0) {
        QVERIFY(outcome.value);
        QCOMPARE(marks.last(), QString::fromUtf8("API HTTP end · attempt %1 ok").arg(requests));
    } else {
        // On failure the outcome holds the last attempt's http error, with that attempt's status,
        // and the end mark quotes its description.
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::http);
        QCOMPARE(error->status(), qint64(finalStatus));
        QCOMPARE(marks.last(), QString::fromUtf8("API HTTP end · attempt %1 failed: %2")
                                   .arg(requests)
                                   .arg(error->errorDescription()));
    }
}

void ClientsTest::geminiShape()
{
    FakeHttpServer server;
    pointEveryProviderAt(server);
    // The model contains spaces so the test can check how the address is encoded. The route uses
    // the decoded path, while geminiGenerateContentAddress must return the %20 form.
    const QString model = QStringLiteral("gemini 2.5 flash");
    // The reply has two parts. Only the first, " Hallo ", is expected back, trimmed.
    server.route("POST", QStringLiteral("/v1beta/models/gemini 2.5 flash:generateContent"),
                 FakeResponse::json(200, R"({"candidates":[{"content":{"parts":[{"text":" Hallo "},{"text":"ignored"}]}}]})"));

    const auto outcome = awaitTask(sendGeminiGenerateContent(QStringLiteral("Hello"), QStringLiteral("Be brief."),
                                                             QStringLiteral("AIza-secret"), model));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("Hallo")); // only the first part, trimmed
    QVERIFY(geminiGenerateContentAddress(model).endsWith(QLatin1String("/v1beta/models/gemini%202.5%20flash:generateContent")));

    const RecordedRequest seen = server.lastRequest();
    // The key must travel only in the x-goog-api-key header. The next two checks rule out the
    // query string and the bearer header.
    QCOMPARE(seen.header("x-goog-api-key"), QByteArray("AIza-secret"));
    QVERIFY(seen.query.isEmpty()); // the key never travels in the address
    QVERIFY(!seen.hasHeader("Authorization"));
    // The whole body is compared, so any member added to the request, or any change to the 0.2
    // temperature, fails this test.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "system_instruction": {"parts": [{"text": "Be brief."}]},
        "contents": [{"role": "user", "parts": [{"text": "Hello"}]}],
        "generationConfig": {"temperature": 0.2}})").object();
    QCOMPARE(jsonBody(seen), expected);
}

void ClientsTest::anthropicShape()
{
    FakeHttpServer server;
    pointEveryProviderAt(server);
    // The reply mixes a thinking block that has text, two text blocks, and a text block whose text
    // is a number. The expected answer joins only the string texts, "  Bonjour" and " le monde  ",
    // then trims the result to "Bonjour le monde".
    server.route("POST", QStringLiteral("/v1/messages"),
                 FakeResponse::json(200, R"({"content":[{"type":"thinking","text":"hmm"},{"type":"text","text":"  Bonjour"},)"
                                         R"({"type":"text","text":" le monde  "},{"type":"text","text":7}]})"));
    const auto outcome = awaitTask(sendAnthropicMessages(QStringLiteral("Hello world"), QStringLiteral("To French."),
                                                         QStringLiteral("sk-ant"), QStringLiteral("claude-sonnet-4-5")));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("Bonjour le monde"));

    const RecordedRequest seen = server.lastRequest();
    QCOMPARE(seen.header("x-api-key"), QByteArray("sk-ant"));
    // The version header and its value are compared byte for byte, alongside the key in x-api-key.
    QCOMPARE(seen.header("anthropic-version"), QByteArray("2023-06-01"));
    // max_tokens 4096, temperature, system and a single user message form the full expected body.
    // Any member beyond these fails the comparison.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "model": "claude-sonnet-4-5", "max_tokens": 4096, "temperature": 0.2, "system": "To French.",
        "messages": [{"role": "user", "content": "Hello world"}]})").object();
    QCOMPARE(jsonBody(seen), expected);
}

void ClientsTest::deepLShape_data()
{
    // The key decides the host: ending in ":fx" selects the free server. The language names decide
    // target_lang and source_lang.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("freeHost");
    QTest::addColumn<QString>("targetLang");
    QTest::addColumn<QString>("sourceLang"); // empty: not sent

    // "Any Language" as the source means no source_lang member is sent.
    QTest::newRow("free key, automatic source") << QStringLiteral("abc:fx") << QStringLiteral("Any Language")
                                                << QStringLiteral("German") << true << QStringLiteral("DE") << QString();
    // An English target goes out with the US variant unless UK is named, while an English source
    // of either variant goes out as plain EN.
    QTest::newRow("pro key, English target") << QStringLiteral("abc") << QStringLiteral("German")
                                             << QStringLiteral("English") << false << QStringLiteral("EN-US")
                                             << QStringLiteral("DE");
    QTest::newRow("British English target keeps its variant")
        << QStringLiteral("abc") << QStringLiteral("French") << QStringLiteral("English (UK)") << false
        << QStringLiteral("EN-GB") << QStringLiteral("FR");
    QTest::newRow("English (US) source goes out as EN")
        << QStringLiteral("k:fx") << QStringLiteral("English (US)") << QStringLiteral("Russian") << true
        << QStringLiteral("RU") << QStringLiteral("EN");
    // The lower-case source name shows the language lookup ignores case.
    QTest::newRow("English (UK) source goes out as EN")
        << QStringLiteral("k") << QStringLiteral("english (uk)") << QStringLiteral("Polish") << false
        << QStringLiteral("PL") << QStringLiteral("EN");
    // ":fx" in the middle of the key does not count, so this key goes to the pro host. "auto" as
    // the source also sends no source_lang.
    QTest::newRow("':fx' must end the key") << QStringLiteral("k:fx:x") << QStringLiteral("auto")
                                            << QStringLiteral("Spanish") << false << QStringLiteral("ES") << QString();
}

void ClientsTest::deepLShape()
{
    QFETCH(QString, key);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, freeHost);
    QFETCH(QString, targetLang);
    QFETCH(QString, sourceLang);

    // Two servers with the same route: a wrong host choice would still translate, so only the
    // request counts reveal it.
    FakeHttpServer freeServer;
    FakeHttpServer proServer;
    qputenv("VELARIX_ENDPOINT_DEEPL_FREE", freeServer.baseUrl().toString().toUtf8());
    qputenv("VELARIX_ENDPOINT_DEEPL_PRO", proServer.baseUrl().toString().toUtf8());
    const FakeResponse reply = FakeResponse::json(200, R"({"translations":[{"detected_source_language":"EN","text":" Ja "}]})");
    freeServer.route("POST", QStringLiteral("/v2/translate"), reply);
    proServer.route("POST", QStringLiteral("/v2/translate"), reply);

    const auto outcome = awaitTask(sendDeepLTranslate(QStringLiteral("Yes"), source, target, key));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("Ja"));
    const FakeHttpServer &used = freeHost ? freeServer : proServer;
    const FakeHttpServer &unused = freeHost ? proServer : freeServer;
    QCOMPARE(used.requestCount(), 1);
    QCOMPARE(unused.requestCount(), 0);

    const RecordedRequest seen = used.lastRequest();
    // The key is sent after the "DeepL-Auth-Key " scheme word, exactly as given, with its ":fx"
    // suffix still attached.
    QCOMPARE(seen.header("Authorization"), QByteArray("DeepL-Auth-Key ") + key.toUtf8());
    // text is sent as a one-element array. source_lang is added only for rows that expect it.
    QJsonObject expected{{QStringLiteral("text"), QJsonArray{QStringLiteral("Yes")}},
                         {QStringLiteral("target_lang"), targetLang}};
    if (!sourceLang.isEmpty())
        expected.insert(QStringLiteral("source_lang"), sourceLang);
    QCOMPARE(jsonBody(seen), expected);
}

void ClientsTest::replyParsing_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QByteArray>("reply");
    // The error column is read only when translation is empty. "json" expects a JsonParseError and
    // any other value expects a badResponse TranslationError.
    QTest::addColumn<QString>("translation"); // empty: an error is expected
    QTest::addColumn<QString>("error");       // "badResponse" or "json"

    // Content that is only white space counts as no translation, just like empty content.
    QTest::newRow("chat: content of white space is no translation")
        << AIProvider::chatGPT << chatReply(QStringLiteral(" \n ")) << QString() << QStringLiteral("badResponse");
    QTest::newRow("chat: empty content") << AIProvider::mistral << chatReply(QString()) << QString()
                                         << QStringLiteral("badResponse");
    QTest::newRow("chat: no choices") << AIProvider::grok << QByteArray(R"({"choices":[]})") << QString()
                                      << QStringLiteral("badResponse");
    QTest::newRow("chat: content not a string") << AIProvider::deepSeek
                                                << QByteArray(R"({"choices":[{"message":{"content":null}}]})")
                                                << QString() << QStringLiteral("badResponse");
    // "[1,2]" is valid JSON that is not an object, so it is expected to be a badResponse rather
    // than a JSON parse error.
    QTest::newRow("chat: top level is a list") << AIProvider::chatGPT << QByteArray("[1,2]") << QString()
                                               << QStringLiteral("badResponse");
    QTest::newRow("chat: not JSON") << AIProvider::chatGPT << QByteArray("<html>oops</html>") << QString()
                                    << QStringLiteral("json");
    QTest::newRow("gemini: blank text") << AIProvider::gemini
                                        << QByteArray(R"({"candidates":[{"content":{"parts":[{"text":"  "}]}}]})")
                                        << QString() << QStringLiteral("badResponse");
    // A candidate without content, such as a safety-blocked one, must fail instead of yielding an
    // empty string.
    QTest::newRow("gemini: blocked, no content") << AIProvider::gemini
                                                 << QByteArray(R"({"candidates":[{"finishReason":"SAFETY"}]})")
                                                 << QString() << QStringLiteral("badResponse");
    QTest::newRow("anthropic: only another block type")
        << AIProvider::claude << QByteArray(R"({"content":[{"type":"tool_use","text":"x"}]})") << QString()
        << QStringLiteral("badResponse");
    // The only success row: a non-text block is skipped and the single text block is trimmed.
    QTest::newRow("anthropic: word among blocks")
        << AIProvider::claude << QByteArray(R"({"content":[{"type":"image"},{"type":"text","text":"  Wort  "}]})")
        << QStringLiteral("Wort") << QString();
    QTest::newRow("deepl: empty text") << AIProvider::deepL << QByteArray(R"({"translations":[{"text":""}]})")
                                       << QString() << QStringLiteral("badResponse");
    QTest::newRow("deepl: translations not objects") << AIProvider::deepL << QByteArray(R"({"translations":["Ja"]})")
                                                     << QString() << QStringLiteral("badResponse");
}

void ClientsTest::replyParsing()
{
    QFETCH(AIProvider, provider);
    QFETCH(QByteArray, reply);
    QFETCH(QString, translation);
    QFETCH(QString, error);

    FakeHttpServer server;
    pointEveryProviderAt(server);
    // One handler answers every path with the same 200 reply, so each provider's request gets it
    // whatever its path.
    server.setHandler([&](const RecordedRequest &) { return std::optional(FakeResponse::json(200, reply)); });
    const auto outcome = awaitTask(dispatchTranslation(requestFor(provider)));
    // One request only: a 200 reply that cannot be used is not retried.
    QCOMPARE(server.requestCount(), 1);
    if (!translation.isEmpty()) {
        QVERIFY(outcome.value);
        QCOMPARE(*outcome.value, translation);
        return;
    }
    QVERIFY(!outcome.value);
    if (error == QLatin1String("json")) {
        QVERIFY(outcome.errorAs<JsonParseError>());
    } else {
        const auto thrown = outcome.errorAs<TranslationError>();
        QVERIFY(thrown);
        QCOMPARE(thrown->kind(), TranslationError::Kind::badResponse);
    }
}

void ClientsTest::errorMapping_data()
{
    QTest::addColumn<AIProvider>("provider");
    // 0: the connection is dropped; -1: the server stalls; 1000 + status: an error reply that
    // repeats the request's key header.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("description");

    const QByteArray unused;
    // Every provider gets the same four rows, named with its rawValue so the row names stay
    // unique. Each HTTP row expects "API error <status>: <body>".
    for (AIProvider provider : {AIProvider::chatGPT, AIProvider::gemini, AIProvider::claude, AIProvider::deepSeek,
                                AIProvider::mistral, AIProvider::grok, AIProvider::deepL}) {
        const QByteArray name = rawValue(provider).toUtf8();
        QTest::newRow(name + " 401") << provider << 401 << QStringLiteral("API error 401: {\"error\":\"invalid key\"}");
        QTest::newRow(name + " 429") << provider << 429 << QStringLiteral("API error 429: {\"error\":\"invalid key\"}");
        QTest::newRow(name + " 500") << provider << 500 << QStringLiteral("API error 500: {\"error\":\"invalid key\"}");
        QTest::newRow(name + " dropped") << provider << 0 << QStringLiteral("The network connection was lost.");
    }
    // The handler echoes the whole key header. The row expects that value, scheme word included,
    // to show as "[redacted]".
    QTest::newRow("ChatGPT 401 echoing the request") << AIProvider::chatGPT << 1401
                                                      << QStringLiteral("API error 401: [redacted] refused");
    QTest::newRow("DeepL 403 echoing the request") << AIProvider::deepL << 1403
                                                    << QStringLiteral("API error 403: [redacted] refused");
    QTest::newRow("Claude 401 echoing the key") << AIProvider::claude << 1401
                                                << QStringLiteral("API error 401: [redacted] refused");
    // Stalled rows rely on the 250 ms cap to end as a time-out.
    QTest::newRow("ChatGPT stalled") << AIProvider::chatGPT << -1 << QStringLiteral("The request timed out.");
    QTest::newRow("Gemini stalled") << AIProvider::gemini << -1 << QStringLiteral("The request timed out.");
}

void ClientsTest::errorMapping()
{
    QFETCH(AIProvider, provider);
    QFETCH(int, status);
    QFETCH(QString, description);

    FakeHttpServer server;
    pointEveryProviderAt(server);
    // For echo rows, x-api-key is echoed where the request has it, as the claude client sends;
    // otherwise the Authorization header is echoed.
    server.setHandler([status](const RecordedRequest &request) {
        if (status > 1000) {
            const QByteArray echoed = request.hasHeader("x-api-key") ? request.header("x-api-key")
                                                                     : request.header("Authorization");
            return std::optional(FakeResponse::text(status - 1000, echoed + " refused"));
        }
        if (status == 0)
            return std::optional(FakeResponse::drop());
        if (status < 0)
            return std::optional(FakeResponse::stall());
        return std::optional(FakeResponse::json(status, "{\"error\":\"invalid key\"}"));
    });
    // A short cap keeps the stalled rows quick; cleanup removes it afterwards.
    HttpClient::setTimeoutCap(250ms);

    // This key ends in ":fx", so the deepL rows use the free endpoint. Both endpoints point at the
    // same server here, so the rows behave alike either way.
    const QString key = QStringLiteral("sk-secret-123:fx");
    const auto outcome = awaitTask(dispatchTranslation(requestFor(provider, key)));
    QVERIFY(!outcome.value);
    // Dropped and stalled rows are only required to reach the server at least once. The HTTP rows
    // below require exactly one request.
    QVERIFY(server.requestCount() >= 1);
    QString shown;
    if (status > 0) {
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::http);
        // status % 1000 turns an echo row's 1401 into 401 and leaves a plain 401 unchanged.
        QCOMPARE(error->status(), qint64(status % 1000));
        shown = error->errorDescription();
        QCOMPARE(server.requestCount(), 1); // not a 400: no fallback
    } else {
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        shown = error->errorDescription();
        // For network errors the raw what() text is also checked, not just the shown description.
        QVERIFY(!QString::fromUtf8(error->what()).contains(QLatin1String("sk-secret")));
    }
    QCOMPARE(shown, description);
    // The shown text must contain neither the key nor the local server's address.
    QVERIFY(!shown.contains(QLatin1String("sk-secret")));
    QVERIFY(!shown.contains(QLatin1String("127.0.0.1")));
}

void ClientsTest::hugeAnswersAreRefusedNamingTheProvider_data()
{
    QTest::addColumn<AIProvider>("provider");
    // Both ways are covered: a declared 400 MB length, and a body that simply keeps coming.
    QTest::addColumn<bool>("announced"); // 400 MB in Content-Length (then nothing), else streamed
    QTest::newRow("ChatGPT streaming 400 MB") << AIProvider::chatGPT << false;
    QTest::newRow("ChatGPT announcing 400 MB") << AIProvider::chatGPT << true;
    QTest::newRow("DeepL streaming 400 MB") << AIProvider::deepL << false;
    QTest::newRow("Gemini announcing 400 MB") << AIProvider::gemini << true;
}

void ClientsTest::hugeAnswersAreRefusedNamingTheProvider()
{
    QFETCH(AIProvider, provider);
    QFETCH(bool, announced);

    // A reply that opens like a translation and goes on for 400 MB, made while it is sent.
    constexpr qint64 kAnswerBytes = qint64(400) * 1024 * 1024;
    const QByteArray opening = R"({"choices":[{"message":{"content":")";
    const QByteArray filler(64 * 1024, 'a');
    // The generator is called with a byte offset. It returns the opening at 0, filler chunks after
    // that, and an empty array once the total is reached. huge and the lambda's captures must
    // outlive the request, as they do within this function.
    FakeResponse huge = FakeResponse::generated(kAnswerBytes, [&](qint64 offset) {
        if (offset >= kAnswerBytes)
            return QByteArray();
        return offset == 0 ? opening : filler;
    });
    // Stalling right after the opening means only the declared length can trigger the refusal
    // before the cap.
    if (announced)
        huge.stallAfterBytes = opening.size(); // the headers alone must tell
    else
        huge.streamSize = -1; // no length: the body ends when the connection closes
    FakeHttpServer server;
    pointEveryProviderAt(server);
    // The handler returns a copy of huge for each request, and huge stays alive until the test
    // ends.
    server.setHandler([&](const RecordedRequest &) { return std::optional(huge); });
    // An 8 s cap paired with the check below shows the refusal came from size, not from the
    // time-out.
    HttpClient::setTimeoutCap(8s);

    // Constructed just before the dispatch, so its reading covers only the request and the reply.
    const PeakResidentGrowth memory;
    QVERIFY(memory.isValid());
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = awaitTask(dispatchTranslation(requestFor(provider)));
    // finished confirms the task completed instead of being left pending.
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::replyTooLarge);
    // The message names the provider through displayName, for example the chat provider's display
    // name for the chatGPT rows.
    QCOMPARE(error->errorDescription(),
             QStringLiteral("The answer from %1 was far too large and was not read.").arg(displayName(provider)));
    QVERIFY2(elapsed.elapsed() < 8000, "refused only by the time-out");
    // Nothing like the answer was held: the bound is a few MB.
    QVERIFY2(memory.bytes() < 64 * 1024 * 1024, qPrintable(QString::number(memory.bytes())));
}

void ClientsTest::theTextNeverFollowsARedirectToAnotherOrigin_data()
{
    // Every provider is tried with 307 and 308, the two redirect codes that keep the method and
    // body, so following either would resend the text.
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<int>("status");
    for (AIProvider provider : {AIProvider::chatGPT, AIProvider::gemini, AIProvider::claude, AIProvider::deepSeek,
                                AIProvider::mistral, AIProvider::grok, AIProvider::deepL}) {
        for (int status : {307, 308})
            QTest::addRow("%s %d", qPrintable(rawValue(provider)), status) << provider << status;
    }
}

void ClientsTest::theTextNeverFollowsARedirectToAnotherOrigin()
{
    QFETCH(AIProvider, provider);
    QFETCH(int, status);
    FakeHttpServer elsewhere; // another port: another origin, answering like the provider would
    // The planted reply carries every provider's reply shape at once, so following the redirect
    // would yield "planted" for any provider.
    elsewhere.setHandler([](const RecordedRequest &) {
        return std::optional(FakeResponse::json(
            200, R"({"choices":[{"message":{"content":"planted"}}],"translations":[{"text":"planted"}],)"
                 R"("content":[{"type":"text","text":"planted"}],)"
                 R"("candidates":[{"content":{"parts":[{"text":"planted"}]}}]})"));
    });
    FakeHttpServer server;
    pointEveryProviderAt(server);
    server.setHandler([&](const RecordedRequest &request) {
        // The redirect keeps the same path on the other server, so the only difference is the
        // origin.
        return std::optional(FakeResponse::redirect(status, elsewhere.url(request.path)));
    });

    const auto outcome = awaitTask(dispatchTranslation(requestFor(provider)));
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::redirectRefused);
    QCOMPARE(error->errorDescription(),
             QStringLiteral("The server redirected the request to an address that is not followed."));
    // The provider server saw exactly one request carrying the text, and the other origin saw
    // none.
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(server.lastRequest().body.contains("Good morning"));
    QCOMPARE(elsewhere.requestCount(), 0);
}

void ClientsTest::addressThatDoesNotParseSendsNothing()
{
    FakeHttpServer server;
    // Free text, an address without a scheme, and an empty string are each expected to fail as
    // invalidURL before anything is sent.
    for (const QString &address : {QStringLiteral("not an address"), QStringLiteral("127.0.0.1/v1"), QString()}) {
        const auto chat = awaitTask(sendChatWithParameterFallback(QStringLiteral("a"), QStringLiteral("b"),
                                                                  QStringLiteral("k"), QStringLiteral("gpt-4o"), address));
        const auto error = chat.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::invalidURL);
    }
    // The anthropic override takes a value that does not parse, showing the environment route
    // fails the same way.
    qputenv("VELARIX_ENDPOINT_ANTHROPIC", "::::");
    const auto anthropic = awaitTask(sendAnthropicMessages(QStringLiteral("a"), QStringLiteral("b"),
                                                           QStringLiteral("k"), QStringLiteral("m")));
    QVERIFY(anthropic.errorAs<TranslationError>());
    QCOMPARE(anthropic.errorAs<TranslationError>()->kind(), TranslationError::Kind::invalidURL);
    // No begin mark is written when the address fails, and the unused server receives nothing.
    QVERIFY(httpMarks().isEmpty()); // nothing marked for an address that does not parse
    QCOMPARE(server.requestCount(), 0);
}

void ClientsTest::defaultHostsAreTheProvidersHttpsHosts()
{
    // With no override set, each base must be an https address with a host and must equal its
    // default.
    for (ProviderEndpoint endpoint : {ProviderEndpoint::openAI, ProviderEndpoint::deepSeek, ProviderEndpoint::mistral,
                                      ProviderEndpoint::xAI, ProviderEndpoint::gemini, ProviderEndpoint::anthropic,
                                      ProviderEndpoint::deepLFree, ProviderEndpoint::deepLPro}) {
        const QUrl base(endpointBase(endpoint));
        QCOMPARE(base.scheme(), QStringLiteral("https"));
        QVERIFY(!base.host().isEmpty());
        QCOMPARE(endpointBase(endpoint), defaultEndpointBase(endpoint));
        // The variable name is built from endpointEnvironmentName, so it must match an entry in
        // kEndpointVariables for cleanup to clear it.
        const QByteArray variable = "VELARIX_ENDPOINT_" + endpointEnvironmentName(endpoint).toLatin1();
        qputenv(variable.constData(), " http://127.0.0.1:9/proxy/ ");
        QCOMPARE(endpointAddress(endpoint, QStringLiteral("/v1/models")), QStringLiteral("http://127.0.0.1:9/proxy/v1/models"));
        // Unset within the loop, so the next endpoint's default checks do not see this override.
        qunsetenv(variable.constData());
    }
    // The free and pro defaults must differ, or the key-based host choice in deepLShape would have
    // no effect.
    QVERIFY(endpointBase(ProviderEndpoint::deepLFree) != endpointBase(ProviderEndpoint::deepLPro));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ClientsTest)
#include "tst_clients.moc"
