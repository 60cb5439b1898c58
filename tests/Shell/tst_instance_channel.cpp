// A second launch hands a reopen request to the running instance; a relaunched instance takes
// the channel over; a channel left behind by a crash does not block the next launch.

#include "Shell/InstanceChannel.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velarix;

class InstanceChannelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondLaunchReachesTheRunningInstance();
    void nobodyRunning();
    void staleSocketIsReplaced();
    void relaunchedInstanceTakesOver();
    void otherMessagesAreIgnored();

private:
    QString channelName() const { return m_dir.filePath(QStringLiteral("instance")); }
    QTemporaryDir m_dir;
};

void InstanceChannelTest::secondLaunchReachesTheRunningInstance()
{
    InstanceChannel running(channelName());
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    InstanceChannel second(channelName());
    QVERIFY(second.handOverToRunningInstance());
    QVERIFY(reopen.wait(5000));
    QCOMPARE(reopen.count(), 1);
}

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
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(channelName()));

    InstanceChannel next(channelName());
    QVERIFY(!next.handOverToRunningInstance(std::chrono::milliseconds(200)));
    QVERIFY(next.listen(false));
    QSignalSpy reopen(&next, &InstanceChannel::reopenRequested);
    InstanceChannel later(channelName());
    QVERIFY(later.handOverToRunningInstance());
    QVERIFY(reopen.wait(5000));
}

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
    QVERIFY(relaunchedReopen.wait(5000));
    QCOMPARE(quittingReopen.count(), 0);
}

void InstanceChannelTest::otherMessagesAreIgnored()
{
    InstanceChannel running(channelName());
    QVERIFY(running.listen(false));
    QSignalSpy reopen(&running, &InstanceChannel::reopenRequested);

    QLocalSocket socket;
    socket.connectToServer(channelName());
    QVERIFY(socket.waitForConnected(2000));
    socket.write("quit\n");
    QVERIFY(socket.waitForBytesWritten(2000));
    QTest::qWait(200);
    QCOMPARE(reopen.count(), 0);
}

QTEST_GUILESS_MAIN(InstanceChannelTest)
#include "tst_instance_channel.moc"
