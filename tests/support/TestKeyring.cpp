/*
 * Runs a private gnome-keyring-daemon through sh, feeding it an empty line as the login password,
 * and polls until its secrets name is on the bus; stop ends it with escalating force.
 */
#include "TestKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QTest>

namespace velarix::test {

bool TestKeyring::start(const QProcessEnvironment &environment, int timeoutMs)
{
    // One deadline covers both the process start and the wait for the bus name, so timeoutMs
    // bounds the whole call.
    const QDeadlineTimer deadline(timeoutMs);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The empty password on its input unlocks the login keyring it creates.
    m_process.start(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("printf '\\n' | exec gnome-keyring-daemon "
                           "--foreground --unlock --components=secrets") });
    if (!m_process.waitForStarted(int(deadline.remainingTime())))
        return false;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Polls every 20 ms while handling events, and gives up early when the daemon has exited.
    while (!bus || !bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void TestKeyring::stop()
{
    // A process that never started or already ended is left alone, so the destructor may always
    // call this.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks it to end and allows five seconds, then kills it and waits one more second.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

} // namespace velarix::test
