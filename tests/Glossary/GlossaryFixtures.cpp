/*
 * Builds the files the glossary tests read: SQLite dictionary databases with a simple_translation
 * table, written from given rows, from an SQL script or as many generated rows sharing one default
 * translation, plus whole-file write and read helpers. Each database writer removes any file at
 * the path first, so a test starts from a fresh database. On a SQLite failure it logs a warning
 * and returns false rather than throwing. dictionaryDatabaseBytes writes through a temporary
 * directory and hands back the file's bytes via readFile.
 */
#include "GlossaryFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtDebug>

#include <sqlite3.h>

namespace velarix::test {

namespace {

// Binds one column value by its variant type: null becomes SQL NULL, Int and Double are both bound
// as real, a QByteArray goes in as its raw bytes and anything else as its UTF-8 string form.
// SQLITE_TRANSIENT makes SQLite copy the text, since the local byte array dies when this returns.
bool bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    const QByteArray text = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

} // namespace

bool writeDictionaryDatabase(const QString &path, const QList<DictionaryRow> &rows)
{
    // Removing first means create-mode opening starts from an empty file; otherwise the create
    // table below would fail on a database left by an earlier call.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        qWarning() << "cannot create" << path;
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed on this path
        // too.
        sqlite3_close(db);
        return false;
    }
    // The table is created and a transaction opened in one exec, so all inserted rows land under
    // the single commit below.
    bool ok = sqlite3_exec(db,
                           "create table simple_translation (written_rep text, trans_list text, max_score real);"
                           "begin;",
                           nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db, "insert into simple_translation values (?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    // Each row is inserted only while every earlier step succeeded; the first failure stops the
    // loop and leaves ok false, which also skips the commit.
    for (const DictionaryRow &row : rows) {
        if (!ok)
            break;
        ok = bind(insert, 1, row.term) && bind(insert, 2, row.translations) && bind(insert, 3, row.score)
            && sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    // Runs on every path; finalizing a null statement, as after a failed prepare, is a no-op in
    // SQLite.
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning() << "sqlite:" << sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

bool writeDatabaseFromScript(const QString &path, const QByteArray &script)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr)
        == SQLITE_OK;
    // The whole script goes through one sqlite3_exec, which runs its statements in order and stops
    // at the first error.
    ok = ok && sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning() << "sqlite:" << sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

bool writeDatabaseWithDefaultTranslations(const QString &path, int rows, const QByteArray &translations)
{
    // Single quotes are doubled so the text can sit inside the SQL string literal of the default
    // clause.
    QByteArray quoted = translations;
    quoted.replace('\'', "''");
    // The recursive CTE counts i up from 0 while i + 1 < rows, inserting 'Wort' || i with score
    // 5.0; rows 3 gives Wort0, Wort1 and Wort2. The anchor row 0 is always produced, so at least
    // one row is inserted.
    return writeDatabaseFromScript(
        path, "create table simple_translation (written_rep text, max_score real);"
              "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < "
            + QByteArray::number(rows)
            + ") insert into simple_translation select 'Wort' || i, 5.0 from n;"
              "alter table simple_translation add column trans_list text default '"
            + quoted + "';");
}

QByteArray dictionaryDatabaseBytes(const QList<DictionaryRow> &rows)
{
    // The temporary directory and the database in it are removed when this returns, so the bytes
    // are read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dictionary.sqlite3"));
    if (!writeDictionaryDatabase(path, rows))
        return {};
    return readFile(path);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Missing parent directories are created first; if that fails, the open below fails and false
    // is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces any earlier content, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace velarix::test
