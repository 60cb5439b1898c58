/*
 * Holds the immutable attribute on a path from construction until release() or destruction;
 * clearing is tried only when the attribute was set here.
 */
#include "ImmutableFile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velarix::test {

ImmutableFile::ImmutableFile(const QString &path) : m_path(path), m_holds(set(path, true)) {}

ImmutableFile::~ImmutableFile()
{
    release();
}

bool ImmutableFile::release()
{
    if (m_holds && set(m_path, false))
        m_holds = false;
    return !m_holds;
}

bool ImmutableFile::set(const QString &path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit changes; the other flags read back are written unchanged, and no
    // write is tried when reading failed.
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

} // namespace velarix::test
