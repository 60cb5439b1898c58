#include "Services/Offline/StrayServerReaper.h"

#include "Services/Offline/OfflineLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace velarix {

namespace {

constexpr const char *kDeletedSuffix = " (deleted)";

int openPidfd(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

// A pidfd turns readable once its process has ended, even while it waits, a zombie, for its
// parent to reap it (a null signal would still reach it then).
bool hasEnded(int pidfd)
{
    pollfd watch{pidfd, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

QByteArray executableOf(qint64 pid)
{
    char buffer[4096];
    const QByteArray link = QByteArray("/proc/") + QByteArray::number(pid) + "/exe";
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return {};
    return QByteArray(buffer, length);
}

// The parent's process id from /proc/<pid>/stat (the field after the state, which follows
// the command name's closing parenthesis); 0 when it cannot be read.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    return line.mid(close + 2).split(' ').value(1).toLongLong();
}

bool runsExecutable(qint64 pid, const QByteArray &executable, const ProcessSeams &seams)
{
    if (seams.owner(pid) != uint(::getuid()))
        return false;
    // A server this run started (one launched while the search ran included) is no stray.
    if (parentOf(pid) == ::getpid())
        return false;
    const QByteArray actual = executableOf(pid);
    // A server whose runtime was replaced since it started shows " (deleted)".
    return actual == executable || actual == executable + kDeletedSuffix;
}

} // namespace

QString StrayServerReaper::canonicalExecutablePath(const QString &executablePath)
{
    const QFileInfo info(executablePath);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

QList<qint64> StrayServerReaper::find(const QString &executablePath, std::optional<qint64> ownPid,
                                      const ProcessSeams &seams)
{
    QList<qint64> matches;
    const QByteArray executable = QFile::encodeName(canonicalExecutablePath(executablePath));
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid < 2 || (ownPid && *ownPid == pid) || pid == ::getpid())
            continue;
        if (runsExecutable(pid, executable, seams))
            matches.append(pid);
    }
    return matches;
}

int StrayServerReaper::killOrphanedServers(const QString &executablePath, std::optional<qint64> ownPid,
                                           std::chrono::milliseconds grace, const ProcessSeams &seams)
{
    const QByteArray executable = QFile::encodeName(canonicalExecutablePath(executablePath));
    QList<QPair<qint64, int>> signalled;
    for (const qint64 pid : find(executablePath, ownPid, seams)) {
        const int pidfd = openPidfd(pid);
        if (pidfd < 0)
            continue;
        // Checked again through the pidfd's process: the id may have changed hands since the
        // search.
        if (!runsExecutable(pid, executable, seams) || !seams.send(pid, pidfd, SIGTERM)) {
            ::close(pidfd);
            continue;
        }
        qCInfo(lcOffline) << "ended stray server" << pid;
        signalled.append({pid, pidfd});
    }
    const int count = int(signalled.size());
    if (!signalled.isEmpty()) {
        QThreadPool::globalInstance()->start([signalled, grace, seams] {
            std::this_thread::sleep_for(grace);
            for (const auto &[pid, pidfd] : signalled) {
                // Only to a stray still running; the pidfd never points at another process.
                if (!hasEnded(pidfd) && seams.send(pid, pidfd, 0))
                    seams.send(pid, pidfd, SIGKILL);
                ::close(pidfd);
            }
        });
    }
    return count;
}

} // namespace velarix
