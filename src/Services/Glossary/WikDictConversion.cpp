#include "Services/Glossary/WikDictConversion.h"

#include "Services/Glossary/GlossaryBuffer.h"
#include "Services/Glossary/GlossaryError.h"
#include "Services/Glossary/GlossaryFileError.h"
#include "Services/Glossary/GlossaryLog.h"
#include "Services/Glossary/GlossaryTable.h"
#include "Services/Glossary/GlossaryText.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace velarix {

namespace {

// The output buffer starts with this much room; it grows as needed.
constexpr std::size_t kInitialBufferBytes = 4u * 1024u * 1024u;
// Niceness of the conversion thread (0 is normal, 19 the lowest priority).
constexpr int kConversionNiceness = 10;

QByteArray selectStatement()
{
    char threshold[32] = {};
    const auto result = std::to_chars(threshold, threshold + sizeof threshold - 1, kWikDictMinimumScore,
                                      std::chars_format::fixed, 1);
    *result.ptr = '\0';
    return QByteArray("select written_rep, trans_list, max_score from simple_translation\nwhere max_score >= ")
        + threshold;
}

struct DatabaseCloser {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

QString sqliteMessage(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The database comes from a download: no schema-defined functions with side effects, no
// writes to the schema, page checks on every read, and no text or blob longer than a cell
// may be (SQLite itself refuses to produce one).
void harden(sqlite3 *db, int cellBytes)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0;", nullptr, nullptr, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, cellBytes);
}

using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK || !raw) {
        sqlite3_finalize(raw);
        throw GlossaryError::preparationFailed(sqliteMessage(db));
    }
    return Statement(raw);
}

// The text of a column of the current row ("" for NULL).
QByteArray columnBytes(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QByteArray(text) : QByteArray();
}

// Only a stored table is read: a view (or a virtual table) could compute endless rows, and a
// generated column any value. A missing table or column is left to the select to name.
void requireDictionaryTable(sqlite3 *db)
{
    const Statement kind = prepare(db, "select type from pragma_table_list where schema = 'main' and name = "
                                       "'simple_translation' collate nocase");
    if (sqlite3_step(kind.get()) != SQLITE_ROW)
        return; // no such table: the select names what is missing
    if (columnBytes(kind.get(), 0) != "table")
        throw GlossaryError::preparationFailed(QStringLiteral("simple_translation is not a table"));

    const Statement columns = prepare(db, "select name, hidden from pragma_table_xinfo('simple_translation')");
    for (int step = sqlite3_step(columns.get()); step == SQLITE_ROW; step = sqlite3_step(columns.get())) {
        const QByteArray name = columnBytes(columns.get(), 0).toLower();
        if (name != "written_rep" && name != "trans_list" && name != "max_score")
            continue;
        if (sqlite3_column_int(columns.get(), 1) != 0)
            throw GlossaryError::preparationFailed(QStringLiteral("simple_translation.%1 is not a stored column")
                                                       .arg(QString::fromUtf8(name)));
    }
}

// The translation list cut after its kGlossaryMaximumCandidates-th piece.
std::string_view boundedCandidates(std::string_view list)
{
    std::size_t at = 0;
    for (int pieces = 1; pieces < kGlossaryMaximumCandidates; ++pieces) {
        at = list.find('|', at);
        if (at == std::string_view::npos)
            return list;
        ++at;
    }
    const std::size_t cut = list.find('|', at);
    return cut == std::string_view::npos ? list : list.substr(0, cut);
}

// A text column as a C string (up to its first NUL), repaired when it is not valid UTF-8.
// Empty optional for SQL NULL.
std::optional<std::string_view> textColumn(sqlite3_stmt *statement, int column, std::string &repaired)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    if (!text)
        return std::nullopt;
    std::string_view view(text, std::strlen(text));
    if (isValidUtf8(QByteArrayView(view.data(), qsizetype(view.size()))))
        return view;
    const QByteArray fixed = QString::fromUtf8(view.data(), qsizetype(view.size())).toUtf8();
    repaired.assign(fixed.constData(), std::size_t(fixed.size()));
    return std::string_view(repaired);
}

bool hasTabOrLineFeed(std::string_view text)
{
    return text.find('\t') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

void appendScore(GlossaryBuffer &out, double score)
{
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, score, std::chars_format::fixed, 1);
    out.append(digits, std::size_t(result.ptr - digits));
}

void appendText(GlossaryBuffer &out, std::string_view text)
{
    out.append(text.data(), text.size());
}

[[noreturn]] void throwFileError(const QString &path, const QString &reason)
{
    throw GlossaryFileError(QStringLiteral("%1: %2").arg(path, reason));
}

// Writes the bytes beside the destination and renames them over it in one step.
void replaceFileAtomically(const QString &destination, const GlossaryBuffer &bytes)
{
    const QFileInfo info(destination);
    const QString temporary = info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".tmp"));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwFileError(temporary, file.errorString());
    const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
    const bool flushed = written == qint64(bytes.size()) && file.flush() && ::fsync(file.handle()) == 0;
    const QString reason = file.errorString();
    file.close();
    if (!flushed) {
        QFile::remove(temporary);
        throwFileError(temporary, reason);
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) != 0) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throwFileError(destination, error);
    }
}

// The most bytes the table of a database file of `databaseBytes` may have.
std::size_t tableBound(const WikDictConversionLimits &limits, qint64 databaseBytes)
{
    const auto database = std::size_t(std::max<qint64>(databaseBytes, 0));
    const std::size_t perByte = limits.tableBytesPerDatabaseByte;
    if (perByte != 0 && database > limits.tableBytes / perByte)
        return limits.tableBytes;
    return std::min(limits.tableBytes, database * perByte + limits.tableAllowanceBytes);
}

void lowerCurrentThreadPriority()
{
    if (::setpriority(PRIO_PROCESS, id_t(::gettid()), kConversionNiceness) != 0)
        qCDebug(lcGlossary) << "could not lower the conversion thread's priority";
}

} // namespace

void convertWikDictToTSV(const QString &databaseFile, const QString &tableFile, const WikDictConversionLimits &limits)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (opened != SQLITE_OK || !db)
        throw GlossaryError::preparationFailed(QStringLiteral("sqlite open failed"));
    harden(db.get(), limits.cellBytes);
    requireDictionaryTable(db.get());
    Statement statement = prepare(db.get(), selectStatement().constData());

    const std::size_t maximumTableBytes = tableBound(limits, QFileInfo(databaseFile).size());
    GlossaryBuffer buffer(std::min(kInitialBufferBytes, maximumTableBytes));
    std::string repairedTerm;
    std::string repairedTranslations;
    qint64 lines = 0;
    qint64 overlong = 0;
    for (qint64 rows = 0;; ++rows) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) // a broken database must not pass for a complete one
            throw GlossaryError::preparationFailed(sqliteMessage(db.get()));
        if (rows >= limits.rows)
            throw GlossaryError::preparationFailed(QStringLiteral("too many rows"));
        // Text sorts above every number, so a text or blob score passes the threshold: only
        // a number is a score.
        const int scoreType = sqlite3_column_type(statement.get(), 2);
        if (scoreType != SQLITE_INTEGER && scoreType != SQLITE_FLOAT)
            continue;
        const auto term = textColumn(statement.get(), 0, repairedTerm);
        const auto translations = textColumn(statement.get(), 1, repairedTranslations);
        if (!term || !translations)
            continue;
        const double score = sqlite3_column_double(statement.get(), 2);
        if (hasTabOrLineFeed(*term) || hasTabOrLineFeed(*translations))
            continue;
        const std::string_view kept = boundedCandidates(*translations);
        if (term->size() > limits.fieldBytes || kept.size() > limits.fieldBytes) {
            ++overlong;
            continue;
        }
        if (buffer.size() + term->size() + kept.size() + 512 > maximumTableBytes)
            throw GlossaryError::preparationFailed(QStringLiteral("dictionary too large"));
        appendText(buffer, *term);
        appendText(buffer, "\t");
        appendText(buffer, kept);
        appendText(buffer, "\t");
        appendScore(buffer, score);
        appendText(buffer, "\n");
        ++lines;
    }
    statement.reset();
    db.reset();
    if (overlong > 0)
        qCInfo(lcGlossary) << "left out" << overlong << "entries longer than" << limits.fieldBytes << "bytes";
    if (lines == 0)
        throw GlossaryError::preparationFailed(QStringLiteral("empty dictionary"));
    replaceFileAtomically(tableFile, buffer);
    qCInfo(lcGlossary) << "converted" << lines << "entries into" << tableFile;
}

QCoro::Task<void> convertWikDictToTSVInBackground(QString databaseFile, QString tableFile)
{
    auto promise = std::make_shared<QPromise<void>>();
    const QFuture<void> future = promise->future();
    promise->start();
    QThread *thread = QThread::create([promise, databaseFile, tableFile] {
        lowerCurrentThreadPriority();
        try {
            convertWikDictToTSV(databaseFile, tableFile);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
    co_await qCoro(future).waitForFinished();
}

} // namespace velarix
