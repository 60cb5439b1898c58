#include "Services/Offline/StrayServerReaper.h"

#include "Services/Offline/OfflineLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <csignal>
#include <sys/stat.h>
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

bool signalPidfd(int pidfd, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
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

bool ownedByUs(qint64 pid)
{
    struct stat info {};
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(pid);
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid();
}

bool runsExecutable(qint64 pid, const QByteArray &executable)
{
    if (!ownedByUs(pid))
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

QList<qint64> StrayServerReaper::find(const QString &executablePath, std::optional<qint64> ownPid)
{
    QList<qint64> matches;
    const QByteArray executable = QFile::encodeName(canonicalExecutablePath(executablePath));
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid < 2 || (ownPid && *ownPid == pid) || pid == ::getpid())
            continue;
        if (runsExecutable(pid, executable))
            matches.append(pid);
    }
    return matches;
}

int StrayServerReaper::killOrphanedServers(const QString &executablePath, std::optional<qint64> ownPid,
                                           std::chrono::milliseconds grace)
{
    const QByteArray executable = QFile::encodeName(canonicalExecutablePath(executablePath));
    QList<int> pidfds;
    for (const qint64 pid : find(executablePath, ownPid)) {
        const int pidfd = openPidfd(pid);
        if (pidfd < 0)
            continue;
        // Checked again through the pidfd's process: the id may have changed hands since the
        // search.
        if (!runsExecutable(pid, executable) || !signalPidfd(pidfd, SIGTERM)) {
            ::close(pidfd);
            continue;
        }
        qCInfo(lcOffline) << "ended stray server" << pid;
        pidfds.append(pidfd);
    }
    const int count = int(pidfds.size());
    if (!pidfds.isEmpty()) {
        QThreadPool::globalInstance()->start([pidfds, grace] {
            std::this_thread::sleep_for(grace);
            for (const int pidfd : pidfds) {
                // The null signal fails once the process has ended; the pidfd never points
                // at another process.
                if (signalPidfd(pidfd, 0))
                    signalPidfd(pidfd, SIGKILL);
                ::close(pidfd);
            }
        });
    }
    return count;
}

} // namespace velarix
