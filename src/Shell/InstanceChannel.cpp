#include "Shell/InstanceChannel.h"

#include "Shell/ShellLog.h"
#include "platform/ProcessWatch.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <unistd.h>

namespace velarix {

namespace {

const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
constexpr qint64 maxMessageBytes = 64;

QString quittingInstancePrefix()
{
    return QLatin1String(InstanceChannel::relaunchedArgument) + QLatin1Char('=');
}

bool isRelaunchMark(const QString &argument)
{
    return argument == QLatin1String(InstanceChannel::relaunchedArgument)
           || argument.startsWith(quittingInstancePrefix());
}

} // namespace

InstanceChannel::InstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

InstanceChannel::~InstanceChannel()
{
    if (m_server)
        m_server->close();
}

QStringList InstanceChannel::relaunchArguments(QStringList arguments, qint64 quittingPid)
{
    arguments.removeIf(isRelaunchMark);
    arguments.append(quittingInstancePrefix() + QString::number(quittingPid));
    return arguments;
}

bool InstanceChannel::isRelaunch(const QStringList &arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(), isRelaunchMark);
}

bool InstanceChannel::waitForQuittingInstance(const QStringList &arguments, std::chrono::milliseconds timeout)
{
    if (!isRelaunch(arguments))
        return false;
    const QString prefix = quittingInstancePrefix();
    for (const QString &argument : arguments) {
        if (!argument.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 pid = argument.mid(prefix.size()).toLongLong(&ok);
        if (!ok || pid <= 0) {
            qCWarning(lcShell) << "ignoring a relaunch mark without a process id:" << argument;
            continue;
        }
        if (!ProcessWatch::waitForEnd(pid, timeout))
            qCWarning(lcShell) << "the instance that relaunched Velarix still runs after" << timeout.count()
                               << "ms; starting anyway";
        break;
    }
    return true;
}

QString InstanceChannel::defaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/app.quorbel.velarix.instance");
    return QDir::tempPath() + QStringLiteral("/app.quorbel.velarix-%1.instance").arg(::getuid());
}

bool InstanceChannel::handOverToRunningInstance(std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::WriteOnly);
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    socket.write(reopenMessage);
    const bool sent = socket.waitForBytesWritten(ms);
    socket.disconnectFromServer();
    return sent;
}

bool InstanceChannel::listen(bool takeOver)
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (!socket->canReadLine()) {
                        if (socket->bytesAvailable() > maxMessageBytes)
                            socket->abort();
                        return;
                    }
                    const QByteArray line = socket->readLine(maxMessageBytes);
                    socket->disconnectFromServer();
                    if (line == reopenMessage)
                        Q_EMIT reopenRequested();
                });
            }
        });
    }
    if (takeOver)
        QLocalServer::removeServer(m_name);
    if (m_server->listen(m_name))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        qCWarning(lcShell) << "cannot listen for later launches:" << m_server->errorString();
        return false;
    }
    // A socket file without a live server behind it (Velarix ended without cleaning up).
    QLocalServer::removeServer(m_name);
    if (m_server->listen(m_name))
        return true;
    qCWarning(lcShell) << "cannot listen for later launches:" << m_server->errorString();
    return false;
}

} // namespace velarix
