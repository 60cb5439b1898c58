#pragma once

#include <QByteArray>
#include <QString>

namespace velarix::test {

// Counts how often a file is written as a whole, through inotify on its folder: a save writes
// a temporary file and links it in under the name (created) or renames it over the old file
// (moved to).
class FileWrites final {
public:
    explicit FileWrites(const QString &path);
    ~FileWrites();
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    // False when the folder could not be watched.
    bool isWatching() const { return m_watching; }
    // The writes since the last call (since the watch began, the first time).
    int newWrites();

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_watching = false;
};

} // namespace velarix::test
