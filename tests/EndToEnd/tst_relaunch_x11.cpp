// A relaunched Velarix, the real executable on a private X server: started with the process id
// of the instance that is quitting, it takes the global hot keys only once that process has
// ended (until then the quitting instance still holds them, and a grab would fail). And what a
// start tidies up after an earlier run.

#include "PrivateHome.h"
#include "X11TestSession.h"
#include "Models/AppSettings.h"
#include "Models/LanguagePair.h"
#include "Shell/InstanceChannel.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/ProcessLog.h"
#include "support/StateWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <cstdio>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// How long the stand-in for the quitting instance keeps running once Velarix waits for it: far
// longer than the rest of Velarix's start-up takes before it grabs, yet within the time it
// waits for the quitting instance before starting anyway.
constexpr std::chrono::milliseconds kQuittingInstanceRuns = InstanceChannel::quittingInstanceTimeout / 2;
// The chord of the one language pair (⌃⌥G) as the X11 grabber reports it.
const QByteArray kGrabbed = "hot key 5 1800 grabbed";

} // namespace

class RelaunchX11Test final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hotKeyIsGrabbedOnlyAfterTheQuittingInstanceEnded();
    void interruptedGlossaryDownloadGoesAtStart();
    void cleanup();

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_quitting;
    QProcess m_velarix;
};

void RelaunchX11Test::initTestCase()
{
    const std::optional<QProcessEnvironment> home = privateHomeEnvironment(m_home);
    QVERIFY(home);
    m_environment = *home;
    m_environment.remove(QStringLiteral("VELARIX_PLATFORM"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.quorbel.velarix.platform.debug=true"));

    // A user who has set Velarix up: one pair bound to ⌃⌥G, the onboarding seen.
    IniKeyValueStore defaults(m_home.filePath(QStringLiteral("config/app.quorbel.velarix/settings.ini")));
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    pair.hotKey = KeyChord{5, KeyChord::control | KeyChord::option};
    defaults.setData(QString::fromLatin1(SettingsKey::pairs), encodeLanguagePairs({pair}));
    defaults.setBool(QString::fromLatin1(SettingsKey::optionRightClickMenu), false);
    defaults.setBool(QString::fromLatin1(SettingsKey::hasSeenOnboarding), true);
    defaults.sync();
}

void RelaunchX11Test::hotKeyIsGrabbedOnlyAfterTheQuittingInstanceEnded()
{
    // The instance that is quitting, played by a process that runs until the test ends it.
    m_quitting.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(m_quitting.waitForStarted(kWaitMs));
    const qint64 quittingPid = m_quitting.processId();

    m_velarix.setProcessEnvironment(m_environment);
    ProcessLog log(m_velarix);
    m_velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {QStringLiteral("--relaunched=%1").arg(quittingPid)});
    QVERIFY(m_velarix.waitForStarted(kWaitMs));

    // Velarix has come up as far as its wait for the quitting instance (on a loaded machine
    // that may take a while; what follows judges nothing before it).
    const QByteArray waiting = "waiting for the instance that relaunched Velarix to end, process "
                               + QByteArray::number(quittingPid);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(waiting) || m_velarix.state() != QProcess::Running, kWaitMs);
    QCOMPARE(m_velarix.state(), QProcess::Running);
    QVERIFY(log.contains(waiting));

    // It has had ample time to start up the rest of the way, yet it holds back from the hot keys.
    const bool grabbedEarly = QTest::qWaitFor([&] { return log.contains(kGrabbed); }, int(kQuittingInstanceRuns.count()));
    QVERIFY2(!grabbedEarly, "the hot key was grabbed while the quitting instance still ran");
    QCOMPARE(m_velarix.state(), QProcess::Running);

    // The quitting instance ends: now Velarix takes its hot key.
    m_quitting.kill();
    QVERIFY(m_quitting.waitForFinished(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(kGrabbed), kWaitMs);
    QCOMPARE(m_velarix.state(), QProcess::Running);
}

void RelaunchX11Test::interruptedGlossaryDownloadGoesAtStart()
{
    // An earlier run ended during a dictionary download: its partial file is still there,
    // beside an installed term table.
    const QString glossaries = m_home.filePath(QStringLiteral("data/app.quorbel.velarix/glossaries"));
    QVERIFY(QDir().mkpath(glossaries + QStringLiteral("/wikdict-2_2026-06")));
    const QString partial = glossaries + QStringLiteral("/5E0B2F7A-93C4-4D61-8A2E-0C7F1B6D4E93.sqlite3");
    const QString table = glossaries + QStringLiteral("/wikdict-2_2026-06/de-en.tsv");
    for (const QString &path : {partial, table}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
    }

    m_velarix.setProcessEnvironment(m_environment);
    ProcessLog log(m_velarix);
    m_velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {});
    QVERIFY(m_velarix.waitForStarted(kWaitMs));
    // Started up (the Languages page never opened): the partial download is gone, the table kept.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(kGrabbed) || m_velarix.state() != QProcess::Running, kWaitMs);
    QCOMPARE(m_velarix.state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(partial));
    QVERIFY(QFileInfo::exists(table));
}

void RelaunchX11Test::cleanup()
{
    for (QProcess *process : {&m_velarix, &m_quitting}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qunsetenv("VELARIX_PLATFORM");
    QCoreApplication app(argc, argv);
    RelaunchX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaunch_x11.moc"
