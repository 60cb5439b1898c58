// Glossary figures on a synthetic dictionary of 1,000,000 rows: conversion of the database
// into a term table, loading (parsing) that table, and the lookup of input lines; and the
// download of a large (allowed) dictionary from a local server: peak resident growth and the
// longest pause of the event loop meanwhile.
//
//   build-*/bench/glossary_bench [--benchmark_filter=...]

#include "ServerThread.h"
#include "support/ProcessMemory.h"
#include "Models/GlossaryLanguage.h"
#include "Services/Glossary/GlossaryLookup.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Glossary/WikDictConversion.h"

#include "support/FakeHttpServer.h"
#include "support/TestStores.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace velarix;

namespace {

// One million rows; only the benchmarks that call fixture() pay for building and converting them.
constexpr int kRows = 1'000'000;
// The number of input lines per lookup round; the per_line counters divide each round's time by
// it.
constexpr int kLines = 10'000;

// Deterministic variety: plain capitalised words, words with umlauts and ß, phrases.
QByteArray termFor(int i)
{
    // A tenth of the rows get the umlaut term, a tenth the phrase, and the other eight tenths a
    // plain word: i = 10 gives the first kind, i = 11 "kleines Haus 11", i = 12 "Wort12".
    switch (i % 10) {
    case 0:
        return QStringLiteral("\u00DCbergr\u00F6\u00DFe%1").arg(i).toUtf8();
    case 1:
        return QStringLiteral("kleines Haus %1").arg(i).toUtf8();
    default:
        return QByteArray("Wort") + QByteArray::number(i);
    }
}

// Builds the synthetic SQLite dictionary in a temporary directory and converts it into a term
// table once; the directory, and everything in it, goes when the fixture is destroyed.
struct Fixture {
    QTemporaryDir dir;
    QString database;
    QString versionFolder;
    QString table;

    Fixture()
    {
        database = dir.filePath("synthetic.sqlite3");
        versionFolder = dir.filePath("tables");
        QDir().mkpath(versionFolder);
        // The table is named for "de-en", the same key BM_LoadTable drops from the lookup's cache
        // before each load.
        table = glossaryTableFile(versionFolder, "de-en");
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(database).constData(), &db);
        // The open transaction makes the million inserts commit together at the final "commit;".
        sqlite3_exec(db,
                     "create table simple_translation (written_rep text, trans_list text, max_score real);"
                     "begin;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "insert into simple_translation values (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray term = termFor(i);
            const QByteArray translations =
                "word" + QByteArray::number(i) + "|term" + QByteArray::number(i) + "|expression";
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because term and translations are
            // locals that go at the end of each round.
            sqlite3_bind_text(insert, 1, term.constData(), int(term.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, translations.constData(), int(translations.size()), SQLITE_TRANSIENT);
            // Scores run from 2.0 to 40.2 and repeat every 383 rows: i = 400 gives 2.0 + 17 / 10 =
            // 3.7.
            sqlite3_bind_double(insert, 3, 2.0 + (i % 383) / 10.0);
            sqlite3_step(insert);
            // Resetting lets the one prepared statement serve every row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Converts once here, so that the table exists before any benchmark loads it.
        convertWikDictToTSV(database, table);
    }
};

Fixture &fixture()
{
    // A function-local static is built on first use, so a filtered run of BM_LargeDownload alone
    // never builds the million rows.
    static Fixture f;
    return f;
}

// Half hits (in other letter cases, numbered, indented), half misses.
QStringList inputLines()
{
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
        // Stepping by 7919 spreads the hits over the table: i = 4 takes row 31676. The largest
        // product, 9999 × 7919, still fits in an int.
        const int row = (i * 7919) % kRows;
        switch (i % 4) {
        case 0:
            lines.append(QString::fromUtf8(termFor(row)));
            break;
        case 1:
            // For example, i = 5 takes row 39595 and gives "  5. WORT39595", so the lookup must
            // ignore the number, the indent and the letter case.
            lines.append(QStringLiteral("  %1. ").arg(i % 50) + QString::fromUtf8(termFor(row)).toUpper());
            break;
        case 2:
            lines.append(QStringLiteral("Dies ist ein ganz normaler Satz ohne Eintrag Nummer %1.").arg(i));
            break;
        default:
            lines.append(QStringLiteral("Gr\u00FC\u00DFe aus M\u00FCnchen, Zeile %1").arg(i));
            break;
        }
    }
    return lines;
}

const GlossaryDirection kGermanToEnglish{GlossaryLanguage::resolve("German").value(),
                                         GlossaryLanguage::resolve("English (US)").value()};

void BM_ConvertWikDictToTSV(benchmark::State &state)
{
    Fixture &f = fixture();
    // Each round overwrites the fixture's table with a fresh conversion of the same database.
    for (auto _ : state)
        convertWikDictToTSV(f.database, f.table);
    state.counters["rows"] = kRows;
    state.counters["table_MB"] = double(QFile(f.table).size()) / 1e6;
}
BENCHMARK(BM_ConvertWikDictToTSV)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadTable(benchmark::State &state)
{
    Fixture &f = fixture();
    GlossaryLookup lookup(f.versionFolder);
    std::size_t memory = 0;
    qint64 residentGrowth = 0;
    qsizetype entries = 0;
    for (auto _ : state) {
        // Dropping the cached table makes every round parse the file again, not return the table
        // already held.
        lookup.removeCachedTable("de-en");
        const qint64 before = test::residentBytes();
        const auto table = lookup.loadDictionary(kGermanToEnglish);
        // The growth covers the load alone; the counters report the last round's figures.
        residentGrowth = test::residentBytes() - before;
        memory = table->memoryUsage();
        entries = table->size();
    }
    state.counters["entries"] = double(entries);
    state.counters["table_MB"] = double(memory) / 1e6;
    state.counters["rss_growth_MB"] = double(residentGrowth) / 1e6;
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_MatchesPerLine(benchmark::State &state)
{
    Fixture &f = fixture();
    GlossaryLookup lookup(f.versionFolder);
    const QStringList lines = inputLines();
    std::size_t hits = 0;
    // Loading before the loop keeps the parse out of the timed lookups.
    lookup.loadDictionary(kGermanToEnglish);
    for (auto _ : state) {
        const auto result = lookup.matches(lines, "German", "English (US)");
        hits = std::size_t(std::count_if(result.begin(), result.end(), [](const auto &m) { return m.has_value(); }));
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits"] = double(hits);
    state.counters["per_line"] =
        benchmark::Counter(double(lines.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchesPerLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the store's worker thread, as the translation path calls it.
void BM_StoreMatchesPerLine(benchmark::State &state)
{
    Fixture &f = fixture();
    GlossaryStore store(f.versionFolder);
    const QStringList lines = inputLines();
    // The one-line warm-up makes the store load its table before timing starts, so the first timed
    // round measures matching only.
    QCoro::waitFor(store.matches({"warm-up"}, "German", "English (US)"));
    for (auto _ : state) {
        auto result = QCoro::waitFor(store.matches(lines, "German", "English (US)"));
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["per_line"] =
        benchmark::Counter(double(lines.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreMatchesPerLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// A dictionary of a few rows followed by zeros up to kDownloadSize bytes (announced), served
// from a thread of its own as a remote server would; the manager downloads and converts it.
constexpr qint64 kDownloadSize = qint64(512) << 20;

// Writes a one-row dictionary file and returns its bytes, read before the temporary directory
// goes; it returns an empty array if the file cannot be opened.
QByteArray smallDictionaryBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.sqlite3");
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db,
                 "create table simple_translation (written_rep text, trans_list text, max_score real);"
                 "insert into simple_translation values ('Haus', 'house', 25.0);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_LargeDownload(benchmark::State &state)
{
    const QByteArray head = smallDictionaryBytes();
    QUrl base;
    // setUp runs to its end on the server thread before the constructor returns, so base is set
    // before the loop reads it.
    const bench::ServerThread serverThread([&](test::FakeHttpServer &server) {
        const QByteArray zeros(64 * 1024, '\0');
        server.route("GET", "/dictionaries/sqlite/2_2026-06/de-en.sqlite3",
            test::FakeResponse::generated(kDownloadSize, [head, zeros](qint64 offset) {
                // The head comes first, then 64 KiB blocks of zeros; left() trims the last block,
                // so with 100 bytes to go only 100 are sent.
                const QByteArray chunk = offset < head.size() ? head.mid(offset) : zeros;
                return chunk.left(kDownloadSize - offset);
            }));
        server.route("GET", "/dictionaries/sqlite/2_2026-06/en-de.sqlite3",
            test::FakeResponse::generated(head.size(), [head](qint64 offset) { return head.mid(offset); }));
        base = server.baseUrl();
    });

    qint64 peakGrowth = 0;
    qint64 afterGrowth = 0;
    qint64 longestPauseMs = 0;
    bool installed = false;
    for (auto _ : state) {
        // A fresh data folder, store and manager each round, so nothing installed earlier counts.
        test::TestStores stores;
        QTemporaryDir data;
        GlossaryStore store(glossaryVersionFolder(data.path()));
        QNetworkAccessManager network;
        GlossaryManager::Options options;
        options.dataFolder = data.path();
        options.dictionaryServer = base;
        options.defaults = stores.defaults.get();
        options.store = &store;
        options.network = &network;
        GlossaryManager manager(options);

        const qint64 before = test::residentBytes();
        qint64 peak = before;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // restart() returns the gap since the last tick, so a 200 ms block of the event loop
            // shows as about 200 ms against a 10 ms interval.
            longestPauseMs = std::max(longestPauseMs, sinceTick.restart());
            // Resident memory is sampled only on ticks, so the peak is the highest sample, not a
            // continuous maximum.
            peak = std::max(peak, test::residentBytes());
        });
        tick.start();
        const GlossaryPackage package{GlossaryLanguage::resolve("German").value(),
                                      GlossaryLanguage::resolve("English (US)").value()};
        // waitFor runs the event loop while the download proceeds, which is what lets the tick
        // fire.
        QCoro::waitFor(manager.download(package));
        tick.stop();
        peakGrowth = peak - before;
        afterGrowth = test::residentBytes() - before;
        installed = manager.isInstalled(package);
    }
    // Only the last round's outcome decides the error.
    if (!installed)
        state.SkipWithError("the download was not installed");
    state.counters["download_MB"] = double(kDownloadSize) / 1e6;
    state.counters["rss_peak_growth_MB"] = double(peakGrowth) / 1e6;
    state.counters["rss_growth_after_MB"] = double(afterGrowth) / 1e6;
    state.counters["longest_event_loop_pause_ms"] = double(longestPauseMs);
}
BENCHMARK(BM_LargeDownload)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Turns off the glossary's debug and info output, so the benchmark's report is not buried in
    // log lines.
    QLoggingCategory::setFilterRules(QStringLiteral("app.quorbel.velarix.glossary.debug=false\n"
                                                    "app.quorbel.velarix.glossary.info=false"));
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library does not know make the program exit with 1 before anything
    // runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
