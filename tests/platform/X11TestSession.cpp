#include "X11TestSession.h"
#include "support/StateWait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr auto kStartTimeoutMs = velarix::test::kStateWaitMs;
constexpr int kStopTimeoutMs = 3000;
// More processes than a session ever starts.
constexpr std::size_t kMaxWatchedChildren = 64;
constexpr long kReadyPollNs = 50L * 1000 * 1000;

const char *kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

X11TestSession::X11TestSession()
{
    startWatcher();
    m_display = startDisplay();
    if (m_display.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        return;
    }
    setenv("DISPLAY", m_display.constData(), 1);

    m_configPath = QDir::temp().filePath(QStringLiteral("velarix-test-bus-%1.conf").arg(getpid())).toLocal8Bit();
    QFile config(QString::fromLocal8Bit(m_configPath));
    if (!config.open(QIODevice::WriteOnly) || config.write(kBusConfig) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return;
    }
    config.close();
    int busPipe[2];
    if (pipe(busPipe) != 0) {
        m_error = QStringLiteral("pipe failed");
        return;
    }
    const pid_t bus = spawn({"dbus-daemon", "--config-file=" + m_configPath.toStdString(), "--nofork", "--nopidfile",
                             "--print-address=" + std::to_string(busPipe[1])},
                            busPipe[1]);
    close(busPipe[1]);
    QByteArray address;
    const bool gotBus = bus > 0 && readLine(busPipe[0], kStartTimeoutMs, address);
    close(busPipe[0]);
    if (!gotBus) {
        m_error = QStringLiteral("dbus-daemon did not start (is the dbus package installed?)");
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed().constData(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    m_running = true;
}

X11TestSession::~X11TestSession()
{
    if (!m_configPath.isEmpty())
        QFile::remove(QString::fromLocal8Bit(m_configPath));
    // The session's processes end once this process has exited (see startWatcher): when the
    // bus goes away under a live process, GLib's D-Bus clients in it (the keyring client) raise
    // SIGTERM, and the exit of a process built with the leak checker takes long enough for
    // that to happen.
}

void X11TestSession::startWatcher()
{
    // A watcher process learns the pid of every process the session starts and ends them all
    // once this process has exited, however it exits: a test that crashes or is stopped by a
    // sanitizer report runs no destructor, and its Xvfb, its bus and what runs on the bus would
    // otherwise live on (holding the test's output open, which keeps CTest waiting for good).
    // It waits for the end of a pipe whose other end only this process holds.
    int watch[2];
    if (pipe2(watch, O_CLOEXEC) != 0)
        return;
    // Allocated before the fork: the watcher makes only calls that are safe after fork() in a
    // threaded process.
    std::vector<pid_t> children;
    children.reserve(kMaxWatchedChildren);
    const pid_t watcher = fork();
    if (watcher < 0) {
        close(watch[0]);
        close(watch[1]);
        return;
    }
    if (watcher == 0) {
        close(watch[1]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        pid_t child = 0;
        for (;;) {
            const ssize_t count = read(watch[0], &child, sizeof child);
            if (count == sizeof child) {
                if (children.size() < kMaxWatchedChildren)
                    children.push_back(child);
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
        stopChildren(children);
        _exit(0);
    }
    close(watch[0]);
    m_watchFd = watch[1];
}

void X11TestSession::stopChildren(const std::vector<pid_t> &children)
{
    // Each child leads its own process group, which also holds what it started. Only calls that
    // are safe after fork() in a threaded process are made here.
    for (pid_t child : children)
        kill(-child, SIGTERM);
    timespec pause{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < kStopTimeoutMs; waited += 10) {
        bool anyLeft = false;
        for (pid_t child : children)
            anyLeft = anyLeft || kill(child, 0) == 0;
        if (!anyLeft)
            return;
        // Our own children are reaped here; the watcher's siblings are reaped by init.
        for (pid_t child : children)
            waitpid(child, nullptr, WNOHANG);
        nanosleep(&pause, nullptr);
    }
    for (pid_t child : children)
        kill(-child, SIGKILL);
}

QByteArray X11TestSession::startDisplay(const std::vector<std::string> &extraArguments)
{
    // Xvfb picks a free display itself and writes its number to the descriptor.
    int displayPipe[2];
    if (pipe(displayPipe) != 0)
        return {};
    std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1280x800x24",
                                  "-nolisten", "tcp", "-noreset"};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    const pid_t xvfb = spawn(argv, displayPipe[1]);
    close(displayPipe[1]);
    QByteArray number;
    const bool gotDisplay = xvfb > 0 && readLine(displayPipe[0], kStartTimeoutMs, number);
    close(displayPipe[0]);
    return gotDisplay ? ':' + number.trimmed() : QByteArray();
}

bool X11TestSession::startAccessibilityBus()
{
    const std::vector<std::string> getAddress{"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"};
    if (runQuietly(getAddress) == 0)
        return true;
    for (const char *candidate : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher",
                                  "/usr/lib/at-spi2/at-spi-bus-launcher"}) {
        if (access(candidate, X_OK) != 0)
            continue;
        if (spawn({candidate, "--launch-immediately"}, -1) <= 0)
            return false;
        // Ready once it gives the bus's address (applications started before may miss it).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (runQuietly(getAddress) == 0)
                return true;
            timespec pause{0, kReadyPollNs};
            nanosleep(&pause, nullptr);
        }
        return false;
    }
    return false;
}

int X11TestSession::runQuietly(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const auto &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t X11TestSession::spawn(const std::vector<std::string> &argv, int keepFd)
{
    std::vector<char *> args;
    for (const auto &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // Quiet children: their chatter is not the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!qEnvironmentVariableIsSet("VELARIX_TEST_SESSION_VERBOSE"))
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    (void)keepFd;  // pipe descriptors are inherited as they are (not close-on-exec)

    pid_t pid = -1;
    const int result = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return -1;
    if (m_watchFd >= 0) {
        while (write(m_watchFd, &pid, sizeof pid) < 0 && errno == EINTR) {
        }
    }
    return pid;
}

bool X11TestSession::readLine(int fd, int timeoutMs, QByteArray &line)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd descriptor{fd, POLLIN, 0};
        const int ready = poll(&descriptor, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char c = 0;
        const ssize_t count = read(fd, &c, 1);
        if (count <= 0)
            return !line.isEmpty();
        if (c == '\n')
            return true;
        line.append(c);
    }
}
