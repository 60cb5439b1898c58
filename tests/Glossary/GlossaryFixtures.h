#pragma once

#include "support/AwaitTask.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace velarix::test {

// One row of a dictionary database's simple_translation table. A null QVariant is SQL NULL.
struct DictionaryRow {
    QVariant term;
    QVariant translations;
    QVariant score;
};

// Writes a dictionary database with a simple_translation table holding the rows. Returns
// false (with a warning) when SQLite refuses.
bool writeDictionaryDatabase(const QString &path, const QList<DictionaryRow> &rows);
// The bytes of such a database.
QByteArray dictionaryDatabaseBytes(const QList<DictionaryRow> &rows);
// Writes a database made by an SQL script (any shape a download could have). Returns false
// (with a warning) when SQLite refuses.
bool writeDatabaseFromScript(const QString &path, const QByteArray &script);
// Writes a dictionary database of `rows` entries ("Wort0", "Wort1", ... with score 5.0) whose
// trans_list column was added afterwards with `translations` as its default, so every row
// reads that text while the file stores it once.
bool writeDatabaseWithDefaultTranslations(const QString &path, int rows, const QByteArray &translations);

bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Runs a task to its end in the test's event loop and gives its value, or throws what it
// threw (std::runtime_error when it did not finish in time).
template<typename T>
T runTask(QCoro::Task<T> task)
{
    auto outcome = awaitTask(std::move(task));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if (!outcome.finished)
        throw std::runtime_error("task did not finish");
    return std::move(*outcome.value);
}

inline QCoro::Task<bool> completion(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

inline void runTask(QCoro::Task<void> task)
{
    runTask(completion(std::move(task)));
}

} // namespace velarix::test
