/*
 * Watches the file's folder with a non-blocking inotify descriptor and counts the create and
 * moved-to events that carry the file's own name.
 */
#include "support/FileWrites.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace velarix::test {

FileWrites::FileWrites(const QString &path)
    : m_name(QFile::encodeName(QFileInfo(path).fileName())),
      m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    m_watching = m_fd >= 0
        && inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             IN_CREATE | IN_MOVED_TO) >= 0;
}

FileWrites::~FileWrites()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWrites::newWrites()
{
    int count = 0;
    alignas(inotify_event) char buffer[16384];
    // Since the descriptor is non-blocking, read() fails once no events are left, or at once when
    // inotify could not start, which ends the loop.
    for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            count += event->len > 0 && m_name == event->name;
            // Each record is the fixed header followed by len bytes of NUL-padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

} // namespace velarix::test
