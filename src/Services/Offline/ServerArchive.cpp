/*
 * Builds an ordered list of absolute, cleaned paths where the bundled llama.cpp server archive may
 * lie, then returns the first one that is a regular file. The list is not deduplicated, so two
 * sources naming the same file are both tried. serverArchivePath throws when no candidate exists.
 * The install and source directories are candidates only when their macros were defined at build
 * time.
 */
#include "Services/Offline/ServerArchive.h"

#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velarix {

QStringList serverArchiveCandidates(const QString &configured)
{
    const QString name = QString::fromLatin1(kServerArchiveName);
    QStringList candidates;
    if (!configured.isEmpty())
        candidates << configured;
    const QString fromEnvironment = qEnvironmentVariable(kServerArchiveEnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        candidates << fromEnvironment;
    // The path beside the executable needs a running QCoreApplication; without one this candidate
    // is skipped rather than built from an empty directory.
    if (QCoreApplication::instance()) {
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral("../share/velarix/llama/") + name);
    }
#ifdef VELARIX_INSTALL_DATADIR
    candidates << QDir(QStringLiteral(VELARIX_INSTALL_DATADIR)).filePath(QStringLiteral("velarix/llama/") + name);
#endif
#ifdef VELARIX_SOURCE_DIR
    candidates << QDir(QStringLiteral(VELARIX_SOURCE_DIR)).filePath(QStringLiteral("resources/llama/") + name);
#endif
    // Relative entries, such as one from the environment, are resolved against the current working
    // directory.
    for (QString &candidate : candidates)
        candidate = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    return candidates;
}

QString serverArchivePath(const QString &configured)
{
    for (const QString &candidate : serverArchiveCandidates(configured)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    throw OfflineEngineError::qwen(OfflineEngineError::archiveNotFound,
                                   localizedFormat(QStringLiteral("Bundled llama.cpp was not found in the app.")));
}

} // namespace velarix
