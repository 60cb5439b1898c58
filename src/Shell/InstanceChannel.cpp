#include "Shell/InstanceChannel.h"

#include "Shell/ShellLog.h"
#include "platform/ProcessWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

bool fillAddress(sockaddr_un &address, const QByteArray &path)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A real folder (not a link) that we own and no one else may write to: no one else can have
// put a socket there or swap ours.
bool isOursAlone(const QByteArray &folder)
{
    struct stat info {};
    return ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the folder that holds the channel is this user's alone. `create`: make it, private,
// when it is missing.
bool isPrivateFolder(const QByteArray &folder, bool create)
{
    if (create && ::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    if (::access(folder.constData(), F_OK) != 0)
        return false;
    if (!isOursAlone(folder)) {
        qCWarning(lcShell) << "the instance channel's folder belongs to someone else or others may write to it:"
                           << folder.constData();
        return false;
    }
    return true;
}

QByteArray folderOf(const QString &name)
{
    return QFile::encodeName(QFileInfo(name).absolutePath());
}

} // namespace

InstanceChannel::InstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

InstanceChannel::~InstanceChannel()
{
    closeListener();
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
        qCInfo(lcShell) << "waiting for the instance that relaunched Velarix to end, process" << pid;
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
    if (!runtime.isEmpty() && isOursAlone(QFile::encodeName(runtime)))
        return runtime + QStringLiteral("/app.quorbel.velarix.instance");
    // The temporary folder (or a runtime folder that is not ours alone) is everyone's: the
    // channel lives in a folder of this user's own.
    return QDir::tempPath() + QStringLiteral("/app.quorbel.velarix-%1/instance").arg(::geteuid());
}

bool InstanceChannel::handOverToRunningInstance(std::chrono::milliseconds timeout)
{
    // Only an instance of this user is told anything: the folder is ours alone, the socket
    // file is ours, and so is the process that listens behind it.
    if (!isPrivateFolder(folderOf(m_name), false))
        return false;
    const QByteArray path = QFile::encodeName(m_name);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return false;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) {
        qCWarning(lcShell) << "not handing over to an instance channel that belongs to someone else";
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::WriteOnly);
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0
        || peer.uid != ::geteuid()) {
        qCWarning(lcShell) << "not handing over to an instance run by someone else";
        socket.abort();
        return false;
    }
    socket.write(reopenMessage);
    const bool sent = socket.waitForBytesWritten(ms);
    socket.disconnectFromServer();
    return sent;
}

bool InstanceChannel::listen(bool takeOver)
{
    if (m_listener >= 0)
        return true;
    if (!isPrivateFolder(folderOf(m_name), true)) {
        qCWarning(lcShell) << "not listening for later launches in a folder that is not this user's alone";
        return false;
    }
    int error = bindListener(takeOver);
    // A socket file without a live server behind it (Velarix ended without cleaning up): the
    // caller found no one answering there.
    if (error == EEXIST)
        error = bindListener(true);
    if (error != 0) {
        qCWarning(lcShell) << "cannot listen for later launches:" << qUtf8Printable(errorText(error));
        return false;
    }
    m_notifier = new QSocketNotifier(qintptr(m_listener), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceChannel::acceptPending);
    return true;
}

int InstanceChannel::bindListener(bool replaceExisting)
{
    // The socket is bound inside a folder of its own that only this user may enter, made
    // reachable to this user alone, and only then linked under its name: no one else can
    // connect in between, and an existing name is never overwritten by accident.
    const QByteArray path = QFile::encodeName(m_name);
    QByteArray scratch = QFile::encodeName(QFileInfo(m_name).absolutePath()) + "/.velarix-instance-XXXXXX";
    sockaddr_un address{};
    if (!fillAddress(address, path))
        return ENAMETOOLONG;
    if (!::mkdtemp(scratch.data()))
        return errno;
    const QByteArray bound = scratch + "/s";
    int error = 0;
    int listener = -1;
    if (!fillAddress(address, bound)) {
        error = ENAMETOOLONG;
    } else if ((listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) < 0
               || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
               || ::chmod(bound.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, SOMAXCONN) != 0) {
        error = errno;
    } else {
        if (replaceExisting)
            ::unlink(path.constData());
        if (::link(bound.constData(), path.constData()) != 0)
            error = errno;
    }
    ::unlink(bound.constData());
    ::rmdir(scratch.constData());
    if (error != 0) {
        if (listener >= 0)
            ::close(listener);
        return error;
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0) {
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    m_listener = listener;
    return 0;
}

void InstanceChannel::closeListener()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    // The name may belong to a relaunched instance by now: only our own socket file goes.
    const QByteArray path = QFile::encodeName(m_name);
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode)
        ::unlink(path.constData());
}

void InstanceChannel::acceptPending()
{
    while (m_listener >= 0) {
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            if (m_acceptFailing)
                qCInfo(lcShell) << "taking connections from later launches again";
            m_acceptFailing = false;
            serve(descriptor);
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        // Out of descriptors or memory: the connection stays queued. Try again a little later
        // instead of at once (the socket stays readable, so that would spin), and go on
        // listening whatever happens.
        if (!m_acceptFailing)
            qCWarning(lcShell) << "cannot take a connection from a later launch:" << qUtf8Printable(errorText(error))
                               << "- trying again every" << acceptRetryDelay.count() << "ms";
        m_acceptFailing = true;
        m_notifier->setEnabled(false);
        QTimer::singleShot(acceptRetryDelay, this, [this] {
            if (!m_notifier)
                return;
            m_notifier->setEnabled(true);
            acceptPending();
        });
        return;
    }
}

void InstanceChannel::serve(int descriptor)
{
    auto *socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(qintptr(descriptor), QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    // A connection that has not sent its line in time is closed.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(m_messageTimeout);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, deadline] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maxMessageBytes) {
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        deadline->stop();
        const QByteArray line = socket->readLine(maxMessageBytes);
        socket->disconnectFromServer();
        if (line == reopenMessage)
            Q_EMIT reopenRequested();
    });
}

} // namespace velarix
