// Offline translation end to end: the engine's own local server (the fake llama-server, which
// counts tokens and slots like the real one), reached through the translation service.
#include "../Offline/OfflineTestKit.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/OfflineTranslator.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationRequest.h"
#include "Services/Translation/TranslationService.h"
#include "RunTask.h"
#include "support/StateWait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto taskTimeoutMs = kStateWaitMs;

struct LoggedRequest {
    int inFlight;
    QJsonObject body;
};

QList<LoggedRequest> requestLog(const QString &path)
{
    QList<LoggedRequest> requests;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty())
            continue;
        const QJsonValue body = entry.value(u"body"_qs);
        requests.append({entry.value(u"in_flight"_qs).toInt(),
                         body.isObject() ? body.toObject() : QJsonDocument::fromJson(body.toString().toUtf8()).object()});
    }
    return requests;
}

QString echoed(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (!line.trimmed().isEmpty())
            line = u"[T] "_qs + line.toUpper();
    }
    return lines.join(u'\n');
}

} // namespace

class OfflineEndToEndTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void parallelBatchesAgainstTheLocalServer();
    void oversizedPieces_data();
    void oversizedPieces();
    void providerThroughTheTranslationService();
    void serverStoppedWhileTheTranslationWaits_data();
    void serverStoppedWhileTheTranslationWaits();

private:
    std::unique_ptr<OfflineFixture> m_fixture;
    std::unique_ptr<EnvironmentGuard> m_env;
    std::unique_ptr<OfflineEngineGroup> m_group;
    QString m_requestLog;

    SmartOfflineEngineManager &installedEngine();
};

void OfflineEndToEndTest::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_env = std::make_unique<EnvironmentGuard>();
    m_requestLog = m_fixture->folder.filePath(u"requests.jsonl"_qs);
    m_env->set("FAKE_LLAMA_QUIET", "1");
    m_env->set("FAKE_LLAMA_REQUEST_LOG", m_requestLog.toUtf8());
    m_env->set("FAKE_LLAMA_ECHO_TRANSFORM", "upper");
    // The EuroLLM message puts the text after this instruction.
    m_env->set("FAKE_LLAMA_ECHO_MARKER", "with no notes or quotes.\n");
}

void OfflineEndToEndTest::cleanup()
{
    if (m_group)
        m_group->stopAll();
    m_group.reset();
    if (OfflineEngineGroup::sharedExists())
        OfflineEngineGroup::shared().stopAll();
    m_env.reset();
    m_fixture.reset();
}

SmartOfflineEngineManager &OfflineEndToEndTest::installedEngine()
{
    m_group = std::make_unique<OfflineEngineGroup>(m_fixture->config());
    SmartOfflineEngineManager &engine = m_group->balanced();
    placeEngineFiles(engine);
    engine.refreshStatus();
    return engine;
}

void OfflineEndToEndTest::parallelBatchesAgainstTheLocalServer()
{
    // Each answer takes long enough that the batches sent together are all in the server
    // at once, however slowly a loaded machine sends them.
    m_env->set("FAKE_LLAMA_DELAY_MS", "250");
    SmartOfflineEngineManager &engine = installedEngine();

    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines.append(u"line %1"_qs.arg(i));
    lines.insert(15, u"  "_qs);
    const QString text = lines.join(u'\n');

    const auto outcome =
        runTask(translateWithOfflineEngine(engine, text, u"English"_qs, u"German"_qs, QString(), {}), taskTimeoutMs);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.error);
    QCOMPARE(*outcome.value, echoed(text));

    const QList<LoggedRequest> requests = requestLog(m_requestLog);
    QCOMPARE(requests.size(), 10);
    int maxInFlight = 0;
    for (const LoggedRequest &request : requests)
        maxInFlight = std::max(maxInFlight, request.inFlight);
    QCOMPARE(maxInFlight, 4);
    QCOMPARE(engine.requestsInFlight(), 0);
}

void OfflineEndToEndTest::oversizedPieces_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("status"); // 0: badResponse
    // The reply would run past the end of the slot: cut short, never taken for a translation.
    QTest::newRow("reply longer than the slot leaves") << 7000 << 0;
    // The prompt alone does not fit into a slot.
    QTest::newRow("prompt longer than the slot") << 14000 << 400;
}

void OfflineEndToEndTest::oversizedPieces()
{
    QFETCH(int, characters);
    QFETCH(int, status);
    SmartOfflineEngineManager &engine = installedEngine();

    QString line;
    while (line.size() < characters)
        line += u"word "_qs;
    line.truncate(characters);
    const auto outcome = runTask(
        translateWithOfflineEngine(engine, line, u"English"_qs, u"German"_qs, QString(), {}), taskTimeoutMs);
    QVERIFY(outcome.finished);
    if (status == 0) {
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::badResponse);
    } else {
        // The server's refusal ("request (3505 tokens) exceeds the available context size
        // (3072 tokens), try increasing it") asks for what the user cannot do.
        const auto error = outcome.errorAs<OfflineEngineError>();
        QVERIFY(error);
        QVERIFY(error->isQwen(OfflineEngineError::paragraphTooLong));
        QCOMPARE(error->errorDescription(), u"A paragraph is too long for the offline engine. Split it into "
                                            u"shorter paragraphs and translate again."_qs);
    }

    // One line cannot be split: two attempts, each asking for no more than the slot leaves
    // after the prompt (the server counts one token per 4 bytes); a prompt the server refused
    // as too long for its slot is not sent again.
    const QList<LoggedRequest> requests = requestLog(m_requestLog);
    QCOMPARE(requests.size(), status == 400 ? 1 : 2);
    for (const LoggedRequest &request : requests) {
        const int maxTokens = request.body.value(u"max_tokens"_qs).toInt();
        int promptBytes = 0;
        for (const QJsonValue &message : request.body.value(u"messages"_qs).toArray())
            promptBytes += int(message.toObject().value(u"content"_qs).toString().toUtf8().size());
        QVERIFY(maxTokens >= 64);
        if (status == 0)
            QVERIFY2(maxTokens + promptBytes / 4 <= 3072, qPrintable(QString::number(maxTokens)));
    }
}

void OfflineEndToEndTest::providerThroughTheTranslationService()
{
    // The shared engine of the provider, in the test's data folder.
    SmartOfflineEngineManager &engine = SmartOfflineEngineManager::balanced();
    placeEngineFiles(engine);
    engine.refreshStatus();

    TranslationRequest request;
    request.text = u"Good morning\n\nSee you"_qs;
    request.provider = AIProvider::balancedOffline;
    request.sourceLanguage = u"English (US)"_qs;
    request.targetLanguage = u"German"_qs;
    request.systemPrompt = u"Translate the following text from English to German."_qs;

    const auto outcome = runTask(translateRequest(request), taskTimeoutMs);
    QVERIFY(outcome.finished);
    if (outcome.error)
        QFAIL(outcome.errorAs<TranslationError>() ? "translation error" : "other error");
    QCOMPARE(*outcome.value, u"[T] GOOD MORNING\n\n[T] SEE YOU"_qs);
    QVERIFY(engine.isServerRunning());
    const QList<LoggedRequest> requests = requestLog(m_requestLog);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().body.value(u"model"_qs).toString(), u"eurollm-9b"_qs);
}

void OfflineEndToEndTest::serverStoppedWhileTheTranslationWaits_data()
{
    QTest::addColumn<QString>("action");
    // The provider changes, or the engine is reinstalled: its server stops.
    QTest::newRow("server stopped") << u"stop"_qs;
    QTest::newRow("engine deleted") << u"delete"_qs;
    QTest::newRow("another engine starts") << u"other"_qs;
}

void OfflineEndToEndTest::serverStoppedWhileTheTranslationWaits()
{
    QFETCH(QString, action);
    // The model "loads" long enough for the stop to come while the translation waits.
    m_env->set("FAKE_LLAMA_HEALTH_DELAY_MS", "1500");
    SmartOfflineEngineManager &engine = installedEngine();
    SmartOfflineEngineManager &other = m_group->fast();
    placeEngineFiles(other);
    other.refreshStatus();

    std::optional<QCoro::Task<LocalServerEndpoint>> otherStart;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!engine.isServerRunning())
            return;
        poll.stop();
        if (action == u"stop"_qs)
            engine.stopServer();
        else if (action == u"delete"_qs)
            engine.uninstall();
        else
            otherStart.emplace(other.ensureServerReady());
    });
    poll.start();

    const auto outcome = runTask(
        translateWithOfflineEngine(engine, u"Good morning"_qs, u"English"_qs, u"German"_qs, QString(), {}),
        taskTimeoutMs);
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    const auto error = outcome.errorAs<TranslationError>();
    QVERIFY2(error, "the stop reached the user as something else than a translation error");
    QCOMPARE(error->kind(), TranslationError::Kind::offlineEngineBusy);
    QVERIFY(!engine.isServerRunning());
    QCOMPARE(requestLog(m_requestLog).size(), 0);
    if (otherStart) {
        const auto started = runTask(std::move(*otherStart), taskTimeoutMs);
        QVERIFY(started.value);
        QVERIFY(other.isServerRunning());
    }
}

QTEST_GUILESS_MAIN(OfflineEndToEndTest)
#include "tst_offline_end_to_end.moc"
