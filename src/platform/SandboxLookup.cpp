#include "platform/SandboxLookup.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velarix {

namespace {

// A real note is a few hundred bytes; a larger file is no note.
constexpr qint64 kMaxNoteBytes = 64 * 1024;

// The whole of a plain file, or none. The file lies in a folder that another process
// controls: it may be a link, a pipe that never answers or a device, and is opened so that
// none of them is followed or waited on.
std::optional<QByteArray> readNote(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxNoteBytes) {
        QByteArray data(kMaxNoteBytes + 1, Qt::Uninitialized);
        qint64 total = 0;
        while (total < data.size()) {
            const ssize_t count = ::read(fd, data.data() + total, size_t(data.size() - total));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            total += count;
        }
        // It may have grown since it was looked at.
        if (total <= kMaxNoteBytes)
            result = data.left(total);
    }
    ::close(fd);
    return result;
}

// The value of `key` in `section` of a key file; empty when it is not there.
QString keyFileValue(const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    bool inSection = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inSection = line == '[' + section + ']';
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inSection && equals > 0 && line.left(equals).trimmed() == key)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return {};
}

} // namespace

SandboxLookup::SandboxLookup(QString processes) : m_processes(std::move(processes)) {}

QString SandboxLookup::instanceOf(qint64 process) const
{
    // The path is built from the number alone.
    if (process <= 0)
        return {};
    const QString path = m_processes + QLatin1Char('/') + QString::number(process) + QStringLiteral("/root/.flatpak-info");
    const std::optional<QByteArray> note = readNote(QFile::encodeName(path));
    return note ? keyFileValue(*note, "Instance", "instance-id") : QString();
}

} // namespace velarix
