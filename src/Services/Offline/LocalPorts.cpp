#include "Services/Offline/LocalPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>

#include <unistd.h>

namespace velarix {

namespace {

// The value of the kernel table's state column for a listening socket, compared as text.
constexpr const char *kTcpListenState = "0A";

// Inodes of the sockets listening on the port, from /proc/net/tcp and /proc/net/tcp6.
QSet<QByteArray> listeningSocketInodes(int port)
{
    QSet<QByteArray> inodes;
    // The tables print ports as four uppercase hex digits: port 8080 gives "1F90", port 80 gives
    // "0050".
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The first line holds the column titles, not a socket.
        file.readLine(); // header
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
            if (fields.size() < 10)
                continue;
            const QByteArray &local = fields.at(1);
            const qsizetype colon = local.lastIndexOf(':');
            // The last colon is used because tcp6 rows hold a long hex address before ":port"; the
            // same split works for both tables.
            if (colon < 0 || local.mid(colon + 1).toUpper() != portHex)
                continue;
            if (fields.at(3) != kTcpListenState)
                continue;
            // The inode stays decimal text, the form in which it appears inside the fd links
            // compared later.
            inodes.insert(fields.at(9));
        }
    }
    return inodes;
}

} // namespace

bool isLoopbackPortFree(int port)
{
    // Rejected before the quint16 cast, which would otherwise wrap, for example 65536 to 0.
    if (port <= 0 || port > 65535)
        return false;
    QTcpServer probe;
    // The probe is closed at once, so the port is only known to be free at this moment; another
    // process may take it afterwards.
    const bool free = probe.listen(QHostAddress::LocalHost, quint16(port));
    probe.close();
    return free;
}

std::optional<int> pickFreeLocalServerPort(const std::function<int(int bound)> &draw)
{
    // With the range 49152 to 60000, span is 10848, and offsets run from 0 to span inclusive,
    // hence bounded(span + 1).
    const int span = kLocalServerPortLast - kLocalServerPortFirst;
    for (int i = 0; i < kFreePortDraws; ++i) {
        const int offset = draw ? draw(span) : int(QRandomGenerator::system()->bounded(span + 1));
        // Clamps an injected draw that falls outside the range: -5 gives the first port, span + 7
        // gives the last.
        const int port = kLocalServerPortFirst + qBound(0, offset, span);
        if (isLoopbackPortFree(port))
            return port;
    }
    // Reached only when all kFreePortDraws (32) drawn ports were taken.
    return std::nullopt;
}

bool isPortListenedByProcess(qint64 pid, int port)
{
    if (pid <= 0)
        return false;
    // With no listener on the port at all, no process can own it, so the fd folder is not read.
    const QSet<QByteArray> inodes = listeningSocketInodes(port);
    if (inodes.isEmpty())
        return false;
    const QDir fdDir(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because fd entries link to targets such as "socket:[…]" that are not
    // real files. An unreadable folder gives no entries, and the answer is false.
    const QStringList entries = fdDir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        char buffer[128];
        const QByteArray link = QFile::encodeName(fdDir.filePath(entry));
        // readlink writes no terminating zero, so its returned length is what marks the text. The
        // reserved byte keeps the length below the buffer size, and longer targets are cut short.
        const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
        if (length <= 0)
            continue;
        const QByteArray target(buffer, length);
        // "socket:[12345]"
        if (!target.startsWith("socket:[") || !target.endsWith(']'))
            continue;
        // Strips the 8 characters of "socket:[" and the closing bracket: "socket:[12345]" has size
        // 14, so mid(8, 5) gives "12345".
        const QByteArray inode = target.mid(8, target.size() - 9);
        if (inodes.contains(inode))
            return true;
    }
    return false;
}

} // namespace velarix
