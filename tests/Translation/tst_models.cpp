#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/TestStores.h"

#include "Services/Translation/ModelLists.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"

#include <QTest>

using namespace velarix;
using namespace velarix::test;

Q_DECLARE_METATYPE(AIProvider)
Q_DECLARE_METATYPE(velarix::TranslationError::Kind)

namespace {

const char *const kEndpointVariables[] = {"VELARIX_ENDPOINT_OPENAI", "VELARIX_ENDPOINT_DEEPSEEK",
                                          "VELARIX_ENDPOINT_MISTRAL", "VELARIX_ENDPOINT_XAI",
                                          "VELARIX_ENDPOINT_GEMINI", "VELARIX_ENDPOINT_ANTHROPIC"};

// "id=label" per model, joined by ";" ("id" alone when the label is the id).
QString describe(const QList<RemoteModel> &models)
{
    QStringList parts;
    for (const RemoteModel &model : models)
        parts << (model.label == model.apiID ? model.apiID : model.apiID + QLatin1Char('=') + model.label);
    return parts.join(QLatin1Char(';'));
}

QByteArray openAIList(const QStringList &ids)
{
    QByteArray json = R"({"object":"list","data":[)";
    for (qsizetype i = 0; i < ids.size(); ++i)
        json += (i ? "," : "") + QByteArray(R"({"object":"model","id":")") + ids.at(i).toUtf8() + "\"}";
    return json + "]}";
}

} // namespace

class ModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listsAreFilteredAndOrdered_data();
    void listsAreFilteredAndOrdered();
    void providersWithoutAList_data();
    void providersWithoutAList();
    void unusableKeySendsNothing_data();
    void unusableKeySendsNothing();
    void badReplies_data();
    void badReplies();
    void listsHaveABoundOfTheirOwn_data();
    void listsHaveABoundOfTheirOwn();

private:
    std::optional<TestStores> m_stores;
    std::optional<FakeHttpServer> m_server;
};

void ModelsTest::init()
{
    m_stores.emplace();
    m_server.emplace();
    for (const char *variable : kEndpointVariables)
        qputenv(variable, m_server->baseUrl().toString().toUtf8());
}

void ModelsTest::cleanup()
{
    for (const char *variable : kEndpointVariables)
        qunsetenv(variable);
    m_server.reset();
    m_stores.reset();
}

void ModelsTest::listsAreFilteredAndOrdered_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("openai keeps chat models, sorted")
        << AIProvider::chatGPT
        << openAIList({QStringLiteral("gpt-4o"), QStringLiteral("gpt-4o-mini-tts"), QStringLiteral("o3-mini"),
                       QStringLiteral("dall-e-3"), QStringLiteral("text-embedding-3-small"),
                       QStringLiteral("chatgpt-4o-latest"), QStringLiteral("gpt-image-1"),
                       QStringLiteral("omni-moderation-latest")})
        << QStringLiteral("/v1/models") << QStringLiteral("chatgpt-4o-latest;gpt-4o;o3-mini");
    QTest::newRow("openai filters by the lower-cased id and keeps its case")
        << AIProvider::chatGPT
        << openAIList({QStringLiteral("GPT-4.1"), QStringLiteral("gpt-4o-realtime-preview"),
                       QStringLiteral("gpt-4o-search-preview"), QStringLiteral("o1"), QStringLiteral("o4-mini"),
                       QStringLiteral("gpt-3.5-turbo-instruct"), QStringLiteral("whisper-1"),
                       QStringLiteral("gpt-4o-transcribe"), QStringLiteral("gpt-audio")})
        << QStringLiteral("/v1/models") << QStringLiteral("GPT-4.1;o1;o4-mini");
    QTest::newRow("deepseek lists everything, sorted, upper case first")
        << AIProvider::deepSeek
        << QByteArray(R"({"data":[{"id":"deepseek-reasoner"},{"id":"Deepseek-Z"},{"id":""},{"id":5},{"name":"x"},)"
                      R"({"id":"deepseek-chat"}]})")
        << QStringLiteral("/models") << QStringLiteral(";Deepseek-Z;deepseek-chat;deepseek-reasoner");
    QTest::newRow("mistral drops embedding and moderation models")
        << AIProvider::mistral
        << openAIList({QStringLiteral("mistral-embed"), QStringLiteral("mistral-moderation-latest"),
                       QStringLiteral("codestral-latest"), QStringLiteral("mistral-large-latest")})
        << QStringLiteral("/v1/models") << QStringLiteral("codestral-latest;mistral-large-latest");
    QTest::newRow("xai keeps grok models")
        << AIProvider::grok
        << openAIList({QStringLiteral("grok-4"), QStringLiteral("aurora-image"), QStringLiteral("Grok-3-mini")})
        << QStringLiteral("/v1/models") << QStringLiteral("Grok-3-mini;grok-4");
    QTest::newRow("gemini keeps generating gemini and gemma models")
        << AIProvider::gemini
        << QByteArray(R"({"models":[
            {"name":"models/gemini-2.0-flash","displayName":"Gemini 2.0 Flash",
             "supportedGenerationMethods":["generateContent","countTokens"]},
            {"name":"models/text-embedding-004","displayName":"Embedding","supportedGenerationMethods":["embedContent"]},
            {"name":"models/gemini-embedding-001","supportedGenerationMethods":["embedContent"]},
            {"name":"models/imagen-3.0","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemma-3-27b-it","displayName":"","supportedGenerationMethods":["generateContent"]},
            {"name":"tunedModels/gemini-custom","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-1.5-pro","supportedGenerationMethods":"generateContent"},
            {"displayName":"nameless","supportedGenerationMethods":["generateContent"]},
            {"name":"models/aqa-gemini","displayName":"AQA","supportedGenerationMethods":["GENERATECONTENT"]}]})")
        << QStringLiteral("/v1beta/models")
        << QStringLiteral("gemini-2.0-flash=Gemini 2.0 Flash (gemini-2.0-flash);gemma-3-27b-it;tunedModels/gemini-custom");
    QTest::newRow("anthropic keeps the reply's order and labels by display name")
        << AIProvider::claude
        << QByteArray(R"({"data":[{"id":"claude-sonnet-4-5","display_name":"Claude Sonnet 4.5"},)"
                      R"({"id":"claude-3-haiku","display_name":""},{"display_name":"no id"},)"
                      R"({"id":"claude-opus-4-1"}],"has_more":true})")
        << QStringLiteral("/v1/models")
        << QStringLiteral("claude-sonnet-4-5=Claude Sonnet 4.5 (claude-sonnet-4-5);claude-3-haiku;claude-opus-4-1");
    QTest::newRow("an empty list is no error") << AIProvider::chatGPT << QByteArray(R"({"data":[]})")
                                               << QStringLiteral("/v1/models") << QString();
}

void ModelsTest::listsAreFilteredAndOrdered()
{
    QFETCH(AIProvider, provider);
    QFETCH(QByteArray, reply);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    m_server->route("GET", path, FakeResponse::json(200, reply));
    const auto outcome = awaitTask(fetchModels(provider, QStringLiteral("  key-42\n")));
    QVERIFY(outcome.value);
    QCOMPARE(describe(*outcome.value), expected);

    QCOMPARE(m_server->requestCount(), 1);
    const RecordedRequest seen = m_server->lastRequest();
    QCOMPARE(seen.method, QByteArray("GET"));
    QCOMPARE(seen.path, path);
    QVERIFY(seen.body.isEmpty());
    // The trimmed key, in the provider's header; never in the address.
    QVERIFY(!seen.query.contains(QLatin1String("key-42")));
    switch (provider) {
    case AIProvider::gemini:
        QCOMPARE(seen.header("x-goog-api-key"), QByteArray("key-42"));
        QVERIFY(seen.query.isEmpty());
        break;
    case AIProvider::claude:
        QCOMPARE(seen.header("x-api-key"), QByteArray("key-42"));
        QCOMPARE(seen.header("anthropic-version"), QByteArray("2023-06-01"));
        QCOMPARE(seen.query, QStringLiteral("limit=100"));
        break;
    default:
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer key-42"));
        QVERIFY(seen.query.isEmpty());
    }
}

void ModelsTest::providersWithoutAList_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("expected");
    QTest::newRow("deepl") << AIProvider::deepL << QString();
    QTest::newRow("smart offline") << AIProvider::smartOffline << QString();
    QTest::newRow("balanced offline") << AIProvider::balancedOffline << QString();
    QTest::newRow("fast offline") << AIProvider::fastOffline << QString();
    QTest::newRow("online service: its configured model") << AIProvider::velarix
                                                           << QStringLiteral("gemini-3.1-flash-lite");
}

void ModelsTest::providersWithoutAList()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, expected);
    const auto outcome = awaitTask(fetchModels(provider, QString()));
    QVERIFY(outcome.value);
    QCOMPARE(describe(*outcome.value), expected);
    QCOMPARE(m_server->requestCount(), 0);
}

void ModelsTest::unusableKeySendsNothing_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("key");
    QTest::addColumn<TranslationError::Kind>("kind");
    for (AIProvider provider : {AIProvider::chatGPT, AIProvider::gemini, AIProvider::claude, AIProvider::deepSeek,
                                AIProvider::mistral, AIProvider::grok}) {
        const QByteArray name = rawValue(provider).toUtf8();
        QTest::newRow(name + ", blank") << provider << QStringLiteral(" \n\t ") << TranslationError::Kind::missingAPIKey;
        // A line break inside would split the request header.
        QTest::newRow(name + ", line break inside")
            << provider << QStringLiteral("sk-one\r\nX-Injected: 1") << TranslationError::Kind::invalidAPIKey;
        QTest::newRow(name + ", control character")
            << provider << QStringLiteral(" sk-\x01key ") << TranslationError::Kind::invalidAPIKey;
    }
}

void ModelsTest::unusableKeySendsNothing()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, key);
    QFETCH(TranslationError::Kind, kind);
    const auto outcome = awaitTask(fetchModels(provider, key));
    const auto error = outcome.errorAs<TranslationError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), kind);
    QCOMPARE(m_server->requestCount(), 0);
}

void ModelsTest::badReplies_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error");

    QTest::newRow("no data member") << AIProvider::deepSeek << 200 << QByteArray(R"({"object":"list"})")
                                    << QStringLiteral("badResponse");
    QTest::newRow("data of strings") << AIProvider::mistral << 200 << QByteArray(R"({"data":["a","b"]})")
                                     << QStringLiteral("badResponse");
    QTest::newRow("gemini without models") << AIProvider::gemini << 200 << QByteArray(R"({"data":[]})")
                                           << QStringLiteral("badResponse");
    QTest::newRow("top level list") << AIProvider::claude << 200 << QByteArray("[]") << QStringLiteral("badResponse");
    QTest::newRow("not JSON") << AIProvider::grok << 200 << QByteArray("Service Unavailable")
                              << QStringLiteral("json");
    QTest::newRow("401") << AIProvider::chatGPT << 401 << QByteArray(R"({"error":{"message":"Incorrect API key"}})")
                         << QStringLiteral("http 401");
    QTest::newRow("gemini 400") << AIProvider::gemini << 400 << QByteArray(R"({"error":"API key not valid"})")
                                << QStringLiteral("http 400");
}

void ModelsTest::badReplies()
{
    QFETCH(AIProvider, provider);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, error);

    m_server->setHandler([&](const RecordedRequest &) { return std::optional(FakeResponse::json(status, reply)); });
    const auto outcome = awaitTask(fetchModels(provider, QStringLiteral("k")));
    QVERIFY(!outcome.value);
    QCOMPARE(m_server->requestCount(), 1);
    if (error == QLatin1String("json")) {
        QVERIFY(outcome.errorAs<JsonParseError>());
        return;
    }
    const auto thrown = outcome.errorAs<TranslationError>();
    QVERIFY(thrown);
    if (error == QLatin1String("badResponse")) {
        QCOMPARE(thrown->kind(), TranslationError::Kind::badResponse);
    } else {
        QCOMPARE(thrown->kind(), TranslationError::Kind::http);
        QCOMPARE(QStringLiteral("http %1").arg(thrown->status()), error);
        QCOMPARE(thrown->body(), QString::fromUtf8(reply));
    }
}

void ModelsTest::listsHaveABoundOfTheirOwn_data()
{
    QTest::addColumn<int>("models");
    QTest::addColumn<qint64>("padding"); // spaces after the list, sent without a length
    QTest::addColumn<bool>("read");

    // A request for a list sends no body, so a translation's bound would allow it only the
    // base: a large catalogue is still a list.
    QTest::newRow("a catalogue of megabytes") << 60'000 << qint64(0) << true;
    QTest::newRow("up to the list's bound") << 1 << qint64(-1) << true;
    QTest::newRow("one byte past the list's bound") << 1 << qint64(-2) << false;
}

void ModelsTest::listsHaveABoundOfTheirOwn()
{
    QFETCH(int, models);
    QFETCH(qint64, padding);
    QFETCH(bool, read);

    QStringList ids;
    for (int i = 0; i < models; ++i)
        ids << QStringLiteral("gpt-catalogue-model-%1").arg(i, 6, 10, QLatin1Char('0'));
    const QByteArray list = openAIList(ids);
    const qint64 bound = 16 * 1024 * 1024;
    const qint64 size = padding == -1 ? bound : padding == -2 ? bound + 1 : list.size() + padding;
    FakeResponse answer = FakeResponse::generated(size, [list, size](qint64 offset) {
        if (offset >= size)
            return QByteArray();
        if (offset < list.size())
            return list.mid(offset);
        return QByteArray(int(std::min<qint64>(size - offset, 64 * 1024)), ' ');
    });
    answer.streamSize = -1;
    answer.withHeader("Content-Type", "application/json");
    m_server->route("GET", QStringLiteral("/v1/models"), answer);

    const auto outcome = awaitTaskToItsEnd(fetchModels(AIProvider::chatGPT, QStringLiteral("k")));
    if (read) {
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->size(), qsizetype(models));
        return;
    }
    const auto error = outcome.errorAs<NetworkError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), NetworkError::Kind::replyTooLarge);
}

QTEST_GUILESS_MAIN(ModelsTest)
#include "tst_models.moc"
