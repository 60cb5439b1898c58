// Batching, JSON documents, prompt texts and reply reading of the offline engines.
#include "Services/Offline/LocalChatCompletion.h"
#include "Services/Offline/LocalChatReply.h"
#include "Services/Offline/OfflineBatching.h"
#include "Services/Offline/OfflineJsonDocument.h"
#include "Services/Offline/OfflinePromptBuilder.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Offline/OfflineTranslator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velarix;

namespace {

// Builds a string of n copies of c; the rows below use it where an exact length matters, such as
// 81, 300 or 1300 characters.
QString repeated(QChar c, int n)
{
    return QString(n, c);
}

// n distinct short lines "line 0", "line 1", ...
QStringList shortLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(u"line %1"_qs.arg(i));
    return lines;
}

// Every line has exactly `length` characters: the digit i % 10, then length - 1 letters x. For
// example, fixedLengthLines(2, 4) gives "0xxx" and "1xxx". Lines ten apart are equal, so these
// rows test lengths, not content.
QStringList fixedLengthLines(int n, int length)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(QString::number(i % 10) + repeated(u'x', length - 1));
    return lines;
}

// Turns batches into their line counts so that a batchLines result can be compared with a plain
// list such as {12, 8}.
QList<int> batchSizes(const QList<QStringList> &batches)
{
    QList<int> sizes;
    for (const QStringList &batch : batches)
        sizes.append(int(batch.size()));
    return sizes;
}

// "position=text" of each leaf.
QStringList leafStrings(const QList<JsonLeaf> &leaves)
{
    QStringList out;
    for (const JsonLeaf &leaf : leaves)
        out.append(QString::number(leaf.index) + u'=' + leaf.text);
    return out;
}

// A document nested `depth` objects deep, each member named with `nameLength` letters, whose
// innermost object holds `values` short members that all need translating.
QString deepDocument(int depth, int nameLength, int values)
{
    // Each level opens with `{"nnn…":`. The innermost object repeats the member name "k", so every
    // value shares one name. For example, deepDocument(1, 2, 2) gives {"nn":{"k":"a b","k":"a
    // b"}}.
    const QString name = u'"' + QString(nameLength, u'n') + u"\":"_qs;
    QString text;
    for (int level = 0; level < depth; ++level)
        text += u'{' + name;
    text += u'{';
    for (int i = 0; i < values; ++i)
        text += (i ? u",\"k\":\"a b\""_qs : u"\"k\":\"a b\""_qs);
    text += u'}';
    text += QString(depth, u'}');
    return text;
}

// What a parsed document keeps: its text and its strings' texts, in characters.
qsizetype keptCharacters(const JsonSourceDocument &document)
{
    // Counts the document text plus the text of every parsed string. A parser that kept a full
    // path with each string would push this far above the document's own size.
    qsizetype kept = document.text.size();
    for (const JsonStringValue &value : document.strings)
        kept += value.text.size();
    return kept;
}

// Runs `work` in a child process whose address space may grow by at most `bytes` beyond what
// it had; true when the work finished there.
bool finishesWithinMemory(const std::function<void()> &work, rlim_t bytes)
{
    // Forks so that the address-space limit set below applies only to the child and the test
    // process keeps its own memory. If fork fails, the result is false.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The first field of /proc/self/statm is the program's total size in pages. Multiplied by
        // the page size, it is the address space already in use, so `bytes` is the growth the work
        // may add.
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + bytes;
        const rlimit addressSpace{limit, limit};
        // Exit code 2 means the limit could not be found or set. The parent cannot tell this from
        // a failure, because only exit code 0 counts as success.
        if (pages <= 0 || ::setrlimit(RLIMIT_AS, &addressSpace) != 0)
            ::_exit(2);
        // An allocation refused under the limit throws std::bad_alloc, which ends here as exit
        // code 1. _exit skips atexit handlers and stdio flushing of the copied test process.
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    // Retries only when waitpid is interrupted by a signal. A child killed by a signal fails
    // WIFEXITED, so it also yields false.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An unparsable string, or one whose top level is not an object, yields an empty QJsonObject,
// which reads as "no content" in the rows below.
QJsonObject messageWith(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Builds keys term00, term01 and so on, zero-padded to two digits so that string order equals
// numeric order up to 99. Each term gets options opt<i>_<t>. For example, numberedHints(1, 2)
// gives term00 = {opt0_0, opt0_1}.
GlossaryHintMap numberedHints(int count, int translations)
{
    GlossaryHintMap hints;
    for (int i = 0; i < count; ++i) {
        QStringList options;
        for (int t = 0; t < translations; ++t)
            options.append(u"opt%1_%2"_qs.arg(i).arg(t));
        // The field width of 2 with a '0' fill is what makes "term39", not "term4", the last of
        // the first 40 in dictionaryBlockCapsAndOrder.
        hints.insert(u"term%1"_qs.arg(i, 2, 10, QChar(u'0')), options);
    }
    return hints;
}

} // namespace

// Each slot with a _data partner runs once per row that the partner adds with QTest::newRow. The
// row's columns are read back with QFETCH under the same names and types.
class OfflineTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blankLines_data();
    void blankLines();
    void batchLines_data();
    void batchLines();
    void jsonLeaves_data();
    void jsonLeaves();
    void parseDocument_data();
    void parseDocument();
    void rebuildKeepsUntranslatedValues();
    void deepDocumentCostsItsSize();
    void promptLanguageNames_data();
    void promptLanguageNames();
    void dictionaryBlock();
    void dictionaryBlockCapsAndOrder();
    void referenceLinesCap();
    void structuredFormatAndDelimiters_data();
    void structuredFormatAndDelimiters();
    void genericPrompts_data();
    void genericPrompts();
    void hyMTTemplatePrecedence_data();
    void hyMTTemplatePrecedence();
    void chatMessagesByEngine();
    void maxTokens_data();
    void maxTokens();
    void requestBody();
    void replyExtraction_data();
    void replyExtraction();
    void thinkingBlocks_data();
    void thinkingBlocks();
    void alignment_data();
    void alignment();
    void degeneracy_data();
    void degeneracy();
    void plausibility_data();
    void plausibility();
    void plausibilityAcrossScripts_data();
    void plausibilityAcrossScripts();
};

// The rows show that a line is blank when it holds only whitespace, including a no-break space or
// a lone carriage return. Any visible character, even a dot, makes it non-blank.
void OfflineTextTest::blankLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << u""_qs << true;
    QTest::newRow("spaces and tabs") << u" \t  "_qs << true;
    QTest::newRow("no-break space") << u"\u00A0"_qs << true;
    QTest::newRow("carriage return only") << u"\r"_qs << true;
    QTest::newRow("spaces then carriage return") << u"  \r"_qs << true;
    QTest::newRow("text with CRLF end") << u"Hi\r"_qs << false;
    QTest::newRow("dot") << u" . "_qs << false;
}

void OfflineTextTest::blankLines()
{
    QFETCH(QString, line);
    QFETCH(bool, blank);
    QCOMPARE(isBlankLine(line), blank);
}

// Each row gives the input lines, the batch limit and the expected number of lines in each batch,
// in order.
void OfflineTextTest::batchLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("sizes");

    // Thirty short lines come out as ten batches of three under a limit of 25 and under a limit of
    // 6. The batch size is therefore not just the limit.
    QTest::newRow("30 short lines, limit 25") << shortLines(30) << 25 << QList<int>(10, 3);
    QTest::newRow("30 short lines, limit 6") << shortLines(30) << 6 << QList<int>(10, 3);
    QTest::newRow("7 short lines, limit 25") << shortLines(7) << 25 << QList<int>{7};
    // With 7 lines and a limit of 6, the first batch takes 6 lines and the rest goes on alone.
    QTest::newRow("7 short lines, limit 6") << shortLines(7) << 6 << QList<int>{6, 1};
    // A limit of 2 is kept as given: 9 lines split into 2, 2, 2, 2 and 1.
    QTest::newRow("limit below 4 stays") << shortLines(9) << 2 << QList<int>{2, 2, 2, 2, 1};

    QStringList oneLongerLine = shortLines(8);
    oneLongerLine[3] = repeated(u'y', 81);
    QTest::newRow("one line of 81 keeps the limit") << oneLongerLine << 25 << QList<int>{8};

    // Twelve lines of 100 characters reach 1200 characters and close the batch, so 20 lines split
    // into 12 and 8.
    QTest::newRow("20 lines of 100: 1200 characters close a batch")
        << fixedLengthLines(20, 100) << 25 << QList<int>{12, 8};

    QStringList longBetween{u"short a"_qs, repeated(u'L', 300), u"short b"_qs};
    // A 300-character line is sent on its own, and the short lines on either side each end up in
    // their own batch.
    QTest::newRow("long line between short ones") << longBetween << 25 << QList<int>{1, 1, 1};

    QStringList longThenBlank{u"short a"_qs, repeated(u'L', 300), u""_qs, u"  "_qs, u"short b"_qs};
    // The two blank lines after the long line join its batch, giving 1, 3 and 1.
    QTest::newRow("blank lines stay with a long line") << longThenBlank << 25 << QList<int>{1, 3, 1};

    QStringList hugeThenBlank{repeated(u'H', 1300), u""_qs, u"short b"_qs};
    // A 1300-character line closes its batch before the blank line after it can join. The blank
    // line then goes with "short b", giving 1 and 2.
    QTest::newRow("a long line of 1200 closes at once") << hugeThenBlank << 25 << QList<int>{1, 2};

    QStringList twoLong{repeated(u'A', 300), repeated(u'B', 300)};
    QTest::newRow("two long lines never share") << twoLong << 25 << QList<int>{1, 1};

    QStringList leadingBlank{u""_qs, u"a"_qs, u"b"_qs, u""_qs};
    // Both the leading and the trailing blank line stay in the single batch, so blank lines never
    // make a batch of their own here.
    QTest::newRow("blank lines stay with the batch before") << leadingBlank << 25 << QList<int>{4};

    QStringList crlf{u"one\r"_qs, u"\r"_qs, u"two\r"_qs, u"\r"_qs, u"three\r"_qs};
    // With limit 2, the batch holds four lines: two with text and two that are only "\r". Only
    // non-blank lines count against the limit.
    QTest::newRow("CRLF empty lines count as blank") << crlf << 2 << QList<int>{4, 1};

    // Empty text still gives one batch holding the one empty line, never zero batches.
    QTest::newRow("empty text") << QStringList{u""_qs} << 25 << QList<int>{1};
}

void OfflineTextTest::batchLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, limit);
    QFETCH(QList<int>, sizes);

    // The name is qualified because the member slot batchLines would otherwise hide the free
    // function of the same name.
    const QList<QStringList> batches = velarix::batchLines(lines, limit);
    QCOMPARE(batchSizes(batches), sizes);
    // Joining the batches back must give the input exactly, so batching never drops, repeats or
    // reorders a line.
    QStringList joined;
    for (const QStringList &batch : batches)
        joined.append(batch);
    QCOMPARE(joined, lines);
}

void OfflineTextTest::jsonLeaves_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("leaves"); // "position=text", the position among all string values

    // A leaf's number is its position among all string values of the document, member names not
    // counted. Here "abc123" is string 1 but is no leaf, because it has no space.
    QTest::newRow("only words with spaces")
        << u"{\"title\":\"Hello world\",\"id\":\"abc123\",\"n\":3}"_qs << QStringList{u"0=Hello world"_qs};
    QTest::newRow("dotted name and nested object keep two leaves")
        << u"{\"a.b\":\"first one\",\"a\":{\"b\":\"second one\"}}"_qs
        << QStringList{u"0=first one"_qs, u"1=second one"_qs};
    QTest::newRow("brackets and quotes in names")
        << u"{\"x[0]\":\"one two\",\"x\":[\"three four\"],\"q\\\"\":\"five six\"}"_qs
        << QStringList{u"0=one two"_qs, u"1=three four"_qs, u"2=five six"_qs};
    QTest::newRow("a name given twice")
        << u"{\"a\":\"x y\",\"a\":\"p q\",\"a\":{\"a\":\"r s\"}}"_qs
        << QStringList{u"0=x y"_qs, u"1=p q"_qs, u"2=r s"_qs};
    // Single words such as "x", "é" and "ab", numbers, null and booleans are left out. "Привет" is
    // a leaf even without a space.
    QTest::newRow("array elements by position")
        << u"{\"items\":[\"one two\",\"Привет\",\"é\",\"x\",5,null,true,\"ab\"]}"_qs
        << QStringList{u"0=one two"_qs, u"1=Привет"_qs};
    QTest::newRow("nested arrays") << u"[[\"a b\"],[1,[\"日本\"]]]"_qs << QStringList{u"0=a b"_qs, u"1=日本"_qs};
    QTest::newRow("nothing to translate") << u"{\"id\":\"abc\",\"ok\":false,\"dash\":\"—–\"}"_qs << QStringList{};
    // Spaces only at the start and end do not count, so " word " is skipped. It still takes
    // position 0, and "two words " keeps position 1.
    QTest::newRow("padding is not a space inside") << u"[\" word \",\"two words \"]"_qs
                                                   << QStringList{u"1=two words "_qs};
}

void OfflineTextTest::jsonLeaves()
{
    QFETCH(QString, json);
    QFETCH(QStringList, leaves);

    const std::optional<JsonSourceDocument> document = parseJSONDocument(json);
    QVERIFY(document);
    const QList<JsonLeaf> collected = collectTranslatableLeaves(*document);
    QCOMPARE(leafStrings(collected), leaves);

    // Every leaf gets its own translation back in its own place, whatever its member's name.
    JsonTranslations translations;
    // The replacement holds a quote and a newline, so the rebuild must escape them for the result
    // to parse again. The appended position checks that each text lands in its own place.
    for (const JsonLeaf &leaf : collected)
        translations.insert(leaf.index, u"T: \"quoted\" \n"_qs + QString::number(leaf.index));
    const std::optional<JsonSourceDocument> rebuilt = parseJSONDocument(rebuildJSONDocument(*document, translations));
    QVERIFY(rebuilt);
    const QList<JsonLeaf> again = collectTranslatableLeaves(*rebuilt);
    // Each replacement still contains a space, so it is again a leaf and the count must match.
    QCOMPARE(again.size(), collected.size());
    for (const JsonLeaf &leaf : again)
        QCOMPARE(leaf.text, u"T: \"quoted\" \n"_qs + QString::number(leaf.index));
}

// Only an object or an array is a document, either bare or inside a ``` fence that is bare or
// tagged json or JSON. Scalars and anything outside the strict JSON grammar are rejected.
void OfflineTextTest::parseDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDocument");
    QTest::newRow("object") << u"  {\"a\":1}\n"_qs << true;
    QTest::newRow("array") << u"[1,2]"_qs << true;
    QTest::newRow("fence with json") << u"```json\n{\"a\":\"b c\"}\n```"_qs << true;
    QTest::newRow("fence with JSON") << u"```JSON {\"a\":1} ```"_qs << true;
    QTest::newRow("bare fence") << u"```\n[\"x y\"]\n```"_qs << true;
    QTest::newRow("number") << u"42"_qs << false;
    QTest::newRow("string") << u"\"hello there\""_qs << false;
    QTest::newRow("literal") << u"true"_qs << false;
    QTest::newRow("broken") << u"{\"a\": "_qs << false;
    QTest::newRow("prose with braces") << u"{not json} at all"_qs << false;
    // Numbers are checked by the grammar only: none is out of range.
    QTest::newRow("huge exponent") << u"{\"e\":1e400}"_qs << true;
    QTest::newRow("number forms") << u"[0,-0,1.5,-2E+3,3e-7,0.0e0]"_qs << true;
    QTest::newRow("leading zero") << u"[01]"_qs << false;
    QTest::newRow("bare dot") << u"[1.]"_qs << false;
    QTest::newRow("plus sign") << u"[+1]"_qs << false;
    QTest::newRow("trailing comma") << u"[1,]"_qs << false;
    QTest::newRow("unknown escape") << u"[\"a\\x\"]"_qs << false;
    QTest::newRow("raw control character") << u"[\"a\u0001b\"]"_qs << false;
    QTest::newRow("text after the document") << u"{} {}"_qs << false;
    QTest::newRow("single quotes") << u"{'a':1}"_qs << false;
    // The boundary lies between kMaxJsonDepth + 1 nested arrays, which are accepted, and
    // kMaxJsonDepth + 2, which are rejected.
    QTest::newRow("nested as deep as allowed") << QString(kMaxJsonDepth + 1, u'[') + QString(kMaxJsonDepth + 1, u']') << true;
    QTest::newRow("nested too deep") << QString(kMaxJsonDepth + 2, u'[') + QString(kMaxJsonDepth + 2, u']') << false;
}

void OfflineTextTest::parseDocument()
{
    QFETCH(QString, text);
    QFETCH(bool, isDocument);
    QCOMPARE(parseJSONDocument(text).has_value(), isDocument);
}

void OfflineTextTest::rebuildKeepsUntranslatedValues()
{
    const QString text = u"{\"t\" : \"hello there\",\"u\":\"a\\/b c\",\"n\":123456789012345678901234567890,"
                         u"\"e\":1e400,\"f\":-0.10E+02,\"k\":\"key\",\"k2\":\"caf\\u00e9 au lait\"}"_qs;
    // The fence and the newlines around the JSON are removed. document->text holds only the JSON,
    // and the rebuild returns it without the fence.
    const auto document = parseJSONDocument(u"```json\n"_qs + text + u"\n```"_qs);
    QVERIFY(document);
    QCOMPARE(document->text, text);
    // A translation for a path that is not a translatable leaf is never put in; untranslated
    // strings keep their escapes, numbers their digits, members their order and spacing.
    const JsonTranslations translations{{0, u"hola \"tú\"\t/"_qs}, {2, u"llave"_qs}};
    QCOMPARE(rebuildJSONDocument(*document, translations),
             u"{\"t\" : \"hola \\\"tú\\\"\\t/\",\"u\":\"a\\/b c\",\"n\":123456789012345678901234567890,"
             u"\"e\":1e400,\"f\":-0.10E+02,\"k\":\"key\",\"k2\":\"caf\\u00e9 au lait\"}"_qs);
    QCOMPARE(jsonStringLiteral(u"a\u0001\"\\\n/"_qs), u"\"a\\u0001\\\"\\\\\\n/\""_qs);
}

void OfflineTextTest::deepDocumentCostsItsSize()
{
    // 160 KB: 256 levels of 300-letter names above 8,000 short strings. A string that kept
    // the names above it would hold 77,000 characters; all of them, over a gigabyte.
    const QString text = deepDocument(256, 300, 8000);
    // The document is 256 × 304 + 1 + 9 + 7999 × 10 + 1 + 256 = 158,081 characters.
    QVERIFY(text.size() > 150'000);

    const std::optional<JsonSourceDocument> document = parseJSONDocument(text);
    QVERIFY(document);
    // Only the 8000 "a b" values count as strings. The 256 member names are not string values.
    QCOMPARE(document->strings.size(), qsizetype(8000));
    // The limit is twice the text, about 316,000 characters, so what the parser keeps grows with
    // the document's size and not with its depth.
    QVERIFY2(keptCharacters(*document) <= 2 * text.size(), qPrintable(QString::number(keptCharacters(*document))));
    const QList<JsonLeaf> leaves = collectTranslatableLeaves(*document);
    QCOMPARE(leaves.size(), qsizetype(8000));
    qsizetype leafCharacters = 0;
    for (const JsonLeaf &leaf : leaves)
        leafCharacters += leaf.text.size();
    // Every leaf is exactly "a b", 3 characters, so 24,000 in all. No leaf carries the names above
    // it.
    QCOMPARE(leafCharacters, qsizetype(8000 * 3));

    // Reading, collecting and rebuilding it fit in 64 MB however the document is kept.
    QVERIFY(finishesWithinMemory(
        [&text] {
            const std::optional<JsonSourceDocument> parsed = parseJSONDocument(text);
            if (!parsed)
                throw std::runtime_error("not a document");
            JsonTranslations translations;
            for (const JsonLeaf &leaf : collectTranslatableLeaves(*parsed))
                translations.insert(leaf.index, u"c d"_qs);
            if (rebuildJSONDocument(*parsed, translations).size() != text.size())
                throw std::runtime_error("not rebuilt");
        },
        rlim_t(64) << 20));
}

// Regional suffixes are dropped and some names are mapped to other names, matching any case. A
// name not found, even one only padded with a space, is returned unchanged, and "Any Language"
// passes through.
void OfflineTextTest::promptLanguageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("promptName");
    QTest::newRow("English (UK)") << u"English (UK)"_qs << u"English"_qs;
    QTest::newRow("Chinese (Simplified)") << u"Chinese (Simplified)"_qs << u"Chinese"_qs;
    QTest::newRow("Norwegian") << u"Norwegian"_qs << u"Norwegian Bokmål"_qs;
    QTest::newRow("Greek") << u"Greek"_qs << u"Modern Greek"_qs;
    QTest::newRow("farsi any case") << u"FARSI"_qs << u"Persian"_qs;
    QTest::newRow("outside the table") << u"Welsh"_qs << u"Welsh"_qs;
    QTest::newRow("typed name keeps its spelling") << u"klingon "_qs << u"klingon "_qs;
    QTest::newRow("padded name is not matched") << u" German"_qs << u" German"_qs;
    QTest::newRow("automatic detection") << u"Any Language"_qs << u"Any Language"_qs;
}

void OfflineTextTest::promptLanguageNames()
{
    QFETCH(QString, name);
    QFETCH(QString, promptName);
    QCOMPARE(promptLanguageName(name), promptName);
}

void OfflineTextTest::dictionaryBlock()
{
    // With no hints, or when no hint term occurs in the lines, the block is an empty string, so
    // nothing is added to the prompt.
    const QStringList lines{u"The Cat sat"_qs, u"on a mat"_qs};
    QCOMPARE(glossaryDictionaryBlock({}, lines), QString());
    QCOMPARE(glossaryDictionaryBlock({{u"dog"_qs, {u"Hund"_qs}}}, lines), QString());

    // Matching ignores case: "cat" is found in "Cat" and "MAT" in "mat", while "dog" is absent.
    // "MAT" is listed first, since upper case sorts before lower case.
    const GlossaryHintMap hints{{u"cat"_qs, {u"Katze"_qs, u"Kater"_qs}}, {u"MAT"_qs, {}}, {u"dog"_qs, {u"Hund"_qs}}};
    QCOMPARE(glossaryDictionaryBlock(hints, lines),
             u"\nDictionary for terms in this input. Pick one of the listed options for each,\n"
             "do not invent another word:\nMAT = \ncat = Katze / Kater\n"_qs);
    // Reference lines skip a term without options and use only its first option, so only "cat
    // translates to Katze" remains.
    QCOMPARE(hyMTReferenceLines(hints, lines), QStringList{u"cat translates to Katze"_qs});
    QCOMPARE(glossaryHintsForText(hints, u"a CAT"_qs).keys(), QStringList{u"cat"_qs});
}

void OfflineTextTest::dictionaryBlockCapsAndOrder()
{
    // Forty-five terms with five options each, every one present in the lines, go beyond both caps
    // that the block applies.
    const GlossaryHintMap hints = numberedHints(45, 5);
    QStringList lines;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        lines.append(u"with "_qs + it.key());
    const QStringList blockLines = glossaryDictionaryBlock(hints, lines).split(u'\n', Qt::SkipEmptyParts);
    // After the two header lines come 40 entries, term00 to term39, each with only its first three
    // options. Terms 40 to 44 are left out.
    QCOMPARE(blockLines.size(), 2 + 40);
    QCOMPARE(blockLines.at(2), u"term00 = opt0_0 / opt0_1 / opt0_2"_qs);
    QCOMPARE(blockLines.last(), u"term39 = opt39_0 / opt39_1 / opt39_2"_qs);

    // Code-point order: every upper-case ASCII letter before every lower-case one.
    const GlossaryHintMap mixed{{u"apple"_qs, {u"1"_qs}}, {u"Zebra"_qs, {u"2"_qs}}, {u"Äpfel"_qs, {u"3"_qs}}};
    // "Äpfel" starts with U+00C4, above every ASCII letter, so it comes after "apple".
    const auto entries = sortedHintEntries(mixed);
    QCOMPARE(entries.at(0).first, u"Zebra"_qs);
    QCOMPARE(entries.at(1).first, u"apple"_qs);
    QCOMPARE(entries.at(2).first, u"Äpfel"_qs);
}

void OfflineTextTest::referenceLinesCap()
{
    // 25 applicable entries, the first three in order without translations: they count
    // towards the 20 but produce nothing.
    GlossaryHintMap hints = numberedHints(25, 2);
    for (const QString &term : {u"term00"_qs, u"term01"_qs, u"term02"_qs})
        hints[term] = {};
    // All 25 keys go into one line, so every entry applies to the input.
    const QStringList lines{hints.keys().join(u' ')};
    const QStringList references = hyMTReferenceLines(hints, lines);
    // Only the first 20 entries are considered. Three of them are empty, so 20 - 3 = 17 lines
    // remain, from term03 to term19, and term20 to term24 are never reached.
    QCOMPARE(references.size(), 17);
    QCOMPARE(references.first(), u"term03 translates to opt3_0"_qs);
    QCOMPARE(references.last(), u"term19 translates to opt19_0"_qs);
}

// The rows show loose JSON detection: any quoted key followed by a colon counts, even inside prose
// or with single quotes. Markup needs a tag, such as a closing or self-closing one, so "<3 you" is
// not markup.
void OfflineTextTest::structuredFormatAndDelimiters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("delimiters");
    QTest::newRow("object") << u" {\"a\": 1}"_qs << u"JSON"_qs << false;
    QTest::newRow("html") << u"<p>Hi</p>"_qs << u"XML/HTML"_qs << false;
    QTest::newRow("self-closing") << u"<br/>"_qs << u"XML/HTML"_qs << false;
    QTest::newRow("angle without closing tag") << u"<3 you"_qs << QString() << false;
    QTest::newRow("quoted key inside prose") << u"say \"a\": b"_qs << u"JSON"_qs << false;
    QTest::newRow("single-quoted key") << u"x 'k': v"_qs << u"JSON"_qs << false;
    QTest::newRow("one pipe one tab") << u"a | b\tc"_qs << QString() << false;
    // Delimiters need two pipes or two tabs. One pipe and one tab do not count, and neither does
    // blank text.
    QTest::newRow("two pipes") << u"a | b | c"_qs << QString() << true;
    QTest::newRow("two tabs") << u"a\tb\tc"_qs << QString() << true;
    QTest::newRow("blank") << u"  \n "_qs << QString() << false;
}

void OfflineTextTest::structuredFormatAndDelimiters()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(bool, delimiters);
    // value_or maps "no format" to a null QString, which the rows write as QString().
    QCOMPARE(detectStructuredFormat(text).value_or(QString()), format);
    QCOMPARE(hasDelimiters(text), delimiters);
}

void OfflineTextTest::genericPrompts_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("generic");
    // The built-in default, the earlier four-line template and the one-line "Translate the
    // following…" all count as generic.
    QTest::newRow("built-in default") << u"Translate the text below from A to B.\n\nRules, most important first:\n"
                                         "1. Output the translation only. No preamble, no notes, no surrounding quotes.\n"
                                         "2. Leave nothing in A. Translate quoted phrases."_qs
                                      << true;
    QTest::newRow("earlier four-line template")
        << u"Translate the following text from A to B.\nIf the source is auto-detected, identify the language of "
           "the text first, then translate.\nReturn ONLY the translation — no quotes, no explanations, no preamble.\n"
           "Preserve meaning, tone, line breaks, and proper names when appropriate."_qs
        << true;
    QTest::newRow("short translate-the-following") << u"Translate the following text from A to B."_qs << true;
    // The same opening followed by four more lines is no longer generic, so the extra lines are
    // read as the user's own instructions.
    QTest::newRow("long translate-the-following")
        << u"Translate the following text from A to B.\none\ntwo\nthree\nfour"_qs << false;
    QTest::newRow("own words") << u"Be casual and friendly."_qs << false;
}

void OfflineTextTest::genericPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(bool, generic);
    QCOMPARE(isGenericTranslationPrompt(prompt), generic);
    // Whenever the prompt is not generic, a style instruction is returned, and it is absent
    // whenever the prompt is generic.
    QCOMPARE(customStyleInstruction(prompt).has_value(), !generic);
}

// The rows rank the templates: glossary references first, then markup, then delimiters, then the
// style taken from the system prompt. Input that is JSON does not win over style here.
void OfflineTextTest::hyMTTemplatePrecedence_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("withHints");
    QTest::addColumn<QString>("systemPrompt");
    QTest::addColumn<QString>("expected");

    const QString style = u"Keep it formal."_qs;
    const QString html = u"<b>cat</b>"_qs;
    QTest::newRow("references beat markup and style")
        << html << true << style
        << u"Reference the following translations:\ncat translates to Katze\nTranslate the following text into "
           "German. Note that you must ONLY output the translated result without any additional explanation:\n<b>cat</b>"_qs;
    QTest::newRow("markup beats delimiters and style")
        << u"<td>a|b|c</td>"_qs << false << style
        << u"### Task\nTranslate the user-facing text within the following XML/HTML data into German.\n### Strict "
           "Rules\n1. Structure Preservation: You MUST preserve the original XML/HTML data structure, nesting, "
           "hierarchy, and indentation exactly as they are.\n2. Selective Translation: Translate ONLY the visible, "
           "user-facing text content/values.\n3. Strict Non-Translation: NEVER translate or alter code tags, keys, "
           "properties, object names, or variable placeholders. Leave them exactly in their original English/code "
           "form.\n### Source Data\n<td>a|b|c</td>"_qs;
    QTest::newRow("delimiters beat style")
        << u"a | b | c"_qs << false << style
        << u"Please accurately translate the following text into German.\nYou must retain the exact same number of "
           "delimiters in the translation. Strictly do not omit, escape, or translate these symbols, and pay close "
           "attention to their placement.\na | b | c"_qs;
    // A generic system prompt gives the plain "should only output" message with no style.
    QTest::newRow("built-in template gives the plain message")
        << u"Hello"_qs << false << u"Translate the following text from A to B."_qs
        << u"Translate the following text into German. Note that you should only output the translated result "
           "without any additional explanation:\nHello"_qs;
    QTest::newRow("JSON input falls through to style")
        << u"{\"a\": \"b\"}"_qs << false << style
        << u"Please translate the following text into German. Note that the translation style must strictly "
           "conform to [Keep it formal.]:\n{\"a\": \"b\"}"_qs;
    // The style is trimmed line by line and blank lines are dropped. The remaining three become
    // rules 1 to 3, and the translate task is rule 4.
    QTest::newRow("three-line style becomes rules")
        << u"Hello"_qs << false << u"  Be brief.\n\nUse du.\n Keep names. "_qs
        << u"[Source Text]\nHello\n[Translation Tasks]\n1. Be brief.\n2. Use du.\n3. Keep names.\n"
           "4. Translate the [Source Text] into German."_qs;
    // One line of 161 characters is also turned into a numbered rule, while the 15-character "Keep
    // it formal." uses the bracketed style sentence.
    QTest::newRow("long one-line style becomes one rule")
        << u"Hello"_qs << false << repeated(u's', 161)
        << u"[Source Text]\nHello\n[Translation Tasks]\n1. "_qs + repeated(u's', 161)
               + u"\n2. Translate the [Source Text] into German."_qs;
}

void OfflineTextTest::hyMTTemplatePrecedence()
{
    QFETCH(QString, input);
    QFETCH(bool, withHints);
    QFETCH(QString, systemPrompt);
    QFETCH(QString, expected);
    // Only the references row supplies a hint, and its "cat" occurs in the input "<b>cat</b>".
    const GlossaryHintMap hints = withHints ? GlossaryHintMap{{u"cat"_qs, {u"Katze"_qs}}} : GlossaryHintMap{};
    QCOMPARE(hyMTPrompt(input, u"German"_qs, hints, {input}, systemPrompt), expected);
}

void OfflineTextTest::chatMessagesByEngine()
{
    const QStringList lines{u"one"_qs, u"two"_qs};
    const QString prompt = u"Be casual."_qs;

    // The hyMT variant sends a single user message with the style in square brackets.
    const auto hy = localChatMessages(OfflineEngineVariant::hyMT2_7b, lines, u"English (US)"_qs, u"German"_qs, prompt, {});
    QCOMPARE(hy.size(), 1);
    QCOMPARE(hy.first().role, u"user"_qs);
    QVERIFY(hy.first().content.contains(u"[Be casual.]"_qs));

    // The EuroLLM variant has a fixed system message. The user message does not contain "Be
    // casual.", and the lines follow an empty line, joined by newlines.
    const auto euro = localChatMessages(OfflineEngineVariant::euroLLM_9b, lines, u"English (US)"_qs, u"German"_qs, prompt, {});
    QCOMPARE(euro, (QList<LocalChatMessage>{
                       {u"system"_qs, u"You are a professional translator. Return only the translation."_qs},
                       {u"user"_qs, u"Translate the following text into German. Output only the translation, with no "
                                    "notes or quotes.\n\none\ntwo"_qs}}));

    // The lmt variant shortens "English (US)" to "English", states the line count and appends the
    // dictionary block for "two", the only hint term present.
    const auto lmt = localChatMessages(OfflineEngineVariant::lmt60_4b, lines, u"English (US)"_qs, u"German"_qs, prompt,
                                       {{u"two"_qs, {u"zwei"_qs}}});
    QCOMPARE(lmt.last().content,
             u"Translate the following text from English into German:\nEnglish:\none\ntwo\nGerman:\nThe input has 2 "
             "lines. Return exactly 2 lines, one translation per line, in the same order.\n\nDictionary for terms in "
             "this input. Pick one of the listed options for each,\ndo not invent another word:\ntwo = zwei\n"_qs);

    // With "Any Language" as the source, no source language is named, and one line asks for a
    // single block instead of a line count.
    const auto lmtAuto =
        localChatMessages(OfflineEngineVariant::lmt60_4b, {u"one"_qs}, u"Any Language"_qs, u"German"_qs, prompt, {});
    QCOMPARE(lmtAuto.last().content, u"Translate the following text into German:\none\nGerman:\nReturn the translation "
                                     "as a single block of text.\n"_qs);
}

void OfflineTextTest::maxTokens_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("promptTokens");
    QTest::addColumn<int>("expected");
    // The rows show a floor of 768 tokens for short input. A slot of 3072 tokens caps the answer
    // at 3072 minus the prompt tokens, so 2000 characters with 800 prompt tokens give 2272.
    QTest::newRow("short input has the floor") << 100 << 100 << 768;
    QTest::newRow("1000 characters") << 1000 << 500 << 2512;
    QTest::newRow("2000 characters are capped by the slot") << 2000 << 800 << 3072 - 800;
    // A prompt of 3100 tokens is already past the 3072-token slot, and still 64 tokens are asked
    // for rather than zero or a negative number.
    QTest::newRow("a prompt filling the slot keeps a minimum") << 2000 << 3100 << 64;
}

void OfflineTextTest::maxTokens()
{
    QFETCH(int, characters);
    QFETCH(int, promptTokens);
    QFETCH(int, expected);
    QCOMPARE(localChatMaxTokens(repeated(u'a', characters), promptTokens), expected);
    // With a slot as large as the whole context only the 4096 ceiling applies.
    QCOMPARE(localChatMaxTokens(repeated(u'a', 2000), 800, kLocalServerContextTokens), 4096);
}

void OfflineTextTest::requestBody()
{
    // These are the sampling values of the second attempt, with max_tokens given as 900.
    const QByteArray body = localChatRequestBody(u"eurollm-9b"_qs, {{u"user"_qs, u"hi"_qs}},
                                                 LocalChatSampling::secondAttempt(), 900);
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    // Eight keys in all: besides the seven checked here, the body may hold exactly one more, so no
    // extra field is sent.
    QCOMPARE(object.keys().size(), 8);
    QCOMPARE(object.value(u"model"_qs).toString(), u"eurollm-9b"_qs);
    QCOMPARE(object.value(u"temperature"_qs).toDouble(), 0.3);
    QCOMPARE(object.value(u"top_p"_qs).toDouble(), 0.8);
    QCOMPARE(object.value(u"presence_penalty"_qs).toDouble(), 0.6);
    QCOMPARE(object.value(u"frequency_penalty"_qs).toDouble(), 0.4);
    QCOMPARE(object.value(u"max_tokens"_qs).toInt(), 900);
    QCOMPARE(object.value(u"stream"_qs), QJsonValue(false));
    // The body is compact JSON on one line.
    QVERIFY(!body.contains('\n'));
}

void OfflineTextTest::replyExtraction_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected"); // null: no text
    // Content text is returned as is, surrounding spaces included. The reasoning fields are
    // ignored.
    QTest::newRow("content string") << QByteArray(R"({"content":" Hola ","reasoning_content":"x"})") << u" Hola "_qs;
    // From a list of parts, the string "text" or "content" of each part is joined in order.
    // Non-string values such as "text":5 are skipped, so that part gives only "!".
    QTest::newRow("content parts")
        << QByteArray(R"({"content":[{"text":"Ho"},{"content":"la"},{"other":1},{"text":5,"content":"!"}]})")
        << u"Hola!"_qs;
    // Empty content, content of only whitespace, content that is not a string and missing content
    // all give no text, whatever reasoning fields are present.
    QTest::newRow("empty content with reasoning is no answer")
        << QByteArray(R"({"content":"","reasoning_content":"thinking...","reasoning":"r","thinking":"t"})") << QString();
    QTest::newRow("whitespace content") << QByteArray(R"({"content":" \n "})") << QString();
    QTest::newRow("content of another type") << QByteArray(R"({"content":42})") << QString();
    QTest::newRow("no content") << QByteArray(R"({"role":"assistant"})") << QString();
}

void OfflineTextTest::replyExtraction()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    const std::optional<QString> text = extractReplyContent(messageWith(message.constData()));
    // The rows use a null QString to mean "no text", so the optional must be present only for the
    // others.
    QCOMPARE(text.has_value(), !expected.isNull());
    if (text)
        QCOMPARE(*text, expected);
}

void OfflineTextTest::thinkingBlocks_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");
    // Blocks are removed in any letter case, and the result is trimmed. Text before a lone closing
    // tag is dropped, and everything after an unclosed opening tag is cut.
    QTest::newRow("closed block") << u"<think>hmm\nmore</think>\nHola"_qs << u"Hola"_qs;
    // After both blocks are removed, "Uno " and "dos" join to "Uno dos".
    QTest::newRow("two blocks, any case") << u"<THINK>a</Think>Uno <think>b</think>dos"_qs << u"Uno dos"_qs;
    QTest::newRow("only a closing tag") << u"reasoning here</think> Result"_qs << u"Result"_qs;
    QTest::newRow("never closed") << u"Answer <think>still thinking"_qs << u"Answer"_qs;
    QTest::newRow("redacted thinking") << u"[redacted_thinking]xyz[/redacted_thinking]Done"_qs << u"Done"_qs;
    QTest::newRow("plain") << u"  text  "_qs << u"text"_qs;
}

void OfflineTextTest::thinkingBlocks()
{
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    QCOMPARE(stripThinkingBlocks(reply), expected);
}

void OfflineTextTest::alignment_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected"); // empty: rejected

    // The rows show how reply lines are mapped onto the non-blank source lines. Blank source lines
    // come back unchanged, and an empty expected list means the reply is rejected.
    const QStringList three{u"a"_qs, u"b"_qs, u"c"_qs};
    QTest::newRow("one line per slot") << u"A\nB\nC"_qs << three << QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
    QTest::newRow("blank middle line kept in place")
        << u"A\nC"_qs << QStringList{u"a"_qs, u"  "_qs, u"c"_qs} << QStringList{u"A"_qs, u"  "_qs, u"C"_qs};
    QTest::newRow("code fences ignored") << u"```text\nA\nB\nC\n```"_qs << three
                                         << QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
    // When the reply has more lines than there are slots, the extra lines are joined with newlines
    // into the last slot.
    QTest::newRow("extra lines go to the last slot")
        << u"A\nB\nC1\nC2\nC3"_qs << three << QStringList{u"A"_qs, u"B"_qs, u"C1\nC2\nC3"_qs};
    // With six reply lines for three slots, the paragraphs separated by empty lines are used
    // instead, one per slot.
    QTest::newRow("paragraphs when lines do not match")
        << u"A1\nA2\n\nB\n\nC"_qs << three << QStringList{u"A1\nA2"_qs, u"B"_qs, u"C"_qs};
    QTest::newRow("too few lines rejected") << u"A\nB"_qs << three << QStringList{};
    QTest::newRow("thinking only rejected") << u"<think>x</think>"_qs << three << QStringList{};
    // A single slot takes the whole reply, with the empty line removed.
    QTest::newRow("single slot joins everything")
        << u"Line one\n\nLine two"_qs << QStringList{u"x"_qs} << QStringList{u"Line one\nLine two"_qs};
    // With one 300-character source line, 90 characters are too short and 100 characters, one
    // third, are accepted.
    QTest::newRow("single long slot with a short answer rejected")
        << repeated(u'z', 90) << QStringList{repeated(u'x', 300)} << QStringList{};
    QTest::newRow("single long slot with a third accepted")
        << repeated(u'z', 100) << QStringList{repeated(u'x', 300)} << QStringList{repeated(u'z', 100)};
    // A word repeated four times is rejected unless the source repeats it as often. The row after
    // this one, and the row with several lines, show that case.
    QTest::newRow("repeated word rejected") << u"go go go go"_qs << QStringList{u"x"_qs} << QStringList{};
    QTest::newRow("word the source repeats as often accepted")
        << u"bla bla bla bla"_qs << QStringList{u"bla bla bla bla"_qs} << QStringList{u"bla bla bla bla"_qs};
    QTest::newRow("repeated word among lines accepted")
        << u"Er lachte:\nHa ha ha ha ha!"_qs << QStringList{u"He laughed:"_qs, u"Ha ha ha ha ha!"_qs}
        << QStringList{u"Er lachte:"_qs, u"Ha ha ha ha ha!"_qs};
    // A carriage return at the end of each reply line is removed, and the trailing empty line does
    // not count as a slot.
    QTest::newRow("CR of reply lines is not kept") << u"A\r\nB\r\n"_qs << QStringList{u"a"_qs, u"b"_qs}
                                                   << QStringList{u"A"_qs, u"B"_qs};
}

void OfflineTextTest::alignment()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // targetIndices gives the slots to fill. The blank-line row shows that a blank source line is
    // returned as it is instead of being filled.
    const std::optional<QStringList> aligned = alignOutputLines(reply, lines, targetIndices(lines));
    QCOMPARE(aligned.has_value(), !expected.isEmpty());
    if (aligned)
        QCOMPARE(*aligned, expected);
}

void OfflineTextTest::degeneracy_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<bool>("degenerate");
    const QStringList plain{u"Hello, how are you?"_qs};
    // An empty list of lines already counts as degenerate.
    QTest::newRow("none") << QStringList{} << plain << true;
    // Three equal lines in a row count as degenerate, compared without regard to case. Two equal
    // lines do not.
    QTest::newRow("three equal lines in a row, any case")
        << QStringList{u"x"_qs, u"Ja"_qs, u"ja"_qs, u"JA"_qs} << plain << true;
    QTest::newRow("two equal lines") << QStringList{u"ja"_qs, u"ja"_qs, u"nein"_qs} << plain << false;
    // One line four times among six, again ignoring case, is degenerate. Three times in six is
    // not, and neither is four times in five.
    QTest::newRow("one line four times in six")
        << QStringList{u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs, u"a"_qs, u"A"_qs} << plain << true;
    QTest::newRow("three times in six")
        << QStringList{u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs, u"a"_qs, u"d"_qs} << plain << false;
    QTest::newRow("four times in five lines")
        << QStringList{u"a"_qs, u"b"_qs, u"a"_qs, u"a"_qs, u"c"_qs} << plain << false;
    // A word four times in a row, ignoring case and extra spaces, is degenerate. Three times, even
    // with a fourth later, is not.
    QTest::newRow("word four times in a row") << QStringList{u"das  Das das DAS ende"_qs} << plain << true;
    QTest::newRow("word three times in a row") << QStringList{u"da da da ende da"_qs} << plain << false;
    QTest::newRow("ordinary") << QStringList{u"Guten Tag"_qs, u"Wie geht es?"_qs} << plain << false;
    // What the source repeats may come back repeated as often, in other words.
    QTest::newRow("laughter as long as the source's")
        << QStringList{u"Ха ха ха ха"_qs} << QStringList{u"Ha ha ha ha"_qs} << false;
    // The source's run is checked across the whole batch. A run in the source at least as long as
    // the reply's, in any word and on any source line, excuses it.
    QTest::newRow("source repeats longer")
        << QStringList{u"bla bla bla bla"_qs} << QStringList{u"bla bla bla bla bla bla"_qs} << false;
    QTest::newRow("source repeat on another line of the batch")
        << QStringList{u"Titel"_qs, u"ja ja ja ja"_qs} << QStringList{u"yes yes yes yes"_qs, u"Title"_qs} << false;
    // A reply run of five against a source run of four is degenerate, and so is a run of four
    // against three.
    QTest::newRow("reply repeats longer than the source")
        << QStringList{u"bla bla bla bla bla"_qs} << QStringList{u"bla bla bla bla"_qs} << true;
    QTest::newRow("source repeats three times only")
        << QStringList{u"ha ha ha ha"_qs} << QStringList{u"ha ha ha"_qs} << true;
    // Three equal lines stay degenerate even when the source excuses the repeated words inside
    // them.
    QTest::newRow("equal lines stay degenerate")
        << QStringList{u"ha ha ha ha"_qs, u"ha ha ha ha"_qs, u"ha ha ha ha"_qs} << QStringList{u"ha ha ha ha"_qs}
        << true;
}

void OfflineTextTest::degeneracy()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, source);
    QFETCH(bool, degenerate);
    QCOMPARE(looksDegenerate(lines, source), degenerate);
}

void OfflineTextTest::plausibility_data()
{
    QTest::addColumn<int>("sourceLength");
    QTest::addColumn<int>("translationLength");
    QTest::addColumn<bool>("plausible");
    // The rows fit the rule that a 200- or 300-character source needs at least a third of its
    // length: 66 × 3 = 198 is below 200, while 67 × 3 = 201 is not. A 150-character source passes
    // with 1 character but fails with none.
    QTest::newRow("300 vs 90") << 300 << 90 << false;
    QTest::newRow("300 vs 100") << 300 << 100 << true;
    QTest::newRow("150 vs 1") << 150 << 1 << true;
    QTest::newRow("150 vs 0") << 150 << 0 << false;
    QTest::newRow("200 vs 66") << 200 << 66 << false;
    QTest::newRow("200 vs 67") << 200 << 67 << true;
}

void OfflineTextTest::plausibility()
{
    QFETCH(int, sourceLength);
    QFETCH(int, translationLength);
    QFETCH(bool, plausible);
    // The source is padded with spaces and a newline, yet the rows still behave as for the bare
    // length.
    QCOMPARE(isPlausibleTranslation(u"  "_qs + repeated(u's', sourceLength) + u"\n"_qs,
                                    repeated(u't', translationLength)),
             plausible);
}

void OfflineTextTest::plausibilityAcrossScripts_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("plausible");
    // 226 characters; the Chinese translation has 73 (3 × 73 < 226).
    const QString english =
        u"The offline engines translate on your own computer, so the text you select never leaves it. The first "
        u"start takes a while because the model has to be loaded into memory; after that, translations come back "
        u"within a few seconds."_qs;
    const QString chinese =
        u"离线引擎在您自己的电脑上进行翻译，因此您选中的文本永远不会离开电脑。首次启动需要一些时间，因为模型必须先加载到内存中；之后，翻译会在几秒钟内返回。"_qs;
    // The Chinese reply passes even though three times its length is below the English one, so the
    // check does not compare character counts alone.
    QTest::newRow("English paragraph into Chinese") << english << chinese << true;
    QTest::newRow("Chinese cut after its first clause") << english << u"离线引擎在您自己的电脑上进行翻译，"_qs << false;
    // A Latin reply of the same 73 characters fails, and so does the Chinese reply cut after its
    // first clause.
    QTest::newRow("Latin reply of the same length still short") << english << repeated(u't', 73) << false;
    QTest::newRow("English paragraph into Japanese")
        << english
        << u"オフラインエンジンはお使いのコンピューター上で翻訳するため、選択したテキストが外部に送信されることはありません。初回の起動では、モデルをメモリに読み込む必要があるため時間がかかります。その後は数秒以内に翻訳が返ってきます。"_qs
        << true;
}

void OfflineTextTest::plausibilityAcrossScripts()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(bool, plausible);
    QCOMPARE(isPlausibleTranslation(source, translation), plausible);
    // The same through the alignment of a one-line batch.
    const QStringList lines{source};
    // A one-line batch must give the same verdict through alignOutputLines, so its alignment
    // applies the same check.
    QCOMPARE(alignOutputLines(translation, lines, targetIndices(lines)).has_value(), plausible);
}

// Builds the main function on a QCoreApplication, without a GUI. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(OfflineTextTest)
#include "tst_offline_text.moc"
