/*
 * Builds the glossary paths from a data folder: the glossaries root, the version folder inside it
 * and one .tsv table per direction. It also lists the direction ids whose tables are present. Each
 * builder returns an empty string for an empty input folder, so emptiness passes down the chain
 * instead of resolving to a relative path. The parameterless overloads apply the same steps to
 * appSupportDirectory().
 */
#include "Services/Glossary/GlossaryPaths.h"

#include "Models/AppSupportDirectory.h"

#include <QDir>

namespace velarix {

QString glossaryRootFolder(const QString &dataFolder)
{
    if (dataFolder.isEmpty()) // no data folder: never fall back to the working directory
        return {};
    return QDir(dataFolder).filePath(QStringLiteral("glossaries"));
}

QString glossaryVersionFolder(const QString &dataFolder)
{
    // Checked again because QDir of the empty root would stand for the current directory.
    if (dataFolder.isEmpty())
        return {};
    return QDir(glossaryRootFolder(dataFolder)).filePath(QString::fromLatin1(kGlossaryVersionFolderName));
}

QString defaultGlossaryVersionFolder()
{
    return glossaryVersionFolder(appSupportDirectory());
}

QString glossaryTableFile(const QString &versionFolder, const QString &directionId)
{
    if (versionFolder.isEmpty())
        return {};
    return QDir(versionFolder).filePath(directionId + QStringLiteral(".tsv"));
}

QStringList installedGlossaryDirectionIds(const QString &versionFolder)
{
    static const QString suffix = QStringLiteral(".tsv");
    const QDir dir(versionFolder);
    // Hidden and system entries are listed too, so a table file with those attributes still
    // counts.
    if (versionFolder.isEmpty() || !dir.exists())
        return {};
    QStringList ids;
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        // For example "foo.tsv" gives "foo", and a name that is exactly ".tsv" gives an empty id.
        if (name.endsWith(suffix))
            ids.append(name.chopped(suffix.size()));
    }
    return ids;
}

QStringList installedGlossaryDirectionIds()
{
    return installedGlossaryDirectionIds(defaultGlossaryVersionFolder());
}

} // namespace velarix
