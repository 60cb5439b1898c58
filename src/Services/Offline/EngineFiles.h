#pragma once

#include "Services/Offline/OfflineEngineVariant.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace velarix {

struct OfflineEngineConfig;

// The file helpers of the offline engines. None of them throws unless said.

// The engines' data folder: the configured one, else the lookup's, else appSupportDirectory();
// empty when there is none.
QString offlineDataDirectory(const OfflineEngineConfig &config);
// `name` inside `folder`; empty when the folder is empty (never a path relative to the
// working folder).
QString pathUnder(const QString &folder, const QString &name);

// Sum of the sizes of the files below the folder, hidden ones skipped; 0 when it is missing.
qint64 folderSize(const QString &folder);
// The file's size; 0 when it does not exist or is not a file.
qint64 fileSize(const QString &file);
// A regular file with an execute permission for us.
bool isExecutableFile(const QString &file);
// "engine_revision" of a ready record when it is an integer number; none otherwise.
std::optional<int> readReadyEngineRevision(const QString &readyRecordFile);
// The ready record of an engine: pretty-printed JSON, keys ascending.
QByteArray readyRecordJson(OfflineEngineVariant variant);
// Writes it atomically (temporary file, then rename). Throws OfflineEngineError.
void writeReadyRecord(const QString &readyRecordFile, OfflineEngineVariant variant);
// Deletes a file or a folder with everything in it; absence is no error. False on failure.
bool removePath(const QString &path);

// The status line of a failed install: the last non-blank line of the text (spaces and tabs
// trimmed), cut to 300 characters plus "…"; the text unchanged when every line is blank.
QString summarizeErrorText(const QString &text);
inline constexpr int kErrorSummaryLimit = 300;

} // namespace velarix
