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
// kilobytes, tables of tens of megabytes, and a table smaller than its database, which also
// stores every text it holds). A database can still name far more text than it stores (a
// column's default is stored once and read on every row), so the table is bounded by the
// database's size as well, and the conversion stops as soon as it would pass that bound.
struct WikDictConversionLimits {
    qint64 rows = 20'000'000;                  // rows read, selected or skipped
    int cellBytes = 64 * 1024;                 // bytes of one text or blob cell
    std::size_t tableBytes = std::size_t(512) << 20; // bytes of the written table
    // Bytes of a term, and of the translations kept for it; an entry with a longer one is
    // skipped (no glossary term or its translations come near this).
    std::size_t fieldBytes = 8 * 1024;
    // The written table may hold this many bytes per byte of the database file, plus the
    // allowance (so a tiny dictionary is not held to its header's size).
    std::size_t tableBytesPerDatabaseByte = 4;
    std::size_t tableAllowanceBytes = std::size_t(1) << 20;
};

// Turns a downloaded dictionary database into the term table of its direction: one line
// "term<TAB>translations<TAB>score" (score with one decimal, independent of the locale) per
// entry with a numeric score of at least kWikDictMinimumScore, each translation list cut to
// its first kGlossaryMaximumCandidates pieces; entries whose term or kept translations are
// longer than the limits' fieldBytes are left out. The database is outside input: it is opened
// read-only and defensively, with its schema untrusted; only a stored table (no view, no
// computed column) is read, within the limits. The table file is replaced in one atomic
// step; on any failure the old table stays as it was.
// Throws GlossaryError::preparationFailed ("sqlite open failed", "empty dictionary", a limit
// or table shape named ("dictionary too large" when the table would pass tableBytes or the
// bound of the database's size), or SQLite's message) or GlossaryFileError for a write failure.
// Blocks: never call it on the GUI thread.
void convertWikDictToTSV(const QString &databaseFile, const QString &tableFile,
                         const WikDictConversionLimits &limits = {});

// Runs convertWikDictToTSV on a low-priority worker thread of its own; completes (or throws
// the same error) when the conversion has finished. The caller's thread is never blocked.
QCoro::Task<void> convertWikDictToTSVInBackground(QString databaseFile, QString tableFile);

} // namespace velarix
