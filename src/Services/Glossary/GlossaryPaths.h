#pragma once

#include <QString>
#include <QStringList>

namespace velarix {

// The data version of the glossary. It appears three times and changes together: the
// version folder, the user-defaults key of the package list and the download path.
inline constexpr const char *kGlossaryDataVersion = "2_2026-06";
inline constexpr const char *kGlossaryVersionFolderName = "wikdict-2_2026-06";
inline constexpr const char *kGlossaryPackagesKey = "vx.glossaryPackages.wikdict-2_2026-06";

// <data folder>/glossaries. Every path below is empty when the data folder is unknown.
QString glossaryRootFolder(const QString &dataFolder);
// <data folder>/glossaries/wikdict-2_2026-06: the term tables and nothing else.
QString glossaryVersionFolder(const QString &dataFolder);
// The version folder below Velarix's data folder (appSupportDirectory).
QString defaultGlossaryVersionFolder();
// <version folder>/<direction id>.tsv
QString glossaryTableFile(const QString &versionFolder, const QString &directionId);

// The direction ids of the term tables present in the version folder: the entry names that
// end in ".tsv", without it, in the order the listing gives (not sorted); empty when the
// folder cannot be listed.
QStringList installedGlossaryDirectionIds(const QString &versionFolder);
QStringList installedGlossaryDirectionIds();

} // namespace velarix
