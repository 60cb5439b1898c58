// The local server of an offline engine, against the fake llama-server: launch, readiness,
// GPU→CPU fallback, reuse, one server at a time, idle unload, stop, stray servers, and the
// server never outliving Velarix.
#include "OfflineTestKit.h"

#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Services/Offline/StrayServerReaper.h"
#include "Services/Translation/TranslationError.h"
#include "VelarixApp.h"
#include "support/InterfaceLanguageGuard.h"
#include "support/StateWait.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace velarix;
using namespace velarix::test;

namespace {

using Env = QList<QPair<QByteArray, QByteArray>>;

QJsonObject readRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Lines "<pid> -ngl <layers> --port <port>", one per server start.
QStringList launches(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

qint64 launchPid(const QString &line)
{
    return line.section(QLatin1Char(' '), 0, 0).toLongLong();
}

QString launchLayers(const QString &line)
{
    return line.section(QLatin1Char(' '), 2, 2);
}

// The GPU layers of each server start, in order.
QStringList launchedLayers(const QStringList &launchLines)
{
    QStringList layers;
    for (const QString &line : launchLines)
        layers << launchLayers(line);
    return layers;
}

// Runs the engine call to its end; the error, when it throws.
struct Outcome {
    std::optional<LocalServerEndpoint> endpoint;
    std::optional<OfflineEngineError> error;
    bool cancelled = false;
};

Outcome ensureReady(SmartOfflineEngineManager &engine)
{
    Outcome outcome;
    TaskResult<LocalServerEndpoint> result = runToEnd(engine.ensureServerReady());
    outcome.endpoint = result.value;
    if (result.error) {
        try {
            std::rethrow_exception(result.error);
        } catch (const OfflineEngineError &e) {
            outcome.error = e;
        } catch (const OfflineOperationCancelled &) {
            outcome.cancelled = true;
        } catch (...) {
        }
    }
    return outcome;
}

// A stranger that answers every request with 200 {"status":"ok"}.
class StrangerServer : public QTcpServer {
public:
    StrangerServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++answered;
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\n{\"status\":\"ok\"}");
                    socket->disconnectFromHost();
                });
            }
        });
    }
    int answered = 0;
};

// Every signal the engines send, in order; the signals still go out.
class SignalLog {
public:
    ProcessSeams seams(const QList<qint64> &strangers = {})
    {
        ProcessSeams seams;
        seams.sendSignal = [this](qint64 pid, int pidfd, int signal) {
            {
                QMutexLocker lock(&m_mutex);
                m_sent.append({pid, signal});
            }
            return sendProcessSignal(pid, pidfd, signal);
        };
        // The processes in `strangers` belong to another user.
        seams.ownerOf = [strangers](qint64 pid) -> std::optional<uint> {
            if (strangers.contains(pid))
                return uint(::getuid() + 1);
            return processOwner(pid);
        };
        return seams;
    }
    QList<int> signalsTo(qint64 pid) const
    {
        QMutexLocker lock(&m_mutex);
        QList<int> out;
        for (const auto &[to, signal] : m_sent) {
            if (to == pid)
                out.append(signal);
        }
        return out;
    }

private:
    mutable QMutex m_mutex;
    QList<QPair<qint64, int>> m_sent;
};

// True once the process ignores or catches SIGTERM (it has set itself up).
bool handlesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (SIGTERM - 1);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:") || line.startsWith("SigCgt:")) {
            if (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit)
                return true;
        }
    }
    return false;
}

// The grace between SIGTERM and SIGKILL in the cases on either side of it. A server that
// ignores SIGTERM is killed at its end, so a short one keeps the test quick; one that ends on
// SIGTERM has to be gone well before it, and on a loaded machine (or with a sanitizer's exit
// checks) ending takes a good part of a second.
std::chrono::milliseconds killGraceFor(bool ignoresSigterm)
{
    return std::chrono::milliseconds(ignoresSigterm ? 400 : 2500);
}

// Waits until the grace counted from the stop has passed, and a little more for the timer.
void waitPastGrace(const QElapsedTimer &sinceStop, std::chrono::milliseconds grace)
{
    const qint64 left = grace.count() + 200 - sinceStop.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
}

// Starts a server outside any engine, as an earlier run would have left it.
qint64 startStray(const QString &program, const QString &model, const QStringList &extra = {},
                  bool ignoreTerm = false)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{QStringLiteral("-m"), model, QStringLiteral("--port"), QStringLiteral("0")} +
                         extra);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (ignoreTerm)
        env.insert(QStringLiteral("FAKE_LLAMA_IGNORE_SIGTERM"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    process.startDetached(&pid);
    return pid;
}

} // namespace

class OfflineServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void launchCommandLineEnvironmentAndFolder();
    void healthyServerIsReusedAndOverlappingCallsShareOneLaunch();
    void launchOutcomes_data();
    void launchOutcomes();
    void causeLineIgnoresWordsInThePaths_data();
    void causeLineIgnoresWordsInThePaths();
    void incompleteModelIsNotLaunched();
    void strangerOnOurPortIsNeverUsed();
    void startingAnotherEngineStopsTheFirst();
    void engineStartedDuringTheHealthProbeIsStoppedBeforeTheLaunch();
    void warmUpCancelledByAnotherEngineLeavesNoTrace();
    void warmUpOutcomes_data();
    void warmUpOutcomes();
    void idleUnloadWaitsForRequestsInFlight();
    void delayedSigkillOnlyWhileTheServerRuns_data();
    void delayedSigkillOnlyWhileTheServerRuns();
    void straySearchEndsOnlyThisEnginesStrays();
    void strayReaperSigkillsOnlyWhileTheStrayRuns_data();
    void strayReaperSigkillsOnlyWhileTheStrayRuns();
    void straysOfOtherUsersAreLeftAlone();
    void serverOfThisRunIsNoStray();
    void serverDiesWithVelarix();
    void serverStopsWhenVelarixQuits_data();
    void serverStopsWhenVelarixQuits();

private:
    std::unique_ptr<OfflineFixture> m_fixture;
    std::unique_ptr<EnvironmentGuard> m_env;
    std::unique_ptr<OfflineEngineGroup> m_group;
    QString m_record;
    QString m_launchLog;
    QString m_exitLog;
    QString m_runningServers;
    void watchRunningServers();
    QString overlaps() const;
    void makeGroup(const OfflineEngineTimings &timings = fastTimings(), const ProcessSeams &seams = {},
                   const QString &dataDirectory = {});
    qint64 startChild(QProcess &child, const QString &mode);
};

void OfflineServerTest::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_env = std::make_unique<EnvironmentGuard>();
    m_record = m_fixture->folder.filePath(QStringLiteral("record.json"));
    m_launchLog = m_fixture->folder.filePath(QStringLiteral("launches.txt"));
    m_exitLog = m_fixture->folder.filePath(QStringLiteral("exits.txt"));
    m_runningServers = m_fixture->folder.filePath(QStringLiteral("running"));
    m_env->set("FAKE_LLAMA_RECORD", m_record.toUtf8());
    m_env->set("FAKE_LLAMA_LAUNCH_LOG", m_launchLog.toUtf8());
}

void OfflineServerTest::cleanup()
{
    if (m_group) {
        QList<qint64> pids;
        for (auto variant : allOfflineEngineVariants) {
            if (const qint64 pid = m_group->engine(variant).serverProcessId())
                pids << pid;
        }
        m_group.reset();
        for (const qint64 pid : pids)
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), kStateWaitMs);
    }
    for (const QString &line : launches(m_launchLog)) {
        const qint64 pid = launchPid(line);
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_env.reset();
    m_fixture.reset();
}

// Every server started from here on checks, at its start and once its model has loaded,
// whether another engine's server still runs without having been told to stop.
void OfflineServerTest::watchRunningServers()
{
    QVERIFY(QDir().mkpath(m_runningServers));
    m_env->set("FAKE_LLAMA_RUNNING_DIR", m_runningServers.toUtf8());
}

// What the servers found: one line per server of another engine running beside one.
QString OfflineServerTest::overlaps() const
{
    QFile log(QDir(m_runningServers).filePath(QStringLiteral("overlaps.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void OfflineServerTest::makeGroup(const OfflineEngineTimings &timings, const ProcessSeams &seams,
                                  const QString &dataDirectory)
{
    OfflineEngineConfig config = m_fixture->config();
    if (!dataDirectory.isEmpty())
        config.dataDirectory = dataDirectory;
    config.timings = timings;
    config.processes = seams;
    m_group = std::make_unique<OfflineEngineGroup>(config);
    for (auto variant : allOfflineEngineVariants) {
        placeEngineFiles(m_group->engine(variant));
        m_group->engine(variant).refreshStatus();
    }
}

void OfflineServerTest::launchCommandLineEnvironmentAndFolder()
{
    makeGroup();
    SmartOfflineEngineManager &engine = m_group->smart();
    const Outcome first = ensureReady(engine);
    QVERIFY(first.endpoint);
    const LocalServerEndpoint endpoint = *first.endpoint;
    QVERIFY(endpoint.port >= 49152 && endpoint.port <= 60000);
    QCOMPARE(endpoint.baseUrl, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(endpoint.port)));
    QCOMPARE(engine.port(), std::optional<int>(endpoint.port));
    QCOMPARE(engine.serverAPIKey(), std::optional<QString>(endpoint.apiKey));
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(endpoint.apiKey).hasMatch(),
             qPrintable(endpoint.apiKey));

    const QJsonObject record = readRecord(m_record);
    QStringList argv;
    for (const QJsonValue &value : record.value(QStringLiteral("argv")).toArray())
        argv << value.toString();
    const QStringList expected = {engine.serverExecutablePath(),
                                  QStringLiteral("-m"), engine.modelFilePath(),
                                  QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("--port"), QString::number(endpoint.port),
                                  QStringLiteral("-ngl"), QStringLiteral("99"),
                                  QStringLiteral("-c"), QStringLiteral("12288"),
                                  QStringLiteral("-np"), QStringLiteral("4"),
                                  QStringLiteral("--jinja")};
    QCOMPARE(argv, expected);
    // The key travels in the environment, never on the command line (visible to all users).
    const QJsonObject env = record.value(QStringLiteral("env")).toObject();
    QCOMPARE(env.value(QStringLiteral("LLAMA_API_KEY")).toString(), endpoint.apiKey);
    QCOMPARE(env.value(QStringLiteral("LD_LIBRARY_PATH")).toString(), engine.runtimeFolder());
    QCOMPARE(QDir(record.value(QStringLiteral("cwd")).toString()).canonicalPath(),
             QDir(engine.runtimeFolder()).canonicalPath());
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(engine.serverProcessId()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    QVERIFY(!cmdline.readAll().contains(endpoint.apiKey.toUtf8()));

    // A new launch has a new key.
    engine.stopServer();
    QCOMPARE(engine.port(), std::nullopt);
    QCOMPARE(engine.serverAPIKey(), std::nullopt);
    const Outcome second = ensureReady(engine);
    QVERIFY(second.endpoint);
    QVERIFY(second.endpoint->apiKey != endpoint.apiKey);
}

void OfflineServerTest::healthyServerIsReusedAndOverlappingCallsShareOneLaunch()
{
    m_env->set("FAKE_LLAMA_HEALTH_DELAY_MS", "200");
    makeGroup();
    SmartOfflineEngineManager &engine = m_group->fast();
    // Two callers while the model loads (a warm-up and a translation) share one launch.
    std::optional<LocalServerEndpoint> a;
    std::optional<LocalServerEndpoint> b;
    auto call = [&engine](std::optional<LocalServerEndpoint> &out) -> QCoro::Task<void> {
        out = co_await engine.ensureServerReady();
    };
    auto first = call(a);
    auto second = call(b);
    QTRY_VERIFY_WITH_TIMEOUT(a && b, kStateWaitMs);
    QCOMPARE(a->apiKey, b->apiKey);
    QCOMPARE(launches(m_launchLog).size(), 1);
    const qint64 pid = engine.serverProcessId();

    const Outcome again = ensureReady(engine);
    QVERIFY(again.endpoint);
    QCOMPARE(again.endpoint->apiKey, a->apiKey);
    QCOMPARE(engine.serverProcessId(), pid);
    QCOMPARE(launches(m_launchLog).size(), 1);
}

void OfflineServerTest::launchOutcomes_data()
{
    QTest::addColumn<Env>("env");
    QTest::addColumn<int>("code"); // 0: success
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("layers");
    // A server that dies is relaunched on the CPU only when its log points at the GPU; the
    // user reads one sentence with the cause line, not the whole log.
    const QByteArray modelLog =
        "0.00.000.512 I build: 10437 (fake) with cc for x86_64-linux-gnu\n"
        "0.00.000.530 I system info: n_threads = 8 / 8 | CPU : SSE3 = 1 | AVX = 1 | AVX2 = 1 |\n"
        "0.00.001.004 I main: loading model\n"
        "0.00.001.100 I llama_model_load_from_file_impl: using device CPU\n"
        "0.00.002.200 E gguf_init_from_file_impl: invalid magic characters: 'xxxx', expected 'GGUF'\n"
        "0.00.002.210 E llama_model_load: error loading model: llama_model_loader: failed to load model\n"
        "0.00.002.300 E llama_model_load_from_file_impl: failed to load model\n";
    QTest::newRow("dies with an empty log")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"}} << 20
        << QStringLiteral("Balanced Offline engine stopped.") << QStringList{"99"};
    QTest::newRow("dies naming the cause")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"},
               {"FAKE_LLAMA_DIE_MESSAGE", "llama_context: failed to allocate compute buffers"}}
        << 20 << QStringLiteral("Balanced Offline engine stopped: llama_context: failed to allocate compute buffers")
        << QStringList{"99"};
    // A model file the server refuses is damaged: the user is told so, and what repairs it.
    const QString damaged = QStringLiteral("The model file of the Balanced Offline engine is damaged. Open Settings "
                                           "→ Translation → AI Provider and click Reinstall to repair it.");
    QTest::newRow("a long log pointing at the model")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"}, {"FAKE_LLAMA_OUTPUT", modelLog},
               {"FAKE_LLAMA_DIE_MESSAGE", "0.00.002.500 E main: exiting due to model loading error"}}
        << 20 << damaged << QStringList{"99"};
    QTest::newRow("a model cut short")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"},
               {"FAKE_LLAMA_DIE_MESSAGE", "llama_model_load: error loading model: truncated file"}}
        << 20 << damaged << QStringList{"99"};
    QTest::newRow("the GPU fails on every launch")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"},
               {"FAKE_LLAMA_DIE_MESSAGE", "ggml_vulkan: Device memory allocation of size 4096 failed."}}
        << 20 << QStringLiteral("Balanced Offline engine stopped: ggml_vulkan: Device memory allocation of size 4096 failed.")
        << QStringList{"99", "0"};
    QTest::newRow("only the GPU launch fails")
        << Env{{"FAKE_LLAMA_GPU_FAILS", "1"}} << 0 << QString() << QStringList{"99", "0"};
    QTest::newRow("never healthy")
        << Env{{"FAKE_LLAMA_HEALTH_DELAY_MS", "-1"}} << 21
        << QStringLiteral("Balanced Offline engine took too long to load.") << QStringList{"99", "0"};
    QTest::newRow("never listens")
        << Env{{"FAKE_LLAMA_NEVER_LISTEN", "1"}} << 21
        << QStringLiteral("Balanced Offline engine took too long to load.") << QStringList{"99", "0"};
    QTest::newRow("healthy at once") << Env{} << 0 << QString() << QStringList{"99"};
}

void OfflineServerTest::launchOutcomes()
{
    QFETCH(Env, env);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QStringList, layers);
    for (const auto &[name, value] : env)
        m_env->set(name.constData(), value);
    OfflineEngineTimings timings = fastTimings();
    // The cases that wait for the readiness time to run out get a short one; the others keep
    // a long one, since a server starting and dying on a loaded machine can take a while.
    if (code == 21)
        timings.readinessAttempts = 25;
    makeGroup(timings);
    SmartOfflineEngineManager &engine = m_group->balanced();
    const Outcome outcome = ensureReady(engine);
    QVERIFY(!outcome.cancelled);
    if (code == 0) {
        QVERIFY(outcome.endpoint);
        QVERIFY(engine.isServerRunning());
    } else {
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->domain(), QStringLiteral("Qwen"));
        QCOMPARE(outcome.error->code(), code);
        QCOMPARE(outcome.error->errorDescription(), text);
        QVERIFY(!engine.isServerRunning());
    }
    const QStringList started = launches(m_launchLog);
    QCOMPARE(launchedLayers(started), layers);
    // Every launch but the one in use has ended.
    for (qsizetype i = 0; i < started.size(); ++i) {
        if (code == 0 && i == started.size() - 1)
            continue;
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(launchPid(started.at(i))), kStateWaitMs);
    }
}

void OfflineServerTest::causeLineIgnoresWordsInThePaths_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("text");
    // The server's log names the model file (under the home folder) before the line that
    // tells why it stopped; a GPU word in the path is no GPU failure either, nor do a damaged
    // model's words there make a damaged model. The text names the engine that stopped as the
    // provider picker does.
    const QString cause = QStringLiteral("llama_context: failed to allocate compute buffers");
    QTest::newRow("error") << QStringLiteral("error") << AppLanguage::english
                           << QStringLiteral("Fast Offline engine stopped: ") + cause;
    QTest::newRow("lost+found, Russian") << QStringLiteral("lost+found") << AppLanguage::russian
                                         << QStringLiteral("Движок «Быстрый офлайн» остановился: ") + cause;
    QTest::newRow("with spaces, German") << QStringLiteral("Failed Downloads") << AppLanguage::german
                                         << QStringLiteral("Die Engine „Schnell offline“ wurde beendet: ") + cause;
    QTest::newRow("GPU words") << QStringLiteral("gpu error") << AppLanguage::english
                               << QStringLiteral("Fast Offline engine stopped: ") + cause;
    QTest::newRow("words of a damaged model") << QStringLiteral("corrupted gguf_files") << AppLanguage::english
                                              << QStringLiteral("Fast Offline engine stopped: ") + cause;
}

void OfflineServerTest::causeLineIgnoresWordsInThePaths()
{
    QFETCH(QString, home);
    QFETCH(AppLanguage, language);
    QFETCH(QString, text);
    const test::InterfaceLanguageGuard shownIn(language);
    m_env->set("FAKE_LLAMA_DIE_AT_START", "1");
    m_env->set("FAKE_LLAMA_DIE_MESSAGE", "llama_context: failed to allocate compute buffers");
    const QString data = m_fixture->folder.filePath(QStringLiteral("home/%1/.local/share/Velarix").arg(home));
    makeGroup(fastTimings(), {}, data);
    SmartOfflineEngineManager &engine = m_group->fast();
    QVERIFY(engine.modelFilePath().startsWith(data));
    const Outcome outcome = ensureReady(engine);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->code(), 20);
    QVERIFY2(engine.serverLog().contains(QStringLiteral("loading model '%1'").arg(engine.modelFilePath())),
             qPrintable(engine.serverLog()));
    QCOMPARE(outcome.error->errorDescription(), text);
    // One start, with every layer on the GPU: the cause was no GPU failure.
    QCOMPARE(launchedLayers(launches(m_launchLog)), QStringList{"99"});
}

void OfflineServerTest::incompleteModelIsNotLaunched()
{
    makeGroup();
    SmartOfflineEngineManager &engine = m_group->smart();
    // Cut short, its ready record still in place.
    placeEngineFiles(engine, expectedModelBytes(engine.variant()) - 4096);
    QVERIFY(engine.status().isReady());
    const TaskResult<LocalServerEndpoint> result = runToEnd(engine.ensureServerReady());
    QVERIFY(result.error);
    try {
        std::rethrow_exception(result.error);
    } catch (const TranslationError &error) {
        QCOMPARE(error.kind(), TranslationError::Kind::offlineEngineMissing);
    } catch (...) {
        QFAIL("expected the not-installed error");
    }
    QCOMPARE(launches(m_launchLog), QStringList());
    QCOMPARE(engine.status(), LocalEngineStatus::notInstalled());
}

void OfflineServerTest::strangerOnOurPortIsNeverUsed()
{
    // Our server never opens its port; a stranger that answers /health with 200 takes it.
    m_env->set("FAKE_LLAMA_NEVER_LISTEN", "1");
    OfflineEngineTimings timings = fastTimings();
    timings.readinessAttempts = 50;
    makeGroup(timings);
    SmartOfflineEngineManager &engine = m_group->smart();
    StrangerServer stranger;
    std::optional<Outcome> outcome;
    auto run = [&]() -> QCoro::Task<void> {
        Outcome result;
        try {
            result.endpoint = co_await engine.ensureServerReady();
        } catch (const OfflineEngineError &e) {
            result.error = e;
        }
        outcome = result;
    };
    auto task = run();
    QTRY_VERIFY_WITH_TIMEOUT(engine.port().has_value(), kStateWaitMs);
    QVERIFY(stranger.listen(QHostAddress::LocalHost, quint16(*engine.port())));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kStateWaitMs);
    QVERIFY(stranger.answered > 0);
    QVERIFY2(!outcome->endpoint, "an answer from a process that is not our child was taken");
    QVERIFY(outcome->error);
    QCOMPARE(outcome->error->code(), 21);
}

void OfflineServerTest::startingAnotherEngineStopsTheFirst()
{
    watchRunningServers();
    makeGroup();
    QVERIFY(ensureReady(m_group->smart()).endpoint);
    const qint64 smartPid = m_group->smart().serverProcessId();
    QVERIFY(smartPid > 0);
    QVERIFY(ensureReady(m_group->fast()).endpoint);
    QCOMPARE(m_group->smart().port(), std::nullopt);
    QVERIFY(!m_group->smart().isServerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(smartPid), kStateWaitMs);
    QVERIFY(m_group->fast().isServerRunning());
    QCOMPARE(overlaps(), QString());
}

void OfflineServerTest::engineStartedDuringTheHealthProbeIsStoppedBeforeTheLaunch()
{
    // Every health answer takes a while, so another engine can start while this one probes.
    m_env->set("FAKE_LLAMA_HEALTH_ANSWER_DELAY_MS", "300");
    watchRunningServers();
    OfflineEngineTimings timings = fastTimings();
    timings.healthProbeTimeout = std::chrono::milliseconds(5000);
    makeGroup(timings);
    SmartOfflineEngineManager &smart = m_group->smart();
    SmartOfflineEngineManager &fast = m_group->fast();
    QVERIFY(ensureReady(smart).endpoint);

    // A translation with the Smart engine probes its running server; meanwhile the Fast
    // engine starts (the provider changes), stopping the Smart server, and the translation
    // then launches the Smart server anew. Whichever launch comes last stops the other engine:
    // at no time do both run.
    std::optional<Outcome> smartOutcome;
    std::optional<Outcome> fastOutcome;
    auto call = [](SmartOfflineEngineManager &engine, std::optional<Outcome> &out) -> QCoro::Task<void> {
        Outcome outcome;
        try {
            outcome.endpoint = co_await engine.ensureServerReady();
        } catch (const OfflineEngineError &e) {
            outcome.error = e;
        } catch (const TranslationError &) {
            outcome.cancelled = true; // its server was stopped while it waited
        }
        out = outcome;
    };
    auto translation = call(smart, smartOutcome);
    QVERIFY2(!smartOutcome, "the Smart engine's call waits for its health probe");
    auto other = call(fast, fastOutcome);
    QTRY_VERIFY_WITH_TIMEOUT(smartOutcome && fastOutcome, kStateWaitMs);
    QVERIFY(!smartOutcome->error);
    QVERIFY(!fastOutcome->error);
    QVERIFY2(!(smart.isServerRunning() && fast.isServerRunning()), "two servers run at once");
    SmartOfflineEngineManager &running = smart.isServerRunning() ? smart : fast;
    QVERIFY(running.isServerRunning());
    QVERIFY((&running == &smart ? smartOutcome : fastOutcome)->endpoint);

    // Of all servers started (one of the two may have been stopped before its start), only
    // the one in use is left.
    const QStringList started = launches(m_launchLog);
    QVERIFY(started.size() >= 2);
    for (const QString &line : started) {
        if (launchPid(line) != running.serverProcessId())
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(launchPid(line)), kStateWaitMs);
    }
    // Nor was there such a time during the loads: every server found the other engine's
    // server stopped, or told to stop, when it started and when its model had loaded.
    QCOMPARE(overlaps(), QString());
}

void OfflineServerTest::warmUpCancelledByAnotherEngineLeavesNoTrace()
{
    m_env->set("FAKE_LLAMA_HEALTH_DELAY_MS", "700");
    watchRunningServers();
    makeGroup();
    SmartOfflineEngineManager &smart = m_group->smart();
    smart.warmUp();
    QTRY_VERIFY_WITH_TIMEOUT(smart.isServerRunning(), kStateWaitMs);
    const qint64 smartPid = smart.serverProcessId();
    QVERIFY(ensureReady(m_group->fast()).endpoint);
    const qsizetype started = launches(m_launchLog).size();
    QVERIFY(!smart.isWarmingUp());
    QVERIFY(!smart.isServerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(smartPid), kStateWaitMs);
    QCOMPARE(smart.installLog(), QString());
    // Nothing of the cancelled warm-up starts a server later.
    QTest::qWait(300);
    QVERIFY(!smart.isServerRunning());
    QCOMPARE(launches(m_launchLog).size(), started);
    QVERIFY(m_group->fast().isServerRunning());
    QCOMPARE(overlaps(), QString());
}

void OfflineServerTest::warmUpOutcomes_data()
{
    QTest::addColumn<Env>("env");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("log");
    QTest::newRow("installed engine starts its server") << Env{} << true << true << QString();
    QTest::newRow("failure becomes one log line")
        << Env{{"FAKE_LLAMA_DIE_AT_START", "1"}, {"FAKE_LLAMA_QUIET", "1"}, {"FAKE_LLAMA_DIE_MESSAGE", "no memory"}}
        << true << false << QStringLiteral("Warm-up skipped: Balanced Offline engine stopped: no memory\n");
    QTest::newRow("engine not installed does nothing") << Env{} << false << false << QString();
}

void OfflineServerTest::warmUpOutcomes()
{
    QFETCH(Env, env);
    QFETCH(bool, installed);
    QFETCH(bool, running);
    QFETCH(QString, log);
    for (const auto &[name, value] : env)
        m_env->set(name.constData(), value);
    makeGroup();
    SmartOfflineEngineManager &engine = m_group->balanced();
    if (!installed) {
        QFile::remove(engine.readyRecordPath());
        engine.refreshStatus();
    }
    engine.warmUp();
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isWarmingUp(), kStateWaitMs);
    QCOMPARE(engine.isServerRunning(), running);
    QCOMPARE(engine.installLog(), log);
    QCOMPARE(engine.status().isReady(), installed);
    if (!installed)
        QCOMPARE(launches(m_launchLog).size(), 0);
}

void OfflineServerTest::idleUnloadWaitsForRequestsInFlight()
{
    OfflineEngineTimings timings = fastTimings();
    timings.idleUnload = std::chrono::milliseconds(150);
    makeGroup(timings);
    SmartOfflineEngineManager &engine = m_group->fast();
    QVERIFY(ensureReady(engine).endpoint);
    {
        auto request = engine.beginRequest();
        QCOMPARE(engine.requestsInFlight(), 1);
        QTest::qWait(400);
        QVERIFY2(engine.isServerRunning(), "the idle unload stopped a server with a request in flight");
    }
    QCOMPARE(engine.requestsInFlight(), 0);
    QVERIFY(engine.isServerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isServerRunning(), kStateWaitMs);
    QCOMPARE(engine.port(), std::nullopt);
}

void OfflineServerTest::delayedSigkillOnlyWhileTheServerRuns_data()
{
    QTest::addColumn<bool>("ignoresSigterm");
    QTest::newRow("ignores SIGTERM") << true;
    QTest::newRow("ends on SIGTERM") << false;
}

void OfflineServerTest::delayedSigkillOnlyWhileTheServerRuns()
{
    QFETCH(bool, ignoresSigterm);
    if (ignoresSigterm)
        m_env->set("FAKE_LLAMA_IGNORE_SIGTERM", "1");
    OfflineEngineTimings timings = fastTimings();
    timings.killGrace = killGraceFor(ignoresSigterm);
    SignalLog log;
    makeGroup(timings, log.seams());
    SmartOfflineEngineManager &engine = m_group->smart();
    QVERIFY(ensureReady(engine).endpoint);
    const qint64 pid = engine.serverProcessId();
    QElapsedTimer sinceStop;
    sinceStop.start();
    engine.stopServer();
    if (ignoresSigterm) {
        QTest::qWait(150);
        QVERIFY2(processAlive(pid), "SIGTERM is ignored; the SIGKILL waits for the grace time");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), kStateWaitMs);
    waitPastGrace(sinceStop, timings.killGrace);
    // A server that ended gets no SIGKILL: its process id may already be someone else's.
    QCOMPARE(log.signalsTo(pid), ignoresSigterm ? QList<int>({SIGTERM, SIGKILL}) : QList<int>({SIGTERM}));
}

void OfflineServerTest::straySearchEndsOnlyThisEnginesStrays()
{
    makeGroup();
    SmartOfflineEngineManager &smart = m_group->smart();
    SmartOfflineEngineManager &fast = m_group->fast();
    QVERIFY(ensureReady(smart).endpoint);
    const qint64 own = smart.serverProcessId();

    // Started outside the engine: a stray of smart that ignores SIGTERM, a server of another
    // engine, and a copy elsewhere whose command line names smart's executable.
    const QString decoyPath = m_fixture->folder.filePath(QStringLiteral("decoy/llama-server"));
    QVERIFY(QDir().mkpath(QFileInfo(decoyPath).path()));
    QVERIFY(QFile::copy(fakeServerExecutable(), decoyPath));
    const QString model = smart.modelFilePath();
    const qint64 stray = startStray(smart.serverExecutablePath(), model, {}, true);
    const qint64 other = startStray(fast.serverExecutablePath(), model);
    const qint64 decoy = startStray(decoyPath, model, {QStringLiteral("--alias"), smart.serverExecutablePath()});
    QVERIFY(stray > 0 && other > 0 && decoy > 0);
    QTRY_VERIFY(handlesSigterm(stray) && handlesSigterm(other) && handlesSigterm(decoy));

    QCOMPARE(runToEnd(smart.cleanUpOrphanedServers()).value, std::optional<int>(1));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(stray), kStateWaitMs);
    QVERIFY(processAlive(own));
    QVERIFY(processAlive(other));
    QVERIFY(processAlive(decoy));
    QVERIFY(smart.isServerRunning());
    ::kill(pid_t(other), SIGKILL);
    ::kill(pid_t(decoy), SIGKILL);
}

void OfflineServerTest::strayReaperSigkillsOnlyWhileTheStrayRuns_data()
{
    QTest::addColumn<bool>("ignoresSigterm");
    QTest::newRow("ignores SIGTERM") << true;
    QTest::newRow("ends on SIGTERM") << false;
}

void OfflineServerTest::strayReaperSigkillsOnlyWhileTheStrayRuns()
{
    QFETCH(bool, ignoresSigterm);
    makeGroup();
    const SmartOfflineEngineManager &smart = m_group->smart();
    const qint64 stray = startStray(smart.serverExecutablePath(), smart.modelFilePath(), {}, ignoresSigterm);
    QVERIFY(stray > 0);
    QTRY_VERIFY(processAlive(stray) && handlesSigterm(stray));
    SignalLog log;
    const std::chrono::milliseconds grace = killGraceFor(ignoresSigterm);
    QElapsedTimer sinceStop;
    sinceStop.start();
    QCOMPARE(StrayServerReaper::killOrphanedServers(smart.serverExecutablePath(), std::nullopt, grace, log.seams()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(stray), kStateWaitMs);
    waitPastGrace(sinceStop, grace);
    // A stray that has ended (a zombie nobody reaped included) gets nothing more.
    QCOMPARE(log.signalsTo(stray), ignoresSigterm ? QList<int>({SIGTERM, 0, SIGKILL}) : QList<int>({SIGTERM}));
}

void OfflineServerTest::straysOfOtherUsersAreLeftAlone()
{
    makeGroup();
    const SmartOfflineEngineManager &smart = m_group->smart();
    const qint64 stray = startStray(smart.serverExecutablePath(), smart.modelFilePath());
    QVERIFY(stray > 0);
    QTRY_VERIFY(processAlive(stray));
    SignalLog log;
    const QString executable = smart.serverExecutablePath();
    QCOMPARE(StrayServerReaper::find(executable, std::nullopt, log.seams()), QList<qint64>{stray});
    // The same process as another user's: never found, never signalled.
    QCOMPARE(StrayServerReaper::find(executable, std::nullopt, log.seams({stray})), QList<qint64>());
    QCOMPARE(StrayServerReaper::killOrphanedServers(executable, std::nullopt, std::chrono::milliseconds(100),
                                                    log.seams({stray})),
             0);
    // Nothing was signalled, so nothing waits to be sent after the grace either.
    QVERIFY(processAlive(stray));
    QCOMPARE(log.signalsTo(stray), QList<int>());
    ::kill(pid_t(stray), SIGKILL);
}

void OfflineServerTest::serverOfThisRunIsNoStray()
{
    // A search that started before a launch of this run (the engines' first search at start,
    // while a warm-up launches) still finds the launched server: it must not end it.
    makeGroup();
    const SmartOfflineEngineManager &smart = m_group->smart();
    QProcess server;
    server.setProgram(smart.serverExecutablePath());
    server.setArguments({QStringLiteral("-m"), smart.modelFilePath(), QStringLiteral("--port"), QStringLiteral("0")});
    server.start();
    QVERIFY(server.waitForStarted(kStateWaitMs));
    const qint64 pid = server.processId();
    QTRY_VERIFY(handlesSigterm(pid));
    const qint64 stray = startStray(smart.serverExecutablePath(), smart.modelFilePath());
    QVERIFY(stray > 0);
    QTRY_VERIFY(processAlive(stray));
    QCOMPARE(StrayServerReaper::find(smart.serverExecutablePath(), std::nullopt), QList<qint64>{stray});
    ::kill(pid_t(stray), SIGKILL);
    server.kill();
    QVERIFY(server.waitForFinished(kStateWaitMs));
}

// The child side of the tests below: the application's quitting steps and its shared engines
// (data folder from XDG_DATA_HOME); start the smart engine's server, print its pid, then die
// at once, quit, or run until a termination signal.
static int runChild(const QString &mode)
{
    VelarixApp::installQuitSteps();
    SmartOfflineEngineManager &engine = OfflineEngineGroup::shared().smart();
    // The shared engines' own search for strays runs first, as at a real start: its queued
    // start, its work on the pool, then the results it hands back.
    QCoreApplication::sendPostedEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    if (!runToEnd(engine.ensureServerReady()).value)
        return 2;
    std::printf("%lld\n", static_cast<long long>(engine.serverProcessId()));
    std::fflush(stdout);
    if (mode == QLatin1String("--die"))
        ::_exit(3); // no clean-up of any kind: only the kernel can end the server
    if (mode == QLatin1String("--quit"))
        QTimer::singleShot(100, QCoreApplication::instance(), &QCoreApplication::quit);
    return QCoreApplication::exec();
}

qint64 OfflineServerTest::startChild(QProcess &child, const QString &mode)
{
    // The engine files lie where the child's shared engines look for them.
    const QString xdg = m_fixture->folder.filePath(QStringLiteral("xdg"));
    OfflineEngineConfig config = m_fixture->config();
    config.dataDirectory = QDir(xdg).filePath(QStringLiteral("app.quorbel.velarix"));
    m_group = std::make_unique<OfflineEngineGroup>(config);
    placeEngineFiles(m_group->smart());
    m_env->set("XDG_DATA_HOME", xdg.toUtf8());
    m_env->set("FAKE_LLAMA_EXIT_LOG", m_exitLog.toUtf8());
    // Ending takes the server a moment, as a real one frees its model; Velarix waits for it.
    m_env->set("FAKE_LLAMA_SHUTDOWN_DELAY_MS", "300");

    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({mode});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel); // its complaints show in the test's output
    child.start();
    if (!child.waitForStarted(kStateWaitMs))
        return 0;
    QByteArray line;
    QElapsedTimer timer;
    timer.start();
    while (!line.contains('\n') && timer.elapsed() < kStateWaitMs) {
        child.waitForReadyRead(200);
        line += child.readAllStandardOutput();
    }
    return line.trimmed().toLongLong();
}

void OfflineServerTest::serverDiesWithVelarix()
{
    QProcess child;
    const qint64 server = startChild(child, QStringLiteral("--die"));
    QVERIFY(server > 0);
    QVERIFY(child.waitForFinished(kStateWaitMs));
    QCOMPARE(child.exitCode(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(server), kStateWaitMs);
}

void OfflineServerTest::serverStopsWhenVelarixQuits_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal"); // 0: the application quits by itself
    QTest::newRow("SIGTERM") << QStringLiteral("--wait-for-signal") << int(SIGTERM);
    QTest::newRow("SIGINT") << QStringLiteral("--wait-for-signal") << int(SIGINT);
    QTest::newRow("quit") << QStringLiteral("--quit") << 0;
}

void OfflineServerTest::serverStopsWhenVelarixQuits()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QProcess child;
    const qint64 server = startChild(child, mode);
    QVERIFY(server > 0);
    QVERIFY(processAlive(server));
    if (signal)
        ::kill(pid_t(child.processId()), signal);
    QVERIFY(child.waitForFinished(kStateWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(server), kStateWaitMs);
    // Stopped by Velarix as it quit, and ended by itself before Velarix exited: the kernel's
    // parent-death SIGKILL would have cut its shutdown short.
    QFile exits(m_exitLog);
    QVERIFY(exits.open(QIODevice::ReadOnly));
    QCOMPARE(exits.readAll(), QByteArray::number(server) + " SIGTERM\n" + QByteArray::number(server) + " ended\n");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && (qstrcmp(argv[1], "--die") == 0 || qstrcmp(argv[1], "--quit") == 0 ||
                      qstrcmp(argv[1], "--wait-for-signal") == 0))
        return runChild(QString::fromLocal8Bit(argv[1]));
    OfflineServerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_offline_server.moc"
