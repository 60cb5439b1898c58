// A second launch hands a reopen request to the running instance; a relaunched instance waits
// for the quitting one and takes the channel over; a channel left behind by a crash does not
// block the next launch; connections that send nothing, or that come when the process has no
// descriptor left, never stop the channel from fronting later launches; a channel of another
// user is never handed a launch, and without a runtime folder the channel lives in a private one.

#include "Shell/InstanceChannel.h"
#include "support/StateWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace velarix;

// m_dir lives as long as the test object, so every test function uses the same channel path, and
// each starts from whatever file the earlier ones left there.
class InstanceChannelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondLaunchReachesTheRunningInstance();
    void nobodyRunning();
    void staleSocketIsReplaced();
    void relaunchedInstanceTakesOver();
    // Each _data slot fills the rows for the slot of the same name, which QTest runs once per row.
    void relaunchArgumentsNameTheQuittingInstance_data();
    void relaunchArgumentsNameTheQuittingInstance();
    void relaunchWaitsForTheQuittingInstance_data();
    void relaunchWaitsForTheQuittingInstance();
    void otherMessagesAreIgnored();
    void unfinishedMessagesAreDropped();
    void keepsListeningWhenOutOfDescriptors();
    void quittingInstanceLeavesTheTakenOverSocket();
    void channelsOfAnotherUserAreLeftAlone_data();
    void channelsOfAnotherUserAreLeftAlone();
    void withoutARuntimeFolderTheChannelIsInAPrivateOne();

private:
    QString channelName() const { return m_dir.filePath(QStringLiteral("instance")); }
    QTemporaryDir m_dir;
};

// listen(false) serves without taking over; a second launch's handOverToRunningInstance succeeds
// only once the running one is reached, and that one emits reopenRequested exactly once.
void InstanceChannelTest::secondLaunchReachesTheRunningInstance()
{
    InstanceChannel running(channelName());
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    InstanceChannel second(channelName());
    QVERIFY(second.handOverToRunningInstance());
    QVERIFY(reopen.wait(test::kStateWaitMs));
    QCOMPARE(reopen.count(), 1);
}

// With no listener, the hand-over gives up within the 200 ms bound, and the same object may still
// listen afterwards.
void InstanceChannelTest::nobodyRunning()
{
    InstanceChannel first(channelName());
    QVERIFY(!first.handOverToRunningInstance(std::chrono::milliseconds(200)));
    QVERIFY(first.listen(false));
}

void InstanceChannelTest::staleSocketIsReplaced()
{
    // A socket file whose server is gone, as after a crash: bound, then closed without unlinking.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(channelName());
    // address is zero-filled, so copying the path without its terminator still leaves one,
    // provided the path is strictly shorter than sun_path.
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // bind creates the socket file; closing without unlinking leaves a file that no one listens
    // on, so connecting to it is refused.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(channelName()));

    // The hand-over must fail on the dead file, yet listen must still succeed there, and the later
    // launch then proves the replaced socket is served.
    InstanceChannel next(channelName());
    QVERIFY(!next.handOverToRunningInstance(std::chrono::milliseconds(200)));
    QVERIFY(next.listen(false));
    QSignalSpy reopen(&next, &InstanceChannel::reopenRequested);
    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    QVERIFY(reopen.wait(test::kStateWaitMs));
}

// The relaunched instance listens with takeover while the quitting one still listens; a later
// launch must reach only the relaunched one.
void InstanceChannelTest::relaunchedInstanceTakesOver()
{
    InstanceChannel quitting(channelName());
    QVERIFY(quitting.listen(false));
    QSignalSpy quittingReopen(&quitting, &InstanceChannel::reopenRequested);

    InstanceChannel relaunched(channelName());
    QVERIFY(relaunched.listen(true));
    QSignalSpy relaunchedReopen(&relaunched, &InstanceChannel::reopenRequested);

    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    QVERIFY(relaunchedReopen.wait(test::kStateWaitMs));
    // Checked after the relaunched spy fired, so the request had time to go astray.
    QCOMPARE(quittingReopen.count(), 0);
}

// relaunchArguments keeps other arguments in order, drops any earlier mark, plain or with a
// process id, and appends the mark for the given id, e.g. {"--relaunched=17", "--x"} becomes
// {"--x", "--relaunched=4242"}.
void InstanceChannelTest::relaunchArgumentsNameTheQuittingInstance_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first relaunch") << QStringList() << QStringList{QStringLiteral("--relaunched=4242")};
    QTest::newRow("other arguments stay")
        << QStringList{QStringLiteral("--x"), QStringLiteral("y")}
        << QStringList{QStringLiteral("--x"), QStringLiteral("y"), QStringLiteral("--relaunched=4242")};
    QTest::newRow("a plain mark is replaced")
        << QStringList{QStringLiteral("--relaunched")} << QStringList{QStringLiteral("--relaunched=4242")};
    QTest::newRow("relaunched again")
        << QStringList{QStringLiteral("--relaunched=17"), QStringLiteral("--x")}
        << QStringList{QStringLiteral("--x"), QStringLiteral("--relaunched=4242")};
}

void InstanceChannelTest::relaunchArgumentsNameTheQuittingInstance()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, expected);
    const QStringList arguments = InstanceChannel::relaunchArguments(current, 4242);
    QCOMPARE(arguments, expected);
    QVERIFY(InstanceChannel::isRelaunch(arguments));
}

// Rows trace the wait, e.g. "at most the bound": the quitting process lives 60 s but the timeout
// is 300 ms, so the call returns true after at least 300 ms (under 5000) and logs a warning;
// "--x=%1" is no mark, so it returns false at once.
void InstanceChannelTest::relaunchWaitsForTheQuittingInstance_data()
{
    QTest::addColumn<QString>("mark"); // %1: the quitting instance's process id
    QTest::addColumn<QString>("quittingLifetime");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("relaunched");
    QTest::addColumn<int>("minWaitMs");
    QTest::addColumn<int>("maxWaitMs");
    QTest::addColumn<QString>("warning"); // the start of the one log line expected, empty for none

    const QString named = QStringLiteral("--relaunched=%1");
    QTest::newRow("until the quitting instance ends") << named << QStringLiteral("0.5") << 10000 << true << 500
                                                      << 5000 << QString();
    QTest::newRow("at most the bound") << named << QStringLiteral("60") << 300 << true << 300 << 5000
                                       << QStringLiteral("the instance that relaunched Velarix still runs");
    QTest::newRow("plain mark: at once") << QStringLiteral("--relaunched") << QStringLiteral("60") << 10000 << true
                                         << 0 << 1000 << QString();
    QTest::newRow("no process id: at once") << QStringLiteral("--relaunched=") << QStringLiteral("60") << 10000
                                            << true << 0 << 1000
                                            << QStringLiteral("ignoring a relaunch mark without a process id");
    QTest::newRow("no relaunch: at once") << QStringLiteral("--x=%1") << QStringLiteral("60") << 10000 << false << 0
                                          << 1000 << QString();
}

void InstanceChannelTest::relaunchWaitsForTheQuittingInstance()
{
    QFETCH(QString, mark);
    QFETCH(QString, quittingLifetime);
    QFETCH(int, timeoutMs);
    QFETCH(bool, relaunched);
    QFETCH(int, minWaitMs);
    QFETCH(int, maxWaitMs);
    QFETCH(QString, warning);

    // The clock starts before the process does, so the measured wait includes starting it, which
    // only raises the elapsed time against minWaitMs.
    QElapsedTimer clock;
    clock.start();
    QProcess quitting;
    // The quitting instance is a sleep process living quittingLifetime seconds; its process id
    // goes into the mark wherever %1 appears.
    quitting.start(QStringLiteral("sleep"), {quittingLifetime});
    QVERIFY(quitting.waitForStarted(test::kStateWaitMs));
    const QString argument = mark.contains(QLatin1String("%1")) ? mark.arg(quitting.processId()) : mark;

    // The anchored pattern matches only the start of the line; QTest fails the test if an expected
    // message never arrives.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(warning)));
    QCOMPARE(InstanceChannel::waitForQuittingInstance({QStringLiteral("--y"), argument},
                                                      std::chrono::milliseconds(timeoutMs)),
             relaunched);
    const qint64 waited = clock.elapsed();
    // The message prints the elapsed milliseconds when the time falls outside the row's window.
    QVERIFY2(waited >= minWaitMs && waited < maxWaitMs, qPrintable(QString::number(waited)));
    // Rows whose wait ended early would otherwise leave the sleep running.
    quitting.kill();
    quitting.waitForFinished(5000);
}

// Any line other than the reopen request must not raise the signal; 200 ms of real time lets a
// wrong signal arrive.
void InstanceChannelTest::otherMessagesAreIgnored()
{
    InstanceChannel running(channelName());
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    QLocalSocket socket;
    socket.connectToServer(channelName());
    QVERIFY(socket.waitForConnected(test::kStateWaitMs));
    socket.write("quit\n");
    QVERIFY(socket.waitForBytesWritten(test::kStateWaitMs));
    QTest::qWait(200);
    QCOMPARE(reopen.count(), 0);
}

// A short message timeout makes the channel drop connections that never finish a line, without
// blocking later launches.
void InstanceChannelTest::unfinishedMessagesAreDropped()
{
    InstanceChannel running(channelName());
    running.setMessageTimeout(std::chrono::milliseconds(150));
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    // One connection says nothing, one stops halfway through its line.
    QLocalSocket silent;
    silent.connectToServer(channelName());
    QVERIFY(silent.waitForConnected(test::kStateWaitMs));
    QLocalSocket halfway;
    halfway.connectToServer(channelName());
    QVERIFY(halfway.waitForConnected(test::kStateWaitMs));
    halfway.write("reo");
    QVERIFY(halfway.waitForBytesWritten(test::kStateWaitMs));

    // UnconnectedState means the channel closed each connection once the 150 ms passed.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, test::kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(halfway.state(), QLocalSocket::UnconnectedState, test::kStateWaitMs);
    QCOMPARE(reopen.count(), 0);

    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    QVERIFY(reopen.wait(test::kStateWaitMs));
}

// Exhausts this process's descriptors so the channel cannot accept a pending connection, then
// checks it keeps listening and serves both that connection and a new one.
void InstanceChannelTest::keepsListeningWhenOutOfDescriptors()
{
    InstanceChannel running(channelName());
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    // The client socket is made before the limit drops, so it exists while no descriptor is left.
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(client >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(channelName());
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    // Every descriptor this process may have is taken when the launch connects.
    rlimit original{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    // Capping the soft limit at 256 keeps the dup loop short.
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_cur, 256);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> taken;
    // Each dup takes one slot until the call fails; errno is saved right away, before other calls
    // can change it.
    for (int fd = ::dup(client); fd >= 0; fd = ::dup(client))
        taken.push_back(fd);
    const int exhausted = errno;
    // The channel is expected to warn when accepting fails for lack of descriptors.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot take a connection from a later launch")));
    // A local stream connect completes into the listen backlog even though the server cannot
    // accept yet.
    const int connected = ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    // Waiting three retry delays with events processed lets the channel try to accept, and fail,
    // while descriptors are still exhausted.
    QTest::qWait(int(InstanceChannel::acceptRetryDelay.count()) * 3);
    // Descriptors and the limit are restored before any check, since a failing QCOMPARE returns at
    // once and would leave the process without descriptors.
    for (int fd : taken)
        ::close(fd);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &original), 0);
    QCOMPARE(exhausted, EMFILE);
    QCOMPARE(connected, 0);

    // The channel still listens: the waiting launch and a new one are both fronted.
    QVERIFY(QFileInfo::exists(channelName()));
    // The connection that waited through the exhaustion is still served once accepting works
    // again.
    QCOMPARE(::write(client, "reopen\n", 7), ssize_t(7));
    QVERIFY(reopen.wait(test::kStateWaitMs));
    ::close(client);
    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    // One reopen from the waiting connection, one from the new launch.
    QTRY_COMPARE_WITH_TIMEOUT(reopen.count(), 2, test::kStateWaitMs);
}

// A quitting instance destroyed after a relaunch took the socket over must leave the socket file
// in place.
void InstanceChannelTest::quittingInstanceLeavesTheTakenOverSocket()
{
    auto quitting = std::make_unique<InstanceChannel>(channelName());
    QVERIFY(quitting->listen(false));
    InstanceChannel relaunched(channelName());
    QVERIFY(relaunched.listen(true));
    QSignalSpy reopen(&relaunched, &InstanceChannel::reopenRequested);
    quitting.reset();

    QVERIFY(QFileInfo::exists(channelName()));
    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    QVERIFY(reopen.wait(test::kStateWaitMs));
}

namespace {

// Someone else on this machine ("nobody").
constexpr uid_t kOtherUser = 65534;
// Group of that same user; both ids are given to the folder, the socket file or the listening
// process.
constexpr gid_t kOtherGroup = 65534;

// A process that listens on `path` as another user, as another user's Velarix would: the socket
// is bound first (so its file is ours), then the process becomes that user and listens. What a
// connection sends comes back through a pipe; the process ends with the first connection.
class ForeignListener {
public:
    // If a pipe cannot be made, the constructor returns without forking and isListening stays
    // false.
    explicit ForeignListener(const QString &path)
    {
        int ready[2];
        int heard[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(heard, O_CLOEXEC) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        // The child binds while still privileged, then drops group before user, since after setuid
        // it may no longer change its group.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(heard[0]);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0 || ::listen(fd, 1) != 0)
                ::_exit(1);
            // The ready byte is written only after listen, so the parent goes on only once
            // connections can queue.
            if (::write(ready[1], "r", 1) != 1)
                ::_exit(1);
            // Only one connection is accepted; its bytes are copied into the pipe until the peer
            // closes, then _exit ends the child without running the parent's exit handlers.
            const int peer = ::accept(fd, nullptr, nullptr);
            char buffer[64];
            ssize_t n = 0;
            while (peer >= 0 && (n = ::read(peer, buffer, sizeof buffer)) > 0) {
                if (::write(heard[1], buffer, size_t(n)) != n)
                    break;
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(heard[1]);
        // The parent closes its copies of the write ends, so reading the pipes sees end-of-file
        // once the child exits.
        m_heard = heard[0];
        char byte = 0;
        // The read blocks until the child signals readiness; if the child exits first it returns 0
        // and the listener counts as not listening.
        m_listening = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    // A child still running is killed and reaped so no process outlives the test.
    ~ForeignListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_heard >= 0)
            ::close(m_heard);
    }
    bool isListening() const { return m_listening; }
    // What the first connection sent, once it has closed (the process then ends).
    QByteArray heard()
    {
        // Reading to end-of-file blocks until the child exits; clearing m_pid afterwards keeps the
        // destructor from signalling a reaped process.
        QByteArray all;
        char buffer[64];
        ssize_t n = 0;
        while ((n = ::read(m_heard, buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return all;
    }

private:
    pid_t m_pid = -1;
    int m_heard = -1;
    bool m_listening = false;
};

} // namespace

// Each row alters one thing after a channel listens: handedOver is whether a launch still reaches
// it, listens whether the launch may serve there once the other is gone.
void InstanceChannelTest::channelsOfAnotherUserAreLeftAlone_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<bool>("listens"); // whether this launch may listen there itself
    QTest::newRow("all ours") << "none" << true << true;
    QTest::newRow("folder of another user") << "folder owner" << false << false;
    QTest::newRow("folder everyone may write to") << "folder world-writable" << false << false;
    QTest::newRow("folder the group may write to") << "folder group-writable" << false << false;
    QTest::newRow("socket file of another user") << "socket owner" << false << true;
    QTest::newRow("listened on by another user") << "peer" << false << true;
}

void InstanceChannelTest::channelsOfAnotherUserAreLeftAlone()
{
    QFETCH(QString, change);
    QFETCH(bool, handedOver);
    QFETCH(bool, listens);
    // Giving files to another user and switching to that user need root.
    QVERIFY2(::geteuid() == 0, "run as root (the README's set-up): files are given to another user");
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("channel"));
    QVERIFY(QDir().mkdir(folder));
    // A 0700 folder owned by this user is the baseline that every row but the first alters.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    const QString name = folder + QStringLiteral("/instance");
    const QByteArray path = QFile::encodeName(name);

    // Exactly one of the two is set: a foreign listener for the peer row, this process's own
    // channel otherwise.
    std::optional<InstanceChannel> running;
    std::optional<ForeignListener> foreign;
    if (change == QLatin1String("peer")) {
        foreign.emplace(name);
        QVERIFY(foreign->isListening());
    } else {
        running.emplace(name);
        QVERIFY(running->listen(false));
    }
    std::optional<QSignalSpy> reopen;
    if (running)
        reopen.emplace(&*running, &InstanceChannel::reopenRequested);
    const QByteArray folderPath = QFile::encodeName(folder);
    // The change comes after listening, so the launch meets a channel that was set up first and
    // altered afterwards.
    if (change == QLatin1String("folder owner"))
        QCOMPARE(::chown(folderPath.constData(), kOtherUser, kOtherGroup), 0);
    else if (change == QLatin1String("folder world-writable"))
        QCOMPARE(::chmod(folderPath.constData(), 0777), 0);
    else if (change == QLatin1String("folder group-writable"))
        QCOMPARE(::chmod(folderPath.constData(), 0770), 0);
    else if (change == QLatin1String("socket owner"))
        QCOMPARE(::lchown(path.constData(), kOtherUser, kOtherGroup), 0);

    InstanceChannel launch(name);
    QCOMPARE(launch.handOverToRunningInstance(), handedOver);
    if (foreign) {
        // heard() blocks until the connection closes; nothing may have been sent to a socket held
        // by another user.
        QCOMPARE(foreign->heard(), QByteArray()); // connected at most, told nothing
    } else if (handedOver) {
        QVERIFY(reopen->wait(5000));
    } else {
        // Refused before connecting: nothing can be on its way.
        QCoreApplication::processEvents();
        // Processing events once lets any signal already queued arrive before the count is
        // checked.
        QCOMPARE(reopen->count(), 0);
    }
    if (handedOver)
        return;
    // The other side goes away before this launch tries to listen, so the result reflects only the
    // folder and file checks.
    running.reset();
    foreign.reset();
    QCOMPARE(launch.listen(false), listens);
}

void InstanceChannelTest::withoutARuntimeFolderTheChannelIsInAPrivateOne()
{
    QTemporaryDir temporary; // stands in for the shared temporary folder
    // Saved values are restored afterwards; isNull tells an unset variable from an empty one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // The guard restores the environment even when a check returns early.
    const auto restore = qScopeGuard([&] {
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
    });
    // Without a runtime folder the channel goes in a per-user folder under TMPDIR, named with the
    // effective user id.
    const QString folder = temporary.path() + QStringLiteral("/app.quorbel.velarix-%1").arg(::geteuid());
    QCOMPARE(InstanceChannel::defaultName(), folder + QStringLiteral("/instance"));

    {
        // Listening creates the folder: a directory owned by this user with mode 0700.
        InstanceChannel first;
        QVERIFY(first.listen(false));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QSignalSpy reopen(&first, &InstanceChannel::reopenRequested);
        InstanceChannel second;
        QVERIFY(second.handOverToRunningInstance());
        QVERIFY(reopen.wait(test::kStateWaitMs));
    }

    // A runtime folder that others may write to is no better than the temporary folder.
    QTemporaryDir shared;
    // A sticky world-writable runtime folder is rejected, so the private folder is still chosen;
    // once the folder is 0700 the socket sits directly inside it.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    QCOMPARE(InstanceChannel::defaultName(), folder + QStringLiteral("/instance"));
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0700) == 0);
    QCOMPARE(InstanceChannel::defaultName(), shared.path() + QStringLiteral("/app.quorbel.velarix.instance"));
    qunsetenv("XDG_RUNTIME_DIR");

    // Another user made that folder first: it is not used.
    QVERIFY(QDir(folder).removeRecursively());
    // The folder is recreated as another user's, mode 0755, so this user can no longer claim it.
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherGroup), 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    InstanceChannel third;
    // Neither listening nor handing over may use a folder this user does not own.
    QVERIFY(!third.listen(false));
    QVERIFY(!third.handOverToRunningInstance(std::chrono::milliseconds(200)));
}

QTEST_GUILESS_MAIN(InstanceChannelTest)
#include "tst_instance_channel.moc"
