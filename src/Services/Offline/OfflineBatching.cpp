/*
 * Groups text lines into batches in two passes. The first pass records for each line whether it is
 * blank and its grapheme length, and whether the text consists of many short lines. The second
 * pass appends lines to the current batch and closes it before a line once the line limit or the
 * character budget is reached, or when a long line is involved. Blank lines never start a batch
 * and never count toward either limit.
 */
#include "Services/Offline/OfflineBatching.h"

#include "Services/Offline/OfflineText.h"

#include <vector>

namespace velarix {

using namespace OfflineBatching;

QList<QStringList> batchLines(const QStringList &lines, int limit)
{
    struct LineInfo {
        bool blank;
        qsizetype length;
    };
    std::vector<LineInfo> info;
    info.reserve(lines.size());
    int nonBlank = 0;
    bool allShort = true;
    for (const QString &line : lines) {
        const bool blank = isBlankLine(line);
        const qsizetype length = blank ? 0 : graphemeCount(line);
        info.push_back({blank, length});
        if (!blank) {
            ++nonBlank;
            if (length > shortLineLength)
                allShort = false;
        }
    }
    // For example, 10 non-blank lines of at most 80 characters with limit 5 lower the limit to 3;
    // a limit below 4 is kept as given.
    if (nonBlank >= manyShortLinesCount && allShort && limit >= 4)
        limit = shortTextLimit;

    QList<QStringList> batches;
    QStringList current;
    int n = 0;
    qsizetype c = 0;
    bool holdsLongLine = false;
    auto closeCurrent = [&] {
        if (!current.isEmpty())
            batches.append(current);
        current.clear();
        n = 0;
        c = 0;
        holdsLongLine = false;
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineInfo &line = info[size_t(i)];
        const bool isLong = !line.blank && line.length > longLineThreshold;
        bool startsBatch;
        // After a long line, the next non-blank line opens a new batch, while blank lines stay
        // with the long line.
        if (holdsLongLine)
            startsBatch = !line.blank;
        else if (isLong && n >= 1)
            startsBatch = true;
        else if (line.blank)
            startsBatch = false;
        else
            startsBatch = n >= limit || c >= characterBudget;
        if (startsBatch)
            closeCurrent();

        current.append(lines.at(i));
        if (!line.blank) {
            ++n;
            c += line.length;
        }
        if (isLong) {
            holdsLongLine = true;
            // A long line that alone reaches the budget closes its batch at once.
            if (c >= characterBudget)
                closeCurrent();
        }
    }
    closeCurrent();
    // Only an empty input reaches this point, and it gives one empty batch; an all-blank input
    // already forms one batch.
    if (batches.isEmpty())
        batches.append(lines);
    return batches;
}

} // namespace velarix
