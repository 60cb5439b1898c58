/*
 * Gives the offline engine tests their shared setup: an engine config aimed at a temporary data
 * folder, with short timings and the good archive, and a way to lay down the files of an installed
 * engine without running an install. It also checks whether a process still runs by reading its
 * /proc stat line, and sets environment variables that are put back when the guard is destroyed.
 * placeEngineFiles needs an engine built from such a config, since it writes into that engine's
 * own runtime and model folders.
 */
#include "OfflineTestKit.h"

#include "Services/Offline/SmartOfflineEngineManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace velarix::test {

QString fakeServerExecutable()
{
    // The path comes from a macro defined for the build, so no path is fixed in the source.
    return QStringLiteral(VELARIX_FAKE_LLAMA_SERVER);
}

QString fakeArchive(const QString &kind)
{
    // String-literal concatenation joins the archive folder macro with the file name, and %1 picks
    // the subfolder for the kind, so every kind has the same archive file name.
    return QStringLiteral(VELARIX_FAKE_LLAMA_ARCHIVES "/%1/llama-b10437-bin-ubuntu-x64.tar.gz").arg(kind);
}

OfflineEngineTimings fastTimings()
{
    OfflineEngineTimings timings;
    // A probe gives up after 300 ms and readiness is polled up to 150 times, 20 ms apart (about 3
    // s of pauses), so a server that never answers fails within seconds.
    timings.healthProbeTimeout = std::chrono::milliseconds(300);
    timings.readinessPause = std::chrono::milliseconds(20);
    timings.readinessAttempts = 150;
    timings.idleUnload = std::chrono::milliseconds(60'000);
    timings.killGrace = std::chrono::milliseconds(300);
    timings.downloadStallTimeout = std::chrono::milliseconds(5'000);
    timings.downloadResourceTimeout = std::chrono::milliseconds(60'000);
    return timings;
}

OfflineFixture::OfflineFixture()
{
    // A failed check here marks the running test as failed and returns from the constructor only.
    QVERIFY(folder.isValid());
}

OfflineEngineConfig OfflineFixture::config() const
{
    OfflineEngineConfig config;
    config.dataDirectory = folder.path();
    config.archivePath = fakeArchive(QStringLiteral("good"));
    // A loopback address, so any request to the model hub stays on this machine.
    config.modelHubBase = QUrl(QStringLiteral("http://127.0.0.1:9"));
    config.timings = fastTimings();
    // The selected provider is velarix, which offlineEngineVariant maps to no offline variant, as
    // variantRawValuesAreExact checks.
    config.selectedProvider = [] { return std::optional<AIProvider>(AIProvider::velarix); };
    return config;
}

void placeEngineFiles(const SmartOfflineEngineManager &engine, qint64 modelBytes, const QByteArray &revisionJson,
                      bool executable)
{
    QVERIFY(QDir().mkpath(engine.runtimeFolder()));
    QVERIFY(QDir().mkpath(engine.modelFolder()));
    // QFile::copy does not overwrite an existing file, so the old runtime is removed first and
    // repeated calls on one engine still copy.
    QFile::remove(engine.serverExecutablePath());
    QVERIFY(QFile::copy(fakeServerExecutable(), engine.serverExecutablePath()));
    // Owner read and write only; the execute bit is added on request, so a test can place a
    // runtime that is present but not runnable.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        mode |= QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(engine.serverExecutablePath(), mode));
    QFile model(engine.modelFilePath());
    QVERIFY(model.open(QIODevice::WriteOnly));
    // The GGUF magic the server checks, then holes.
    QVERIFY(model.write("GGUF") == 4);
    // resize grows the file past the four magic bytes; a negative modelBytes, such as the default
    // -1, takes the exact size expectedModelBytes gives for the engine's variant.
    QVERIFY(model.resize(modelBytes < 0 ? expectedModelBytes(engine.variant()) : modelBytes));
    model.close();
    // The old record goes first, so an empty revisionJson leaves the engine with no ready record
    // rather than a stale one.
    QFile::remove(engine.readyRecordPath());
    if (!revisionJson.isEmpty()) {
        QFile ready(engine.readyRecordPath());
        QVERIFY(ready.open(QIODevice::WriteOnly));
        // revisionJson is inserted unquoted as raw JSON, so "1" gives the number 1 and "\"1\""
        // gives a string.
        ready.write("{\"engine\": \"x\", \"engine_revision\": " + revisionJson + "}\n");
    }
}

bool processAlive(qint64 pid)
{
    // A missing stat file means there is no such process, which counts as not alive.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the closing parenthesis of the command name and a space;
    // lastIndexOf is used because the name itself may hold ')'.
    const qsizetype close = text.lastIndexOf(')');
    // Z (zombie) and X (dead) count as not alive, as does a line too short to hold the letter.
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z' && text.at(close + 2) != 'X';
}

EnvironmentGuard::~EnvironmentGuard()
{
    // Restores in the reverse order of set(), so a variable set twice ends with the value it had
    // before the first set.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void EnvironmentGuard::set(const char *name, const QByteArray &value)
{
    // qEnvironmentVariableIsSet tells an unset variable from an empty one, so the destructor can
    // remove a variable that did not exist instead of leaving it empty.
    m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                                      : std::nullopt});
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace velarix::test
