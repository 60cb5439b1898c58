/*
 * Tests convertWikDictToTSV, which reads a SQLite dictionary with a simple_translation table and
 * writes a tab-separated glossary table. Tests pin which rows are kept (scores of 2.0 or more, no
 * tab, line feed or NULL), how scores are written (one decimal, a "." in any locale) and how long
 * candidate lists are cut. Other tests set the limits on rows, cells and table size, and the
 * failures a bad database must produce. Each test runs in a fresh temporary folder made by init. A
 * failed conversion must leave any older table untouched, with no scratch file beside it;
 * convertOverAnOldTable and preparationMessage check this. The last tests pass a converted table
 * through GlossaryStore, run the conversion in the background and check the localized error texts.
 */
#include "GlossaryFixtures.h"

#include "Services/Glossary/GlossaryError.h"
#include "Services/Glossary/GlossaryFileError.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Glossary/GlossaryTable.h"
#include "Services/Glossary/WikDictConversion.h"
#include "support/TestStores.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using namespace velarix;
using namespace velarix::test;

// Registers the row list so QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<velarix::test::DictionaryRow>)

namespace {

// The preparation failure's message, or a note that something else happened.
QString preparationMessage(const QString &database, const QString &table, const WikDictConversionLimits &limits = {})
{
    // Returns the detail only for a preparationFailed error. Other GlossaryError kinds, other
    // exceptions and success give bracketed markers instead, so a failed QCOMPARE shows what
    // really happened.
    try {
        convertWikDictToTSV(database, table, limits);
    } catch (const GlossaryError &error) {
        return error.kind() == GlossaryError::Kind::preparationFailed ? error.detail() : QStringLiteral("<noData>");
    } catch (const std::exception &error) {
        return QStringLiteral("<other: %1>").arg(QString::fromUtf8(error.what()));
    }
    return QStringLiteral("<no error>");
}

QStringList folderEntries(const QString &folder)
{
    // Hidden entries are included so that a dot-prefixed scratch file would show up. Sorting keeps
    // the comparison stable.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

class WikDictConversionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void writesSelectedRows_data();
    void writesSelectedRows();
    void formatsScoresIndependentOfLocale();
    void emptyDictionaryLeavesTheOldTable_data();
    void emptyDictionaryLeavesTheOldTable();
    void brokenRowsInTheMiddleFailTheWholeTable();
    void readsOnlyAStoredTableAndNumericScores_data();
    void readsOnlyAStoredTableAndNumericScores();
    void boundsWhatADatabaseMayCost_data();
    void boundsWhatADatabaseMayCost();
    void refusesTextTheDatabaseDoesNotHold_data();
    void refusesTextTheDatabaseDoesNotHold();
    void cutsLongTranslationLists();
    void replacesAnOldTableInOneStep();
    void failedWriteLeavesTheOldTable();
    void convertedTableRoundTripsThroughTheLookup();
    void backgroundConversionReportsItsError();
    void errorTexts();

private:
    // Converts the database over an older table: into `table` when it is given, else refused
    // with `message`, the older table left as it was and nothing beside it.
    void convertOverAnOldTable(const QByteArray &table, const QString &message);

    TestStores m_stores;
    // Replaced in init, so each test gets an empty folder and the previous one is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_database;
    QString m_table;
};

void WikDictConversionTest::init()
{
    // Error descriptions are compared in English. errorTexts switches to German, and the next init
    // switches back.
    m_stores.defaults->setString("vx.appLanguage", "en");
    m_dir = std::make_unique<QTemporaryDir>();
    m_database = m_dir->filePath("download.sqlite3");
    m_table = m_dir->filePath("tables/de-en.tsv");
    QDir().mkpath(m_dir->filePath("tables"));
}

void WikDictConversionTest::convertOverAnOldTable(const QByteArray &table, const QString &message)
{
    const QByteArray old("Alt\told\t9.0\n");
    QVERIFY(writeFile(m_table, old));
    // An empty expected table means the conversion must fail with the given message.
    if (!table.isEmpty()) {
        convertWikDictToTSV(m_database, m_table);
        QCOMPARE(readFile(m_table), table);
        return;
    }
    QCOMPARE(preparationMessage(m_database, m_table), message);
    QCOMPARE(readFile(m_table), old);
    QCOMPARE(folderEntries(m_dir->filePath("tables")), QStringList{"de-en.tsv"});
}

void WikDictConversionTest::writesSelectedRows_data()
{
    QTest::addColumn<QList<DictionaryRow>>("rows");
    QTest::addColumn<QByteArray>("table");
    // 1.99 is dropped and 2.0 is kept: the threshold includes 2.0.
    QTest::newRow("score boundary 1.99 / 2.0") << QList<DictionaryRow>{{"Rand", "edge", 1.99}, {"Grenze", "border", 2.0}}
                                               << QByteArray("Grenze\tborder\t2.0\n");
    // 25.46 is written as 25.5, 7 as 7.0 and 2.04 as 2.0.
    QTest::newRow("rounding to one decimal")
        << QList<DictionaryRow>{{"Haus", "house|home", 25.46}, {"Baum", "tree", 7}, {"Hund", "dog", 2.04}}
        << QByteArray("Haus\thouse|home\t25.5\nBaum\ttree\t7.0\nHund\tdog\t2.0\n");
    // A tab or line feed in either field, or a NULL in either field, drops the whole row.
    QTest::newRow("tab, line feed and NULL skipped")
        << QList<DictionaryRow>{{"Ha\tus", "house", 25.0},
                                {"Haus", "house\nhome", 25.0},
                                {QVariant(), "nothing", 25.0},
                                {"Leer", QVariant(), 25.0},
                                {"Baum", "tree", 30.0}}
        << QByteArray("Baum\ttree\t30.0\n");
    QTest::newRow("numbers stored as terms are text") << QList<DictionaryRow>{{42, "forty-two", 3.0}}
                                                      << QByteArray("42.0\tforty-two\t3.0\n");
    QTest::newRow("carriage return and unicode kept")
        << QList<DictionaryRow>{{QStringLiteral("Stra\u00DFe\r"), QStringLiteral("street|\u8857"), 4.0}}
        << QStringLiteral("Stra\u00DFe\r\tstreet|\u8857\t4.0\n").toUtf8();
    // The invalid byte becomes U+FFFD, the replacement character, and the rest of the term is
    // kept.
    QTest::newRow("invalid UTF-8 repaired, not passed on")
        << QList<DictionaryRow>{{QByteArray("Stra\xDF" "e"), "street", 4.0}}
        << QStringLiteral("Stra\uFFFDe\tstreet\t4.0\n").toUtf8();
}

void WikDictConversionTest::writesSelectedRows()
{
    QFETCH(QList<DictionaryRow>, rows);
    QFETCH(QByteArray, table);
    QVERIFY(writeDictionaryDatabase(m_database, rows));
    convertWikDictToTSV(m_database, m_table);
    QCOMPARE(readFile(m_table), table);
}

void WikDictConversionTest::formatsScoresIndependentOfLocale()
{
    QVERIFY(writeDictionaryDatabase(m_database, {{"Haus", "house", 25.46}}));
    // Whatever the process locale says about decimal points, the table uses ".".
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    // Tries two German locale names. If neither is installed, only Qt's default locale is changed.
    const bool commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    convertWikDictToTSV(m_database, m_table);
    // Both locales are restored before QCOMPARE, which returns early on failure, so later tests
    // still see the C locale.
    std::setlocale(LC_NUMERIC, previous.constData());
    QLocale::setDefault(QLocale::c());
    QCOMPARE(readFile(m_table), QByteArray("Haus\thouse\t25.5\n"));
    if (!commaLocale)
        qInfo("no German C locale installed; only Qt's default locale was changed");
}

void WikDictConversionTest::emptyDictionaryLeavesTheOldTable_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing at or above 2.0")
        << dictionaryDatabaseBytes({{"Rand", "edge", 1.99}, {"Haus", QVariant(), 30.0}}) << "empty dictionary";
    QTest::newRow("no rows") << dictionaryDatabaseBytes({}) << "empty dictionary";
    // Non-database bytes fail with SQLite's own message, not with "empty dictionary".
    QTest::newRow("not a database") << QByteArray("<html>Not found</html>").repeated(50) << "file is not a database";
    // An empty file opens as an empty database, so the failure is the missing table.
    QTest::newRow("empty download") << QByteArray() << "no such table: simple_translation";
}

void WikDictConversionTest::emptyDictionaryLeavesTheOldTable()
{
    QFETCH(QByteArray, database);
    QFETCH(QString, message);
    QVERIFY(writeFile(m_database, database));
    const QByteArray old("Alt\told\t9.0\n");
    QVERIFY(writeFile(m_table, old));
    QCOMPARE(preparationMessage(m_database, m_table), message);
    QCOMPARE(readFile(m_table), old);
    QCOMPARE(folderEntries(m_dir->filePath("tables")), QStringList{"de-en.tsv"});
}

void WikDictConversionTest::brokenRowsInTheMiddleFailTheWholeTable()
{
    // A table spread over many pages, the later ones overwritten: the first rows still read,
    // then stepping fails. That must not pass for a complete (shorter) table.
    QList<DictionaryRow> rows;
    // Each row carries more than 60 bytes of translation, so the database spans many pages.
    for (int i = 0; i < 4000; ++i)
        rows.append({QStringLiteral("Wort%1").arg(i), QStringLiteral("word%1|%2").arg(i).arg(QString(60, 'x')), 5.0});
    QVERIFY(writeDictionaryDatabase(m_database, rows));
    QFile file(m_database);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // At least 64 pages of 4096 bytes, so overwriting the second half leaves the first pages
    // readable.
    QVERIFY(size > 64 * 4096);
    QVERIFY(file.seek(size / 2));
    file.write(QByteArray(int(size / 2), '\xA5'));
    file.close();

    const QByteArray old("Alt\told\t9.0\n");
    QVERIFY(writeFile(m_table, old));
    const QString message = preparationMessage(m_database, m_table);
    // Either SQLite wording is accepted. The old table must survive in both cases.
    QVERIFY2(message.contains("malformed") || message.contains("corrupt"), qPrintable(message));
    QCOMPARE(readFile(m_table), old);
}

void WikDictConversionTest::readsOnlyAStoredTableAndNumericScores_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("table");   // empty: the conversion fails with the message
    QTest::addColumn<QString>("message");
    // Text sorts above every number in SQLite, so a text or blob score passes ">= 2.0".
    QTest::newRow("text and blob scores are no scores")
        << QByteArray("create table simple_translation (written_rep text, trans_list text, max_score);"
                      "insert into simple_translation values ('Haus', 'house', 'abc'), ('Hund', 'dog', x'3235'),"
                      " ('Katze', 'cat', '30'), ('Baum', 'tree', 3), ('Rand', 'edge', 2.5);")
        << QByteArray("Baum\ttree\t3.0\nRand\tedge\t2.5\n") << QString();
    // Through a real column, '30' is stored as a number and kept. In the untyped column of the row
    // above it stayed text and was dropped.
    QTest::newRow("a number stored through a real column")
        << QByteArray("create table simple_translation (written_rep text, trans_list text, max_score real);"
                      "insert into simple_translation values ('Haus', 'house', '30');")
        << QByteArray("Haus\thouse\t30.0\n") << QString();
    // SQLite matches table and column names regardless of letter case.
    QTest::newRow("table name in other letter case")
        << QByteArray("create table Simple_Translation (Written_Rep text, trans_list text, max_score real);"
                      "insert into Simple_Translation values ('Haus', 'house', 25);")
        << QByteArray("Haus\thouse\t25.0\n") << QString();
    // A view is refused by name before any row is read, so the endless view below fails the same
    // way without looping.
    QTest::newRow("view")
        << QByteArray("create table words (w text, t text, s real); insert into words values ('Haus', 'house', 25);"
                      "create view simple_translation as select w as written_rep, t as trans_list, s as max_score"
                      " from words;")
        << QByteArray() << "simple_translation is not a table";
    QTest::newRow("view with endless rows")
        << QByteArray("create view simple_translation as with recursive n(i) as (select 1 union all select i + 1 from n)"
                      " select 'w' || i as written_rep, 'x' as trans_list, 5.0 as max_score from n;")
        << QByteArray() << "simple_translation is not a table";
    // A generated virtual column is refused even though its values could be read.
    QTest::newRow("computed column")
        << QByteArray("create table simple_translation (written_rep text, max_score real,"
                      " trans_list text generated always as (written_rep || written_rep) virtual);"
                      "insert into simple_translation (written_rep, max_score) values ('Haus', 25);")
        << QByteArray() << "simple_translation.trans_list is not a stored column";
    // The missing column is reported with SQLite's message.
    QTest::newRow("missing column named by SQLite")
        << QByteArray("create table simple_translation (written_rep text, trans_list text);"
                      "insert into simple_translation values ('Haus', 'house');")
        << QByteArray() << "no such column: max_score";
}

void WikDictConversionTest::readsOnlyAStoredTableAndNumericScores()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    QVERIFY(writeDatabaseFromScript(m_database, script));
    convertOverAnOldTable(table, message);
}

void WikDictConversionTest::boundsWhatADatabaseMayCost_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("translationBytes");
    QTest::addColumn<qint64>("rowLimit");
    QTest::addColumn<int>("cellLimit");
    QTest::addColumn<qint64>("tableLimit");
    QTest::addColumn<QString>("message"); // empty: converts
    const WikDictConversionLimits defaults;
    const auto tableBytes = qint64(defaults.tableBytes);
    // Exactly 50 rows pass a limit of 50, and 51 fail.
    QTest::newRow("rows at the limit") << 50 << 10 << qint64(50) << defaults.cellBytes << tableBytes << QString();
    QTest::newRow("one row too many") << 51 << 10 << qint64(50) << defaults.cellBytes << tableBytes << "too many rows";
    QTest::newRow("cell at the limit") << 1 << 1000 << defaults.rows << 1000 << tableBytes << QString();
    // A cell one byte over the limit fails with SQLite's "string or blob too big".
    QTest::newRow("cell too long") << 1 << 1001 << defaults.rows << 1000 << tableBytes << "string or blob too big";
    QTest::newRow("cell too long for the default bound")
        << 1 << defaults.cellBytes + 1 << defaults.rows << defaults.cellBytes << tableBytes << "string or blob too big";
    // 200 rows with 100-byte translations give well over 8000 bytes of table.
    QTest::newRow("table too large") << 200 << 100 << defaults.rows << defaults.cellBytes << qint64(8000)
                                     << "dictionary too large";
}

void WikDictConversionTest::boundsWhatADatabaseMayCost()
{
    QFETCH(int, rowCount);
    QFETCH(int, translationBytes);
    QFETCH(qint64, rowLimit);
    QFETCH(int, cellLimit);
    QFETCH(qint64, tableLimit);
    QFETCH(QString, message);
    QList<DictionaryRow> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.append({QStringLiteral("Wort%1").arg(i), QString(translationBytes, QLatin1Char('x')), 5.0});
    QVERIFY(writeDictionaryDatabase(m_database, rows));
    // Aggregate order: row limit, cell byte limit, table byte limit.
    const WikDictConversionLimits limits{rowLimit, cellLimit, std::size_t(tableLimit)};
    if (message.isEmpty()) {
        convertWikDictToTSV(m_database, m_table, limits);
        // One line per row shows that no row was dropped.
        QCOMPARE(readFile(m_table).count('\n'), rowCount);
        return;
    }
    QCOMPARE(preparationMessage(m_database, m_table, limits), message);
    // No table existed before, and a refused conversion must not create one.
    QVERIFY(!QFile::exists(m_table));
}

void WikDictConversionTest::refusesTextTheDatabaseDoesNotHold_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("defaultBytes"); // of trans_list, added after the rows
    QTest::addColumn<QByteArray>("table");  // empty: the conversion fails with the message
    QTest::addColumn<QString>("message");
    // The default is stored once, in the schema, and read on every row: a download of a few
    // kilobytes names megabytes of text.
    QTest::newRow("a 60 KB default on every row: every entry too long")
        << 300 << 60'000 << QByteArray() << "empty dictionary";
    // 3000 rows × 4000 bytes come to 12,000,000 bytes of text, refused as too large.
    QTest::newRow("a 4 KB default on every row: the table outgrows its database")
        << 3000 << 4000 << QByteArray() << "dictionary too large";
    QTest::newRow("a short default converts") << 2 << 10 << QByteArray("Wort0\tdddddddddd\t5.0\nWort1\tdddddddddd\t5.0\n")
                                              << QString();
}

void WikDictConversionTest::refusesTextTheDatabaseDoesNotHold()
{
    QFETCH(int, rowCount);
    QFETCH(int, defaultBytes);
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    QVERIFY(writeDatabaseWithDefaultTranslations(m_database, rowCount, QByteArray(defaultBytes, 'd')));
    // The download itself stays under 128 KB, because the default is stored only once in the
    // schema.
    QVERIFY(QFileInfo(m_database).size() < 128 * 1024);
    convertOverAnOldTable(table, message);
}

void WikDictConversionTest::cutsLongTranslationLists()
{
    QStringList candidates;
    for (int i = 0; i < 5000; ++i)
        candidates.append(QStringLiteral("w%1").arg(i));
    // "Haus" has 5000 candidates. "Baum" has exactly the maximum and must come out unchanged.
    QVERIFY(writeDictionaryDatabase(m_database, {{"Haus", candidates.join('|'), 25.0},
                                                 {"Baum", candidates.mid(0, kGlossaryMaximumCandidates).join('|'), 7.0}}));
    convertWikDictToTSV(m_database, m_table);
    const QByteArray kept = candidates.mid(0, kGlossaryMaximumCandidates).join('|').toUtf8();
    // The longer list is cut to its first kGlossaryMaximumCandidates entries, in their order.
    QCOMPARE(readFile(m_table), "Haus\t" + kept + "\t25.0\nBaum\t" + kept + "\t7.0\n");
}

void WikDictConversionTest::replacesAnOldTableInOneStep()
{
    // The old table has two rows and the new one has one, so any leftover from an overwrite in
    // place would show.
    QVERIFY(writeFile(m_table, "Alt\told\t9.0\nAlter\tolder\t9.0\n"));
    QVERIFY(writeDictionaryDatabase(m_database, {{"Neu", "new", 3.0}}));
    convertWikDictToTSV(m_database, m_table);
    QCOMPARE(readFile(m_table), QByteArray("Neu\tnew\t3.0\n"));
    QCOMPARE(folderEntries(m_dir->filePath("tables")), QStringList{"de-en.tsv"}); // no scratch file left
}

void WikDictConversionTest::failedWriteLeavesTheOldTable()
{
    const QByteArray old("Alt\told\t9.0\n");
    QVERIFY(writeFile(m_table, old));
    // The scratch file's place is taken by a folder, so it cannot be written.
    QVERIFY(QDir().mkpath(m_dir->filePath("tables/.de-en.tsv.tmp")));
    QVERIFY(writeDictionaryDatabase(m_database, {{"Neu", "new", 3.0}}));
    // A write failure is reported as GlossaryFileError, not as a preparation failure.
    QVERIFY_THROWS_EXCEPTION(GlossaryFileError, convertWikDictToTSV(m_database, m_table));
    QCOMPARE(readFile(m_table), old);
    // A folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(GlossaryFileError, convertWikDictToTSV(m_database, m_dir->filePath("none/de-en.tsv")));
}

void WikDictConversionTest::convertedTableRoundTripsThroughTheLookup()
{
    QVERIFY(writeDictionaryDatabase(m_database, {{"Haus", "house|home", 25.46},
                                                 {QStringLiteral("Stra\u00DFe"), "street", 12.0},
                                                 {"kleines Haus", "cottage", 19.96}}));
    convertWikDictToTSV(m_database, m_table);
    // The store reads the folder that holds the converted table.
    GlossaryStore store(m_dir->filePath("tables"));
    const auto result = runTask(
        store.matches({"1. Haus", QStringLiteral("STRASSE"), "Kleines  Haus", "Baum"}, "German", "English (US)"));
    // There is one optional result per input line, in input order.
    QCOMPARE(result.size(), std::size_t(4));
    QVERIFY(result[0]);
    // The numbering prefix is split off, and the replacement is the first candidate.
    QCOMPARE(result[0]->prefix, QStringLiteral("1. "));
    QCOMPARE(result[0]->replacement, std::optional<QString>("house"));
    QVERIFY2(!result[1], "case folding is not part of the key: 'STRASSE' is not 'straße'");
    // "Kleines  Haus" finds "kleines Haus" despite the capital letter and the doubled space.
    QVERIFY(result[2]);
    // 19.96 is written as 20.0, which reaches the threshold.
    QCOMPARE(result[2]->replacement, std::optional<QString>("cottage"));
    QVERIFY(!result[3]);
}

void WikDictConversionTest::backgroundConversionReportsItsError()
{
    // A score of 1.0 is below 2.0, so nothing is kept and the conversion fails.
    QVERIFY(writeDictionaryDatabase(m_database, {{"Haus", "house", 1.0}}));
    QString message;
    try {
        runTask(convertWikDictToTSVInBackground(m_database, m_table));
    } catch (const GlossaryError &error) {
        message = error.errorDescription();
    }
    // errorDescription adds the English lead-in to the detail.
    QCOMPARE(message, QStringLiteral("Could not prepare the glossary: empty dictionary"));

    // The same paths are reused. This time the conversion succeeds and writes the table.
    QVERIFY(writeDictionaryDatabase(m_database, {{"Haus", "house", 3.0}}));
    runTask(convertWikDictToTSVInBackground(m_database, m_table));
    QCOMPARE(readFile(m_table), QByteArray("Haus\thouse\t3.0\n"));
}

void WikDictConversionTest::errorTexts()
{
    QCOMPARE(GlossaryError::noData("Welsh").errorDescription(), QStringLiteral("No glossary data is published for Welsh."));
    // The language is read when the description is built, so switching it here changes the next
    // text.
    m_stores.defaults->setString("vx.appLanguage", "de");
    QCOMPARE(GlossaryError::preparationFailed("empty dictionary").errorDescription(),
             QStringLiteral("Das Glossar konnte nicht vorbereitet werden: empty dictionary"));
    // what() stays in English whatever the app language is.
    QCOMPARE(GlossaryError::preparationFailed("x").what(), "Could not prepare the glossary: x");
}

QTEST_GUILESS_MAIN(WikDictConversionTest)
#include "tst_wikdict_conversion.moc"
