/*
 * Checks the glossary lookup from its pieces up: splitting a line's leading numbering from its
 * term, normalising keys, choosing a replacement among candidates, validating UTF-8, and parsing
 * and bounding tab-separated tables. It then drives GlossaryStore end to end over table files
 * written into temporary folders. The store's coroutine matches is run through runTask, which
 * spins the event loop until the task ends. It gives back one optional match per input line. The
 * last store tests check caching: a table read once stays in use until removeCachedTable drops its
 * direction, and a failed load is tried again on the next lookup.
 */
#include "GlossaryFixtures.h"

#include "Services/Glossary/GlossaryLookup.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Glossary/GlossaryTable.h"
#include "Services/Glossary/GlossaryText.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using namespace velarix;
using namespace velarix::test;

// Lets QTest data columns hold an optional string, where an empty optional states that no
// replacement is expected.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Tables = std::vector<std::shared_ptr<const GlossaryTable>>;

// Parses table text into a shared immutable table, the form matchGlossaryLine takes a list of.
std::shared_ptr<const GlossaryTable> table(const QByteArray &text)
{
    return std::make_shared<const GlossaryTable>(GlossaryTable::parse(text));
}

// Runs the store's lookup to its end; runTask rethrows what the task threw and throws when it did
// not finish in time, so a stuck lookup ends the test function instead of yielding a wrong value.
GlossaryMatches awaitMatches(GlossaryStore &store, const QStringList &lines, const QString &source,
                             const QString &target)
{
    return runTask(store.matches(lines, source, target));
}

} // namespace

// Each slot with a _data partner runs once per row that partner adds, fetching the row's columns
// by name.
class GlossaryLookupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsNumbering_data();
    void splitsNumbering();
    void normalizesKeys_data();
    void normalizesKeys();
    void choosesReplacement_data();
    void choosesReplacement();
    void validatesUtf8_data();
    void validatesUtf8();
    void parsesTableLines_data();
    void parsesTableLines();
    void readsScoresIndependentOfLocale();
    void keepsABoundedNumberOfCandidates();
    void bestEntryAcrossTables_data();
    void bestEntryAcrossTables();
    void matchesLinesOfATable_data();
    void matchesLinesOfATable();
    void replacementThreshold_data();
    void replacementThreshold();
    void dropsTheTermsOwnSpellings();
    void resolvesLanguagesAndDirections_data();
    void resolvesLanguagesAndDirections();
    void automaticSourceConsultsEveryTableIntoTheTarget();
    void invalidTableIsLeftOutWhileOthersServe();
    void readsATableOnceUntilRemoved();
    void failedLoadIsNotCached();
    void listsInstalledDirections();

private:
    // Writes the file at the path the store itself derives for a direction id, so the tests need
    // no knowledge of file naming. A failed QVERIFY here records the failure but returns only from
    // this helper, and the caller goes on.
    void writeTable(const QString &folder, const QString &id, const QByteArray &text)
    {
        QVERIFY(writeFile(glossaryTableFile(folder, id), text));
    }
};

// The rows pin what counts as numbering: leading whitespace, one run of digits and a dot, plus the
// whitespace after it. Digits beyond ASCII count, as the roman numeral and arabic-indic rows show.
// A closing parenthesis or a space before the dot is not numbering, and only the first numbering
// comes off.
void GlossaryLookupTest::splitsNumbering_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("core");
    QTest::newRow("indented, numbered, trailing spaces") << "  3. Haus  " << "  3. " << "Haus  ";
    QTest::newRow("only one numbering comes off") << "1. 2. Haus" << "1. " << "2. Haus";
    QTest::newRow("no space after the dot") << "1.Haus" << "1." << "Haus";
    QTest::newRow("parenthesis is no numbering") << "12) Haus" << "" << "12) Haus";
    QTest::newRow("space before the dot") << "3 . Haus" << "" << "3 . Haus";
    QTest::newRow("blank") << "" << "" << "";
    QTest::newRow("whitespace only") << " \t " << " \t " << "";
    QTest::newRow("number and dot only") << "7." << "7." << "";
    QTest::newRow("roman numeral") << QStringLiteral("\u216B. Haus") << QStringLiteral("\u216B. ") << "Haus";
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0663. x") << QStringLiteral("\u0663. ") << "x";
    QTest::newRow("no-break space lead") << QStringLiteral("\u00A02. Haus") << QStringLiteral("\u00A02. ") << "Haus";
    // The split does not look past the dot: "1." comes off as numbering and "5 kg" stays as the
    // core.
    QTest::newRow("decimal number keeps its tail") << "1.5 kg" << "1." << "5 kg";
}

void GlossaryLookupTest::splitsNumbering()
{
    QFETCH(QString, line);
    QFETCH(QString, prefix);
    QFETCH(QString, core);
    const auto [p, c] = splitGlossaryToken(line);
    QCOMPARE(p, prefix);
    QCOMPARE(c, core);
    // Prefix and core must rebuild the line exactly, so the split neither drops nor adds a
    // character.
    QCOMPARE(p + c, line);
}

// Keys are lower-cased with full case mapping. Whitespace runs, including no-break and ideographic
// spaces, tabs and line feeds, collapse to one space and are trimmed. Accents come out precomposed
// whether the input was composed or decomposed.
void GlossaryLookupTest::normalizesKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("upper case") << "HAUS" << "haus";
    QTest::newRow("no-break spaces") << QStringLiteral("New\u00A0York\u202FCity") << "new york city";
    QTest::newRow("tabs and runs") << "\t Kleines \t\n Haus  " << "kleines haus";
    QTest::newRow("decomposed accent") << QStringLiteral("Cafe\u0301") << QStringLiteral("caf\u00E9");
    QTest::newRow("precomposed accent") << QStringLiteral("CAF\u00C9") << QStringLiteral("caf\u00E9");
    QTest::newRow("full lower-case mapping") << QStringLiteral("\u0130stanbul") << QStringLiteral("i\u0307stanbul");
    QTest::newRow("ideographic space") << QStringLiteral("\u65E5\u3000\u672C") << QStringLiteral("\u65E5 \u672C");
    QTest::newRow("whitespace only") << " \t\r\n" << "";
    // A control character below the space is kept as it is: whitespace here is a character class,
    // not a code-point range.
    QTest::newRow("control below space is no whitespace") << QStringLiteral("a\u001Fb") << QStringLiteral("a\u001Fb");
}

void GlossaryLookupTest::normalizesKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(QString::fromUtf8(normalizedGlossaryKey(text)), key);
    // The table reader works on UTF-8 bytes; both must agree.
    QCOMPARE(QString::fromUtf8(normalizedGlossaryKey(QByteArrayView(text.toUtf8()))), key);
}

// No candidates gives none, and a German target, regional or not, keeps the first candidate. For
// other targets, a term starting lower-case prefers a lower-case candidate. A capitalised term, a
// term starting with a digit, or a list with no lower-case candidate keeps the first.
void GlossaryLookupTest::choosesReplacement_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("targetCode");
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> none;
    QTest::newRow("no candidates") << QStringList{} << "haus" << "en-US" << none;
    QTest::newRow("german target keeps the first") << QStringList{"Haus", "haus"} << "house" << "de"
                                                   << std::optional<QString>("Haus");
    QTest::newRow("german regional target") << QStringList{"Haus", "haus"} << "house" << "de-AT"
                                            << std::optional<QString>("Haus");
    QTest::newRow("lower-case term prefers lower-case") << QStringList{"House", "house"} << "haus" << "en-US"
                                                        << std::optional<QString>("house");
    QTest::newRow("capitalised term keeps the first") << QStringList{"House", "house"} << "Haus" << "en-US"
                                                      << std::optional<QString>("House");
    QTest::newRow("no lower-case candidate") << QStringList{"House", "HOME"} << "haus" << "en-US"
                                             << std::optional<QString>("House");
    QTest::newRow("term starting with a digit") << QStringList{"Three", "three"} << "3er" << "en"
                                                << std::optional<QString>("Three");
    QTest::newRow("accented lower-case") << QStringList{QStringLiteral("\u00C9clair"), QStringLiteral("\u00E9clair")}
                                         << QStringLiteral("\u00E9clair") << "fr"
                                         << std::optional<QString>(QStringLiteral("\u00E9clair"));
    // The decomposed candidate still counts as lower-case and is returned as written, not
    // normalised.
    QTest::newRow("decomposed lower-case candidate")
        << QStringList{QStringLiteral("\u00C9t\u00E9"), QStringLiteral("e\u0301te\u0301")} << "sommer" << "fr"
        << std::optional<QString>(QStringLiteral("e\u0301te\u0301"));
}

void GlossaryLookupTest::choosesReplacement()
{
    QFETCH(QStringList, candidates);
    QFETCH(QString, term);
    QFETCH(QString, targetCode);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(preferredReplacement(candidates, term, targetCode), expected);
}

// Besides a stray Latin-1 byte, the invalid rows cover what a strict UTF-8 decoder rejects: an
// overlong encoding, an encoded surrogate, a code point above U+10FFFF and a sequence cut off at
// the end.
void GlossaryLookupTest::validatesUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("Haus\thouse\t25.0\n") << true;
    QTest::newRow("multi-byte") << QStringLiteral("Stra\u00DFe \u65E5\u672C \U0001F600").toUtf8() << true;
    QTest::newRow("latin-1 byte") << QByteArray("Stra\xDF" "e") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("abcdefgh\xE6\x97") << false;
}

void GlossaryLookupTest::validatesUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes), valid);
}

// A line is a term, a tab, bar-separated candidates, a tab and a score, and only exactly three
// fields make an entry. Candidates are trimmed of whitespace, empty pieces are dropped, and a line
// left with no candidate is skipped. A score that does not read as a plain decimal with a point
// gives 0.0 but keeps the entry; a leading plus is accepted, a leading space is not.
void GlossaryLookupTest::parsesTableLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QStringList>("candidates"); // empty: no entry
    QTest::addColumn<double>("score");
    QTest::newRow("plain") << QByteArray("Haus\thouse|home\t25.0\n") << "haus" << QStringList{"house", "home"} << 25.0;
    QTest::newRow("pieces trimmed, empty pieces dropped")
        << QByteArray("Haus\t house ||\xC2\xA0home\xE3\x80\x80| \t25.0") << "haus" << QStringList{"house", "home"} << 25.0;
    QTest::newRow("empty candidate field") << QByteArray("Haus\t\t25.0\n") << "haus" << QStringList{} << 0.0;
    QTest::newRow("only bars and spaces") << QByteArray("Haus\t | |\t25.0\n") << "haus" << QStringList{} << 0.0;
    QTest::newRow("two fields") << QByteArray("Haus\thouse\n") << "haus" << QStringList{} << 0.0;
    QTest::newRow("four fields") << QByteArray("Haus\thouse\t25.0\tx\n") << "haus" << QStringList{} << 0.0;
    QTest::newRow("score that does not read") << QByteArray("Haus\thouse\tabc\n") << "haus" << QStringList{"house"} << 0.0;
    QTest::newRow("score with a decimal comma") << QByteArray("Haus\thouse\t25,5\n") << "haus" << QStringList{"house"}
                                                << 0.0;
    QTest::newRow("score with a space") << QByteArray("Haus\thouse\t 25.0\n") << "haus" << QStringList{"house"} << 0.0;
    QTest::newRow("score with a plus") << QByteArray("Haus\thouse\t+25.5\n") << "haus" << QStringList{"house"} << 25.5;
    // Terms that normalise to the same key resolve to the last line that made an entry; a skipped
    // line does not displace an earlier one.
    QTest::newRow("later line wins") << QByteArray("Haus\thouse\t25.0\nHAUS\tbuilding\t3.0\n") << "haus"
                                     << QStringList{"building"} << 3.0;
    QTest::newRow("skipped later line does not replace") << QByteArray("Haus\thouse\t25.0\nHAUS\t|\t3.0\n") << "haus"
                                                         << QStringList{"house"} << 25.0;
    QTest::newRow("term normalised") << QByteArray("  Kleines \xC2\xA0Haus \thut\t5.0\n") << "kleines haus"
                                     << QStringList{"hut"} << 5.0;
    QTest::newRow("blank lines and no final line feed") << QByteArray("\n\nBaum\ttree\t7.0") << "baum"
                                                        << QStringList{"tree"} << 7.0;
}

void GlossaryLookupTest::parsesTableLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, lookup);
    QFETCH(QStringList, candidates);
    QFETCH(double, score);
    // find takes a normalised key, so the lookup text goes through the same normalisation the
    // parser applied to the term.
    const GlossaryTable parsed = GlossaryTable::parse(text);
    const auto entry = parsed.find(normalizedGlossaryKey(lookup));
    // An empty candidate list in the data means the line must have produced no entry at all.
    if (candidates.isEmpty()) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->candidates, candidates);
    QCOMPARE(entry->score, score);
}

void GlossaryLookupTest::readsScoresIndependentOfLocale()
{
    // A process whose C locale writes numbers with a decimal comma (as a German desktop's
    // does) must read "25.5" as 25.5, not as 25 followed by rubbish.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    // Tries a few locales that use a decimal comma and keeps the first one the system has
    // installed; setlocale returns null for one that is missing.
    const char *comma = nullptr;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
            comma = name;
            break;
        }
    }
    // The previous C locale is restored before QFAIL returns, so a missing locale leaves later
    // tests unaffected.
    if (!comma) {
        std::setlocale(LC_ALL, before.constData());
        QFAIL("no C locale with a decimal comma is installed (scripts/deps.sh generates de_DE.UTF-8)");
    }
    // Qt's default locale is switched to German as well, so neither C's nor Qt's locale can make
    // the reader accept a comma. Both are restored before any QCOMPARE, since a failing QCOMPARE
    // returns at once.
    const QLocale qtBefore;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto point = parseGlossaryScore("25.5");
    const auto commaScore = parseGlossaryScore("25,5");
    const GlossaryTable parsed = GlossaryTable::parse("Haus\thouse\t25.5\n");
    QLocale::setDefault(qtBefore);
    std::setlocale(LC_ALL, before.constData());
    QCOMPARE(point, std::optional<double>(25.5));
    QCOMPARE(commaScore, std::optional<double>());
    QCOMPARE(parsed.find("haus").value().score, 25.5);
}

void GlossaryLookupTest::keepsABoundedNumberOfCandidates()
{
    // One hostile line with a million candidates: a lookup of its term must not build them all.
    QByteArray line("Haus\t");
    QStringList first;
    // Only the first kGlossaryMaximumCandidates candidates are expected back, in order. The Baum
    // line after the long one checks that parsing carries on past it.
    for (int i = 0; i < 1'000'000; ++i) {
        const QByteArray candidate = "c" + QByteArray::number(i);
        if (i < kGlossaryMaximumCandidates)
            first.append(QString::fromLatin1(candidate));
        line += candidate + '|';
    }
    line += "\t25.0\nBaum\ttree\t7.0\n";
    const GlossaryTable parsed = GlossaryTable::parse(line);
    QCOMPARE(parsed.find("haus").value().candidates, first);
    QCOMPARE(parsed.find("baum").value().candidates, QStringList{"tree"});
    // The input runs to several megabytes, yet the parsed table must stay under 64 KiB, so the
    // candidates past the limit were never stored.
    QVERIFY(parsed.memoryUsage() < std::size_t(64 * 1024));
}

// Across tables the highest score wins and a tie goes to the earlier table; a table without the
// term is passed over.
void GlossaryLookupTest::bestEntryAcrossTables_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("equal scores: the earlier table") << QByteArray("Haus\thouse\t25.0\n")
                                                     << QByteArray("Haus\tbuilding\t25.0\n") << QStringList{"house"};
    QTest::newRow("higher later score wins") << QByteArray("Haus\thouse\t25.0\n")
                                             << QByteArray("Haus\tbuilding\t30.0\n") << QStringList{"building"};
    QTest::newRow("empty first table is skipped") << QByteArray("") << QByteArray("Haus\tbuilding\t1.0\n")
                                                  << QStringList{"building"};
}

void GlossaryLookupTest::bestEntryAcrossTables()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, hints);
    // matchGlossaryLine is called directly on in-memory tables, without the store or any files.
    const auto match = matchGlossaryLine(QStringLiteral("Haus"), Tables{table(first), table(second)}, "en-US");
    QVERIFY(match);
    QCOMPARE(match->hints, hints);
}

// The whole core after the numbering is matched by normalised key, so case, no-break spaces and
// composed against decomposed accents all match, while a term inside a longer line does not. The
// expected prefix and term are the line's own text, not the table's spelling.
void GlossaryLookupTest::matchesLinesOfATable_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("hints"); // empty: no match
    QTest::newRow("numbered and indented") << "  3. Haus  " << "  3. " << "Haus  " << QStringList{"house", "home"};
    QTest::newRow("upper case") << "HAUS" << "" << "HAUS" << QStringList{"house", "home"};
    QTest::newRow("no-break spaces between words") << QStringLiteral("kleines\u00A0Haus") << ""
                                                   << QStringLiteral("kleines\u00A0Haus") << QStringList{"cottage"};
    QTest::newRow("precomposed line, decomposed term") << QStringLiteral("Caf\u00E9") << ""
                                                       << QStringLiteral("Caf\u00E9") << QStringList{"coffee shop"};
    QTest::newRow("decomposed line, precomposed term") << QStringLiteral("Ba\u0308r") << ""
                                                       << QStringLiteral("Ba\u0308r") << QStringList{"bear"};
    QTest::newRow("term inside a line does not match") << "Das Haus" << "" << "" << QStringList{};
    QTest::newRow("blank line") << "   " << "" << "" << QStringList{};
}

void GlossaryLookupTest::matchesLinesOfATable()
{
    QFETCH(QString, line);
    QFETCH(QString, prefix);
    QFETCH(QString, term);
    QFETCH(QStringList, hints);
    QTemporaryDir dir;
    // Every score here is 5.0, below the replacement threshold, so each match carries hints but no
    // replacement.
    writeTable(dir.path(), "de-en",
               QStringLiteral("Haus\thouse|home\t5.0\nkleines Haus\tcottage\t5.0\nCafe\u0301\tcoffee shop\t5.0\n"
                              "B\u00E4r\tbear\t5.0\n")
                   .toUtf8());
    GlossaryStore store(dir.path());
    const auto result = awaitMatches(store, {line}, "German", "English (US)");
    // The store returns one result per input line, in order, whether or not the line matched.
    QCOMPARE(result.size(), std::size_t(1));
    if (hints.isEmpty()) {
        QVERIFY(!result[0]);
        return;
    }
    QVERIFY(result[0]);
    QCOMPARE(result[0]->prefix, prefix);
    QCOMPARE(result[0]->term, term);
    QCOMPARE(result[0]->hints, hints);
    QCOMPARE(result[0]->prefix + result[0]->term, line);
    QCOMPARE(result[0]->replacement, std::nullopt);
}

// The threshold is a score of 20.0 inclusive: 19.9, a word and a decimal comma (the last two read
// as 0.0) all give hints only.
void GlossaryLookupTest::replacementThreshold_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<std::optional<QString>>("replacement");
    QTest::newRow("exactly 20.0") << QByteArray("20.0") << std::optional<QString>("house");
    QTest::newRow("19.9") << QByteArray("19.9") << std::optional<QString>();
    QTest::newRow("not a number") << QByteArray("strong") << std::optional<QString>();
    QTest::newRow("decimal comma") << QByteArray("25,5") << std::optional<QString>();
}

void GlossaryLookupTest::replacementThreshold()
{
    QFETCH(QByteArray, score);
    QFETCH(std::optional<QString>, replacement);
    QTemporaryDir dir;
    // The term is lower-case, so from House|house the replacement is the lower-case "house", while
    // the hints keep both in table order.
    writeTable(dir.path(), "de-en", "haus\tHouse|house\t" + score + "\n");
    GlossaryStore store(dir.path());
    // The blank second line checks that a line with no term yields an empty result in its own
    // slot.
    const auto result = awaitMatches(store, {"haus", ""}, "German", "English (US)");
    QCOMPARE(result.size(), std::size_t(2));
    QVERIFY(result[0]);
    QCOMPARE(result[0]->hints, (QStringList{"House", "house"}));
    QCOMPARE(result[0]->replacement, replacement);
    QVERIFY(!result[1]);
}

// Candidates equal to the term itself, compared by normalised key with full case folding, are
// removed from the hints. When none remain, the line has no match at all.
void GlossaryLookupTest::dropsTheTermsOwnSpellings()
{
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en",
               QStringLiteral("Haus\tHaus|haus|house\t25.0\nBaum\tBaum|BAUM\t25.0\nStra\u00DFe\tSTRASSE|street\t25.0\n")
                   .toUtf8());
    GlossaryStore store(dir.path());
    const auto result =
        awaitMatches(store, {"Haus", "Baum", QStringLiteral("Stra\u00DFe"), "Haus  "}, "German", "English (US)");
    QCOMPARE(result.size(), std::size_t(4));
    QVERIFY(result[0]);
    QCOMPARE(result[0]->hints, QStringList{"house"});
    QCOMPARE(result[0]->replacement, std::optional<QString>("house"));
    QVERIFY2(!result[1], "only the term's own spellings: no match");
    QVERIFY(result[2]); // full case folding: "Straße" equals "STRASSE"
    QCOMPARE(result[2]->hints, QStringList{"street"});
    // The comparison is against the core as split, trailing spaces included.
    QVERIFY(result[3]);
    // Because the core keeps its trailing spaces, no candidate's key equals it, and all three
    // remain as hints.
    QCOMPARE(result[3]->hints, (QStringList{"Haus", "haus", "house"}));
}

// Source and target are resolved from names or locale codes to base language codes that pick the
// table, so de_CH or English (UK) still use de-en. A pair with the same base code, a name that
// does not resolve, or a direction with no table gives no match.
void GlossaryLookupTest::resolvesLanguagesAndDirections_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("matches");
    QTest::newRow("German to English (UK) uses de-en") << "German" << "English (UK)" << true;
    QTest::newRow("codes") << "de_CH" << "en" << true;
    QTest::newRow("same base code") << "English (US)" << "English (UK)" << false;
    QTest::newRow("unresolvable target") << "German" << "Klingon" << false;
    QTest::newRow("unresolvable source") << "Deutsch" << "English (US)" << false;
    QTest::newRow("no table for the direction") << "French" << "English (US)" << false;
}

void GlossaryLookupTest::resolvesLanguagesAndDirections()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, matches);
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en", "Haus\thouse\t25.0\n");
    // The second line could only match through en-en, and it must stay empty in every row, so a
    // same-language table is never used.
    writeTable(dir.path(), "en-en", "house\thome\t25.0\n");
    GlossaryStore store(dir.path());
    const auto result = awaitMatches(store, {"Haus", "house"}, source, target);
    QCOMPARE(result.size(), std::size_t(2));
    QCOMPARE(bool(result[0]), matches);
    QVERIFY(!result[1]);
    // An empty list of lines gives an empty result for every pair, resolvable or not.
    QVERIFY(awaitMatches(store, {}, source, target).empty());
}

// With an automatic source, each table into the target's base language is tried, except one from
// that same language. The 25.0 of de-en gives Haus a replacement, while the 5.0 of fr-en gives
// maison hints only.
void GlossaryLookupTest::automaticSourceConsultsEveryTableIntoTheTarget()
{
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en", "Haus\thouse\t25.0\n");
    writeTable(dir.path(), "fr-en", "maison\thouse\t5.0\n");
    writeTable(dir.path(), "en-de", "tree\tBaum\t25.0\n");
    writeTable(dir.path(), "en-en", "car\tautomobile\t25.0\n");
    GlossaryStore store(dir.path());
    const auto result = awaitMatches(store, {"Haus", "maison", "tree", "car"}, "Any Language", "English (US)");
    QCOMPARE(result.size(), std::size_t(4));
    QVERIFY(result[0]);
    QCOMPARE(result[0]->replacement, std::optional<QString>("house"));
    QVERIFY(result[1]);
    QCOMPARE(result[1]->hints, QStringList{"house"});
    QVERIFY2(!result[2], "a table out of English is not consulted for an English target");
    QVERIFY2(!result[3], "a table from the target's own language is skipped");
}

// A table containing invalid UTF-8 is refused as a whole, its valid lines included, while the
// other table still answers. Asking for that direction alone then finds nothing.
void GlossaryLookupTest::invalidTableIsLeftOutWhileOthersServe()
{
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en", "Haus\thouse\t25.0\nStra\xDF" "e\tstreet\t25.0\n");
    writeTable(dir.path(), "fr-en", "maison\thouse\t25.0\n");
    GlossaryStore store(dir.path());
    const auto automatic = awaitMatches(store, {"Haus", "maison"}, "auto", "English (US)");
    QVERIFY(!automatic[0]);
    QVERIFY(automatic[1]);
    const auto german = awaitMatches(store, {"Haus"}, "German", "English (US)");
    QVERIFY(!german[0]);
}

// The store keeps a parsed table per direction. Rewriting the file changes nothing until
// removeCachedTable drops that direction, and dropping a different direction leaves it cached.
void GlossaryLookupTest::readsATableOnceUntilRemoved()
{
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en", "Haus\thouse\t25.0\n");
    GlossaryStore store(dir.path());
    QCOMPARE(awaitMatches(store, {"Haus"}, "German", "English (US)")[0]->hints, QStringList{"house"});
    writeTable(dir.path(), "de-en", "Haus\tbuilding\t25.0\n");
    QCOMPARE(awaitMatches(store, {"Haus"}, "German", "English (US)")[0]->hints, QStringList{"house"});
    runTask(store.removeCachedTable("en-de")); // another direction: no effect
    QCOMPARE(awaitMatches(store, {"Haus"}, "German", "English (US)")[0]->hints, QStringList{"house"});
    runTask(store.removeCachedTable("de-en"));
    QCOMPARE(awaitMatches(store, {"Haus"}, "German", "English (US)")[0]->hints, QStringList{"building"});
}

// The first lookup finds no file and nothing, and the next one reads the file once it exists, so a
// missing table is not remembered as absent.
void GlossaryLookupTest::failedLoadIsNotCached()
{
    QTemporaryDir dir;
    GlossaryStore store(dir.path());
    QVERIFY(!awaitMatches(store, {"Haus"}, "German", "English (US)")[0]);
    writeTable(dir.path(), "de-en", "Haus\thouse\t25.0\n");
    QVERIFY(awaitMatches(store, {"Haus"}, "German", "English (US)")[0]);
}

// Only table files the store recognises count as installed directions. A dot-prefixed .tmp partial
// file and an unrelated text file are ignored, and a missing folder or an empty path gives an
// empty list.
void GlossaryLookupTest::listsInstalledDirections()
{
    QTemporaryDir dir;
    writeTable(dir.path(), "de-en", "x\ty\t1.0\n");
    writeTable(dir.path(), "en-de", "x\ty\t1.0\n");
    QVERIFY(writeFile(dir.filePath(".de-fr.tsv.tmp"), "partial"));
    QVERIFY(writeFile(dir.filePath("notes.txt"), "x"));
    QStringList ids = installedGlossaryDirectionIds(dir.path());
    // The test does not rely on the order of the listing, so it sorts before comparing.
    ids.sort();
    QCOMPARE(ids, (QStringList{"de-en", "en-de"}));
    QVERIFY(installedGlossaryDirectionIds(dir.filePath("missing")).isEmpty());
    QVERIFY(installedGlossaryDirectionIds(QString()).isEmpty());
}

// Uses a QCoreApplication without a GUI, since nothing here needs a display.
QTEST_GUILESS_MAIN(GlossaryLookupTest)
#include "tst_glossary_lookup.moc"
