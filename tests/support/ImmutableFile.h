#pragma once

#include <QString>

namespace velarix::test {

// Makes a file or folder immutable (chattr +i: nobody, root neither, may change, rename or
// remove it, nor add to a folder) for its life or until released. Needs root and a file
// system that keeps the attribute (ext4, tmpfs).
class ImmutableFile final {
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    // False when the attribute could not be set (with errno as the system left it).
    bool holds() const { return m_holds; }
    // Clears the attribute; false when it could not be cleared.
    bool release();

    // Sets or clears the attribute of `path`.
    static bool set(const QString &path, bool immutable);

private:
    QString m_path;
    bool m_holds = false;
};

} // namespace velarix::test
