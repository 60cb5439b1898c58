#include "platform/ProcessWatch.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velarix {

namespace {

// Ended: gone, or a zombie whose parent has not collected it yet.
bool hasEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH; // EPERM: it runs, under another user
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false; // gone since the kill, which the next look sees; or no /proc at all
    // "pid (command) state ...": the command may hold spaces and parentheses.
    const QByteArray line = stat.readLine();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

bool pollUntilEnded(pid_t pid, const QDeadlineTimer &deadline)
{
    while (!hasEnded(pid)) {
        if (deadline.hasExpired())
            return false;
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        std::this_thread::sleep_for(std::min(left, ProcessWatch::pollInterval));
    }
    return true;
}

// None when the kernel offers no process descriptor (older kernels, some sandboxes).
std::optional<bool> waitOnDescriptor(pid_t pid, const QDeadlineTimer &deadline)
{
#ifdef SYS_pidfd_open
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        if (errno == ESRCH)
            return true;
        return std::nullopt;
    }
    // The descriptor becomes readable when the process ends.
    pollfd watched{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    if (ready < 0)
        return std::nullopt;
    return ready > 0;
#else
    Q_UNUSED(pid);
    Q_UNUSED(deadline);
    return std::nullopt;
#endif
}

} // namespace

bool ProcessWatch::waitForEnd(qint64 pid, std::chrono::milliseconds timeout, Method method)
{
    // Zero and negative numbers name process groups, not a process; this process never ends here.
    if (pid <= 0 || pid == qint64(::getpid()) || pid != qint64(pid_t(pid)))
        return true;
    const QDeadlineTimer deadline(timeout);
    if (method == Method::best) {
        if (const auto ended = waitOnDescriptor(pid_t(pid), deadline))
            return *ended;
    }
    return pollUntilEnded(pid_t(pid), deadline);
}

} // namespace velarix
