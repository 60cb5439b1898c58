#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <QCoroTask>

namespace velarix {

// Scores below this do not make it into a term table.
inline constexpr double kWikDictMinimumScore = 2.0;

// How much a dictionary database may make the conversion read and write. Published
// dictionaries stay far below each bound (a few hundred thousand rows, cells of at most a few
// kilobytes, tables of tens of megabytes).
struct WikDictConversionLimits {
    qint64 rows = 20'000'000;                  // rows read, selected or skipped
    int cellBytes = 64 * 1024;                 // bytes of one text or blob cell
    std::size_t tableBytes = std::size_t(512) << 20; // bytes of the written table
};

// Turns a downloaded dictionary database into the term table of its direction: one line
// "term<TAB>translations<TAB>score" (score with one decimal, independent of the locale) per
// entry with a numeric score of at least kWikDictMinimumScore, each translation list cut to
// its first kGlossaryMaximumCandidates pieces. The database is outside input: it is opened
// read-only and defensively, with its schema untrusted; only a stored table (no view, no
// computed column) is read, within the limits. The table file is replaced in one atomic
// step; on any failure the old table stays as it was.
// Throws GlossaryError::preparationFailed ("sqlite open failed", "empty dictionary", a limit
// or table shape named, or SQLite's message) or GlossaryFileError for a write failure.
// Blocks: never call it on the GUI thread.
void convertWikDictToTSV(const QString &databaseFile, const QString &tableFile,
                         const WikDictConversionLimits &limits = {});

// Runs convertWikDictToTSV on a low-priority worker thread of its own; completes (or throws
// the same error) when the conversion has finished. The caller's thread is never blocked.
QCoro::Task<void> convertWikDictToTSVInBackground(QString databaseFile, QString tableFile);

} // namespace velarix
