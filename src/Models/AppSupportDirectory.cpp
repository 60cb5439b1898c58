/*
 * Finds the per-user data folder under the system's generic data location and moves a folder left
 * by an earlier release into its place on the way. appSupportDirectory only builds the path and
 * triggers that move. ensureAppSupportDirectory also creates the folder, and throws
 * AppSupportDirectoryError when the base is empty or creation fails. The no-argument forms pass
 * appSupportBaseDirectory() as the base, so other callers can supply their own base.
 */
#include "Models/AppSupportDirectory.h"

#include "Models/Localization.h"
#include "Models/SettingsLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace velarix {

Q_LOGGING_CATEGORY(lcSettings, "app.quorbel.velarix.settings")

namespace {

// Serialises the one-time move against concurrent first calls from worker threads.
QMutex migrationMutex;

bool isDirectory(const QString &path)
{
    const QFileInfo info(path);
    // A path that exists as a regular file gives false, just like a missing path.
    return info.exists() && info.isDir();
}

} // namespace

// An empty path means no base folder was available; any other path is the folder that could not be
// created. Both what() and description() branch on this.
AppSupportDirectoryError::AppSupportDirectoryError(QString path)
    : std::runtime_error(path.isEmpty() ? std::string("no user data folder is available")
                                        : "could not create the data folder " + path.toStdString())
    , m_path(std::move(path))
{
}

QString AppSupportDirectoryError::description() const
{
    if (m_path.isEmpty())
        return localizedFormatFromDefaults(QStringLiteral("Velarix could not find a folder for its data."));
    return localizedFormatFromDefaults(QStringLiteral("Velarix could not create its data folder at %@."), {m_path});
}

QString appSupportBaseDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool migrateLegacyAppSupportFolder(const QString &base, const QString &newFolder)
{
    if (base.isEmpty() || newFolder.isEmpty())
        return false;
    const QString oldFolder = QDir(base).filePath(QString::fromLatin1(kLegacyAppDataFolderName));
    // The lock is held across the existence checks and the rename. Two threads arriving together
    // therefore cannot both see the old folder present and the new one absent; the second sees the
    // new folder and returns false.
    QMutexLocker lock(&migrationMutex);
    // When the new folder already exists, the old one is left untouched and nothing is merged.
    if (!isDirectory(oldFolder) || QFileInfo::exists(newFolder))
        return false;
    if (!QDir().rename(oldFolder, newFolder)) {
        qCWarning(lcSettings) << "could not move the data folder of an earlier release from" << oldFolder << "to"
                              << newFolder;
        return false;
    }
    qCInfo(lcSettings) << "moved the data folder of an earlier release to" << newFolder;
    return true;
}

QString appSupportDirectory(const QString &base)
{
    if (base.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir(base).filePath(QString::fromLatin1(kAppDataFolderName)));
    // The move's result is ignored because the returned path is the same either way.
    migrateLegacyAppSupportFolder(base, folder);
    return folder;
}

QString appSupportDirectory()
{
    return appSupportDirectory(appSupportBaseDirectory());
}

QString ensureAppSupportDirectory(const QString &base)
{
    const QString folder = appSupportDirectory(base);
    if (folder.isEmpty())
        throw AppSupportDirectoryError(QString());
    // The folder is checked as a directory as well as by mkpath's result before it is returned.
    if (!QDir().mkpath(folder) || !isDirectory(folder))
        throw AppSupportDirectoryError(folder);
    return folder;
}

QString ensureAppSupportDirectory()
{
    return ensureAppSupportDirectory(appSupportBaseDirectory());
}

} // namespace velarix
