#pragma once

#include <QString>
#include <QStringList>

namespace velarix {

// The llama.cpp server runtime that the offline engines unpack.
inline constexpr const char *kServerArchiveName = "llama-b10437-bin-ubuntu-x64.tar.gz";
inline constexpr const char *kServerRuntimeFolderName = "llama-b10437";
inline constexpr const char *kServerExecutableName = "llama-server";
inline constexpr const char *kServerArchiveEnvironmentVariable = "VELARIX_LLAMA_ARCHIVE";

// Where the archive is looked for, in order: `configured` (when not empty), the file named by
// VELARIX_LLAMA_ARCHIVE, <prefix>/share/velarix/llama/ beside the installed executable and the
// install prefix of the build, then the source tree's resources/llama/.
QStringList serverArchiveCandidates(const QString &configured = {});
// The first candidate that exists. Throws OfflineEngineError "Qwen" 12 when none does.
QString serverArchivePath(const QString &configured = {});

} // namespace velarix
