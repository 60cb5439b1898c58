#pragma once

#include <QList>
#include <QStringList>

namespace velarix {

// How the lines of a plain text are grouped into the requests of one offline translation.
namespace OfflineBatching {
// A batch stops taking non-blank lines once they hold this many characters.
inline constexpr qsizetype characterBudget = 1200;
// A non-blank line longer than this travels without other non-blank lines.
inline constexpr qsizetype longLineThreshold = 279;
// Texts of at least this many non-blank lines, none longer than shortLineLength, go in
// batches of shortTextLimit lines.
inline constexpr int manyShortLinesCount = 8;
inline constexpr qsizetype shortLineLength = 80;
inline constexpr int shortTextLimit = 3;
} // namespace OfflineBatching

// Groups the lines into runs of consecutive lines (blank ones included) holding at most
// `limit` non-blank lines; concatenating the batches gives the lines again.
QList<QStringList> batchLines(const QStringList &lines, int limit);

} // namespace velarix
