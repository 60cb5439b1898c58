#include "Shell/InstanceChannel.h"

#include "Shell/ShellLog.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace velarix {

namespace {

const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
constexpr qint64 maxMessageBytes = 64;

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
