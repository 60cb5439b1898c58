#include "PrivateHome.h"

#include <QDir>
#include <QFile>

namespace velarix::test {

std::optional<QProcessEnvironment> privateHomeEnvironment(const QTemporaryDir &home)
{
    if (!home.isValid())
        return std::nullopt;
    for (const char *dir : { "config", "data", "cache", "runtime" }) {
        if (!QDir().mkpath(home.filePath(QString::fromLatin1(dir))))
            return std::nullopt;
    }
    // The runtime folder is the user's alone, as the XDG rules ask.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    return environment;
}

} // namespace velarix::test
