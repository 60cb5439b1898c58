/*
 * Tests how translateWithGlossary splits a text into lines, replaces lines that the glossary knows
 * well, and hands the remaining runs of lines to an engine along with glossary hints. A
 * German-to-English table is written once into a temporary folder, and a GlossaryStore reads it.
 * RecordingEngine captures each engine call so that the test can compare the calls, the joined
 * result and the glossary mark in the trace report against the expected values. Further tests
 * check which request fields reach the engine, that a failing run aborts the translation, and
 * which lines isBlankLine treats as blank.
 */
#include "GlossaryFixtures.h"

#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslateWithGlossary.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

namespace {

using Hints = QHash<QString, QStringList>;

// One engine call as the stand-in saw it.
struct EngineCall {
    QString text;
    Hints hints;
    // Defaulted equality lets QCOMPARE compare whole lists of calls, hints included.
    bool operator==(const EngineCall &) const = default;
};

// Records every call and answers "[<text>]"; fails the call numbered `failAt` (1-based).
struct RecordingEngine {
    QList<EngineCall> calls;
    int failAt = 0;
    TranslationRequest lastRequest;

    OfflineEngineCall call()
    {
        // The lambda captures this, so the engine must outlive the task; every test here finishes
        // the task with runTask while the engine is still a local.
        return [this](TranslationRequest request) -> QCoro::Task<QString> {
            // The call is recorded before the failure check, so the failing call is counted too:
            // with failAt = 2 the list ends with two calls. With failAt = 0 nothing fails, because
            // the list holds at least one call when it is checked.
            calls.append({request.text, request.glossaryHints});
            lastRequest = request;
            if (calls.size() == failAt)
                throw TranslationError::offlineEngineMissing();
            co_return QLatin1Char('[') + request.text + QLatin1Char(']');
        };
    }
};

// German to English: strong entries for "Haus" and "Baum", hints only for "Hund" and "Katze".
const QByteArray kTable = "Haus\thouse|home\t25.0\nBaum\ttree\t30.0\nHund\tdog|hound\t5.0\nKatze\tcat\t3.0\n";

// Fills every request field with a fixed value so that keepsTheRequestsOtherFields can check that
// each one reaches the engine.
TranslationRequest request(const QString &text, const QString &source = "German")
{
    TranslationRequest r;
    r.text = text;
    r.provider = AIProvider::smartOffline;
    r.model = "model";
    r.systemPrompt = "prompt";
    r.sourceLanguage = source;
    r.targetLanguage = "English (US)";
    return r;
}

} // namespace

// QTest columns and QFETCH need the list type registered as a metatype.
Q_DECLARE_METATYPE(QList<EngineCall>)

class TranslateWithGlossaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void translatesRunsAndReplacements_data();
    void translatesRunsAndReplacements();
    void keepsTheRequestsOtherFields();
    void failingRunFailsTheWholeTranslation();
    void blankLines_data();
    void blankLines();

private:
    QTemporaryDir m_dir;
    // Built once in initTestCase, after the table file exists, and shared by every test function.
    std::unique_ptr<GlossaryStore> m_store;
};

void TranslateWithGlossaryTest::initTestCase()
{
    QVERIFY(writeFile(glossaryTableFile(m_dir.path(), "de-en"), kTable));
    m_store = std::make_unique<GlossaryStore>(m_dir.path());
}

void TranslateWithGlossaryTest::translatesRunsAndReplacements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<EngineCall>>("calls");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("mark");

    // The numbering prefix "  3. " is kept and "Haus" (score 25.0) becomes "house". No text is
    // left to translate, so the engine is never called.
    QTest::newRow("single replaced line: no engine") << "  3. Haus" << "German" << QList<EngineCall>{} << "  3. house"
                                                     << "1 hits";
    QTest::newRow("replaced and blank lines only") << "Haus\n  \nBaum" << "German" << QList<EngineCall>{}
                                                   << "house\n  \ntree" << "2 hits";
    // When no line matches, the whole text goes out in one call with its blank line inside.
    QTest::newRow("no line known: whole text, blank lines included")
        << "Guten Tag\n\nWie geht es?" << "German" << QList<EngineCall>{{"Guten Tag\n\nWie geht es?", {}}}
        << "[Guten Tag\n\nWie geht es?]" << "no matches";
    // There is no French table, so the text reaches the engine unchanged and unhinted.
    QTest::newRow("no table for the pair") << "Haus" << "French" << QList<EngineCall>{{"Haus", {}}} << "[Haus]"
                                           << "no matches";
    // The blank line splits the text into two runs. "Hund" scores 5.0, so it gets hints ("dog",
    // "hound") instead of a replacement.
    QTest::newRow("A / blank / B with hints for B")
        << "Guten Tag\n\nHund" << "German" << QList<EngineCall>{{"Guten Tag", {}}, {"Hund", {{"Hund", {"dog", "hound"}}}}}
        << "[Guten Tag]\n\n[Hund]" << "1 hits";
    // The replaced "Haus" line breaks the text into two separate engine calls. "Katze" (3.0) only
    // gets the hint "cat".
    QTest::newRow("replacement splits runs")
        << "Guten Tag\nHaus\nKatze" << "German"
        << QList<EngineCall>{{"Guten Tag", {}}, {"Katze", {{"Katze", {"cat"}}}}} << "[Guten Tag]\nhouse\n[Katze]"
        << "2 hits";
    // Both lines count as hits, but the run's hints hold "Hund" only once.
    QTest::newRow("same term twice in a run: one entry")
        << "Hund\nHund" << "German" << QList<EngineCall>{{"Hund\nHund", {{"Hund", {"dog", "hound"}}}}}
        << "[Hund\nHund]" << "2 hits";
    // The empty line of CRLF text ("\r") is blank: it passes through and splits the runs.
    QTest::newRow("windows line ends keep their empty line")
        << "Hund\r\n\r\nKatze" << "German"
        << QList<EngineCall>{{"Hund\r", {{"Hund\r", {"dog", "hound"}}}}, {"Katze", {{"Katze", {"cat"}}}}}
        << "[Hund\r]\n\r\n[Katze]" << "2 hits";
    // With "Any Language" as the source, the German table is still used: "Baum" is replaced and
    // "Hund" is hinted.
    QTest::newRow("automatic source") << "Baum\nHund" << "Any Language"
                                      << QList<EngineCall>{{"Hund", {{"Hund", {"dog", "hound"}}}}} << "tree\n[Hund]"
                                      << "2 hits";
}

void TranslateWithGlossaryTest::translatesRunsAndReplacements()
{
    QFETCH(QString, text);
    QFETCH(QString, source);
    QFETCH(QList<EngineCall>, calls);
    QFETCH(QString, result);
    QFETCH(QString, mark);
    RecordingEngine engine;
    TranslationTrace trace;
    trace.start({});
    const QString translated = runTask(translateWithGlossary(request(text, source), engine.call(), *m_store, trace));
    QCOMPARE(engine.calls, calls);
    QCOMPARE(translated, result);
    // QVERIFY2 prints the full report when the expected mark is missing.
    QVERIFY2(trace.report().contains(QString::fromUtf8("glossary · ") + mark), qPrintable(trace.report()));
}

void TranslateWithGlossaryTest::keepsTheRequestsOtherFields()
{
    RecordingEngine engine;
    TranslationTrace trace;
    // "Haus" is replaced, so the only engine call carries "Guten Tag".
    runTask(translateWithGlossary(request("Haus\nGuten Tag"), engine.call(), *m_store, trace));
    QCOMPARE(engine.calls.size(), 1);
    QCOMPARE(engine.lastRequest.provider, AIProvider::smartOffline);
    QCOMPARE(engine.lastRequest.model, QStringLiteral("model"));
    QCOMPARE(engine.lastRequest.systemPrompt, QStringLiteral("prompt"));
    QCOMPARE(engine.lastRequest.sourceLanguage, QStringLiteral("German"));
    QCOMPARE(engine.lastRequest.targetLanguage, QStringLiteral("English (US)"));
}

void TranslateWithGlossaryTest::failingRunFailsTheWholeTranslation()
{
    RecordingEngine engine;
    engine.failAt = 2;
    TranslationTrace trace;
    bool failed = false;
    try {
        // Call 1 is "Guten Tag" and "Haus" needs no call, so the throwing call 2 is "Hund".
        runTask(translateWithGlossary(request("Guten Tag\nHaus\nHund"), engine.call(), *m_store, trace));
    } catch (const TranslationError &error) {
        failed = error.kind() == TranslationError::Kind::offlineEngineMissing;
    }
    QVERIFY(failed);
    // Translation stops at the failing call, and the error reaches the caller unchanged.
    QCOMPARE(engine.calls.size(), 2);
}

void TranslateWithGlossaryTest::blankLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces and tabs") << " \t " << true;
    QTest::newRow("no-break and ideographic spaces") << QStringLiteral("\u00A0\u3000") << true;
    // The empty line of CRLF text passes through like any blank line.
    QTest::newRow("carriage return") << "\r" << true;
    QTest::newRow("text") << " a " << false;
}

void TranslateWithGlossaryTest::blankLines()
{
    QFETCH(QString, line);
    QFETCH(bool, blank);
    QCOMPARE(isBlankLine(line), blank);
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TranslateWithGlossaryTest)
#include "tst_translate_with_glossary.moc"
