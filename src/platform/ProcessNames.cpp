#include "platform/ProcessNames.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace velarix {

namespace {

// A process's own name is at most 15 bytes and a line's end; anything longer is not one.
constexpr int kMaxProcessNameBytes = 64;

// What the kernel adds to the link of an executable replaced on disk since it was started.
constexpr char kDeletedSuffix[] = " (deleted)";

QString ownName(const QString &folder)
{
    // The file sits in a folder of another process: opened without following a link or waiting.
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/comm"));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[kMaxProcessNameBytes];
    ssize_t count = -1;
    do {
        count = ::read(fd, buffer, sizeof buffer);
    } while (count < 0 && errno == EINTR);
    ::close(fd);
    if (count <= 0 || count == ssize_t(sizeof buffer))
        return {};
    QByteArray name(buffer, qsizetype(count));
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromLocal8Bit(name);
}

QString executableName(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/exe"));
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length == ssize_t(target.size()))
        return {};
    target.truncate(qsizetype(length));
    if (target.endsWith(kDeletedSuffix))
        target.chop(qsizetype(sizeof kDeletedSuffix - 1));
    return QFileInfo(QFile::decodeName(target)).fileName();
}

} // namespace

ProcessNames::ProcessNames(QString processes) : m_processes(std::move(processes)) {}

QStringList ProcessNames::of(qint64 process) const
{
    if (process <= 0)
        return {};
    const QString folder = m_processes + QLatin1Char('/') + QString::number(process);
    QStringList names;
    if (const QString name = ownName(folder); !name.isEmpty())
        names.append(name);
    if (const QString name = executableName(folder); !name.isEmpty() && !names.contains(name))
        names.append(name);
    return names;
}

} // namespace velarix
