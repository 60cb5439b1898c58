/*
 * Sends signals to processes and reads a process's owner id; Linux only, through pidfds, kill()
 * and /proc.
 */
#include "Services/Offline/ProcessSignals.h"

#include <QByteArray>

#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velarix {

bool sendProcessSignal(qint64 pid, int pidfd, int signal)
{
    if (pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
    // pid > 1 rules out 0, 1 and negative ids, which kill() treats as process groups or every
    // process.
    return pid > 1 && ::kill(pid_t(pid), signal) == 0;
}

std::optional<uint> processOwner(qint64 pid)
{
    struct stat info {};
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(pid);
    // The owner of the /proc/<pid> directory is the process's user id.
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return uint(info.st_uid);
}

} // namespace velarix
