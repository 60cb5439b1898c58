#include "TargetApp.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>

namespace velarix::test {

TargetApp::~TargetApp() { stop(); }

bool TargetApp::start(const QString &resourceName, bool accessible)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("RESOURCE_NAME"), resourceName);
    if (accessible)
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines.append(m_process.readLine().trimmed());
    });
    m_process.start(QStringLiteral(VELARIX_TARGET_APP), {});
    return m_process.waitForStarted(kWaitMs) && waitFor("ready");
}

void TargetApp::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    send("quit");
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void TargetApp::send(const QByteArray &command) { m_process.write(command + '\n'); }

bool TargetApp::command(const QByteArray &line)
{
    send(line);
    const qsizetype space = line.indexOf(' ');
    return waitFor("done " + (space < 0 ? line : line.left(space)));
}

bool TargetApp::waitFor(const QByteArray &prefix, QByteArray *line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (m_next < m_lines.size()) {
            const QByteArray candidate = m_lines.at(m_next++);
            if (candidate.startsWith(prefix)) {
                if (line)
                    *line = candidate;
                return true;
            }
        }
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
}

int TargetApp::count(const QByteArray &prefix) const
{
    int n = 0;
    for (const QByteArray &line : m_lines)
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

QString TargetApp::lastText() const
{
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i).startsWith("text "))
            return QString::fromUtf8(QByteArray::fromHex(m_lines.at(i).mid(5)));
    }
    return {};
}

QList<QByteArray> TargetApp::clipboardDump()
{
    send("clipboard-dump");
    QList<QByteArray> formats;
    QByteArray line;
    while (waitFor("clipboard", &line) && line != "clipboard-end")
        formats.append(line.mid(int(qstrlen("clipboard "))));
    return formats;
}

bool xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace velarix::test
