#pragma once

#include <QString>
#include <QCoroTask>

namespace velarix {

// Scores below this do not make it into a term table.
inline constexpr double kWikDictMinimumScore = 2.0;

// Turns a downloaded dictionary database into the term table of its direction: one line
// "term<TAB>translations<TAB>score" (score with one decimal, independent of the locale) per
// entry scoring at least kWikDictMinimumScore. The database is outside input: it is opened
// read-only and defensively, with its schema untrusted. The table file is replaced in one
// atomic step; on any failure the old table stays as it was.
// Throws GlossaryError::preparationFailed ("sqlite open failed", "empty dictionary" or
// SQLite's message) or GlossaryFileError for a write failure. Blocks: never call it on the
// GUI thread.
void convertWikDictToTSV(const QString &databaseFile, const QString &tableFile);

// Runs convertWikDictToTSV on a low-priority worker thread of its own; completes (or throws
// the same error) when the conversion has finished. The caller's thread is never blocked.
QCoro::Task<void> convertWikDictToTSVInBackground(QString databaseFile, QString tableFile);

} // namespace velarix
