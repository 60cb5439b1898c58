// The selection road: capture, translation, paste-back and the user's clipboard.

#include "ShellFixture.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"
#include "Shell/ShellLog.h"
#include "Shell/TranslateSelection.h"
#include "support/AwaitTask.h"
#include "platform/memory/MemoryProgramPing.h"
#include "platform/memory/MemoryTerminalSelection.h"
#include "platform/memory/MemoryUserInput.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <QTimer>
#include <QTest>

Q_DECLARE_METATYPE(velarix::ClipboardSnapshot)
Q_DECLARE_METATYPE(velarix::FocusedElement)
Q_DECLARE_METATYPE(std::optional<quint64>)
Q_DECLARE_METATYPE(velarix::TerminalKind)

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

const QString kText = QStringLiteral("text/plain");

ClipboardSnapshot richClipboard()
{
    ClipboardSnapshot snapshot;
    snapshot.formats = {{kText, QByteArrayLiteral("user text")},
                        {QStringLiteral("text/html"), QByteArrayLiteral("<b>user text</b>")},
                        {QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11)}};
    return snapshot;
}

ClipboardSnapshot textClipboard(const QString &text)
{
    ClipboardSnapshot snapshot;
    snapshot.formats = {{kText, text.toUtf8()}};
    return snapshot;
}

LanguagePair germanPair()
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    return pair;
}

// The labels of the report's timeline, in order.
QStringList timelineLabels(const QString &report)
{
    QStringList labels;
    static const QRegularExpression line(QStringLiteral("^\\s+\\d+\\s+(.+?)(?: · .*)?$"));
    bool inTimeline = false;
    for (const QString &text : report.split(QLatin1Char('\n'))) {
        if (text.startsWith(QLatin1String("timeline")))
            inTimeline = true;
        else if (text.isEmpty())
            inTimeline = false;
        else if (inTimeline) {
            const auto match = line.match(text);
            if (match.hasMatch())
                labels << match.captured(1);
        }
    }
    return labels;
}

enum class Translation { ok, fails };
enum class Target { takesPaste, ignoresPaste };

// The application in front and the translation service, played by the test.
struct Scenario : ShellFixture {
    TranslationTrace trace;
    MemoryTerminalSelection terminals;
    MemoryProgramPing ping;
    MemoryUserInput input;
    QString selection = QStringLiteral("  Hello world\n");
    Translation translation = Translation::ok;
    Target target = Target::takesPaste;
    // When the application in front answers the copy keystroke; none: never.
    std::optional<std::chrono::milliseconds> copyAnswer = 0ms;
    // When it answers a later one (the check of a paste); none: never.
    std::optional<std::chrono::milliseconds> recopyAnswer = 0ms;
    // What is selected once the target has read the paste: nothing (null) when it inserted the
    // paste over its selection; the same text when it took nothing in.
    QString selectedAfterPaste;
    // The translation gives the text back unchanged.
    bool sameTranslation = false;
    int copies = 0;
    std::chrono::milliseconds translationTime = 500ms;
    std::function<void()> duringTranslation;
    QStringList pasted;
    qint64 pasteKeyAt = -1;
    qint64 takenAt = -1;
    SelectionTimings timings;

    Scenario()
    {
        timings.pasteTakeTimeout = 60ms;  // real time: the fake clipboard's offer timer
        keys.setReaction([this](const MemoryKeySynth::Posted &posted) {
            if (posted.command == KeySynth::Command::Copy) {
                const auto answer = copies++ == 0 ? copyAnswer : recopyAnswer;
                if (selection.isNull() || !answer)
                    return;
                const ClipboardSnapshot copied = textClipboard(selection);
                if (*answer == 0ms)
                    clipboard.writeAsOther(copied);
                else
                    timers.schedule(*answer, [this, copied] { clipboard.writeAsOther(copied); });
            } else {
                pasteKeyAt = timers.nowMs();
                if (target == Target::takesPaste) {
                    if (const auto data = clipboard.readAsOther(kText)) {
                        pasted << QString::fromUtf8(*data);
                        takenAt = timers.nowMs();
                        selection = selectedAfterPaste;
                    }
                }
            }
        });
        focus.setFocusedElement({true, true, true, true, QStringLiteral("text")});
    }

    SelectionServices services()
    {
        return {clipboard, keys, focus, *permission, timers, *settings, trace,
                [this](QString text, LanguagePair) -> QCoro::Task<QString> {
                    co_await timers.sleep(translationTime);
                    if (duringTranslation)
                        duringTranslation();
                    if (translation == Translation::fails)
                        throw TranslationError::http(500, QStringLiteral("server broke"));
                    co_return sameTranslation ? text : QStringLiteral("[DE] ") + text;
                },
                timings, &terminals, &ping, &input};
    }

    TaskOutcome<TranslateSelectionResult> run(TranslateOutputMode mode, bool autoReplace = true)
    {
        const auto outcome = startTask(translateSelection(germanPair(), mode, autoReplace, services()));
        if (!timers.runUntil([&] { return outcome->finished; }))
            qWarning("the selection translation did not finish");
        if (outcome->error)
            qInfo() << "the selection translation failed:" << errorDescription(outcome->error);
        return *outcome;
    }

    bool pastePosted() const
    {
        return std::any_of(keys.posted().cbegin(), keys.posted().cend(),
                           [](const auto &p) { return p.command == KeySynth::Command::Paste; });
    }
};

} // namespace

class SelectionTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clipboardComesBackOnEveryOutcome_data();
    void clipboardComesBackOnEveryOutcome();
    void deniedPermissionNeverTouchesClipboard_data();
    void deniedPermissionNeverTouchesClipboard();
    void keyboardWithoutCopyKeysSaysSo_data();
    void keyboardWithoutCopyKeysSaysSo();
    void pasteWithoutKeysSaysWhy_data();
    void pasteWithoutKeysSaysWhy();
    void decisionTable_data();
    void decisionTable();
    void outcomeFollowsDecisionAndFocus_data();
    void outcomeFollowsDecisionAndFocus();
    void focusProbeOrder_data();
    void focusProbeOrder();
    void focusOnItsWayIsAskedAgain_data();
    void focusOnItsWayIsAskedAgain();
    void pasteCheckTellsWhetherTheSelectionWasReplaced_data();
    void pasteCheckTellsWhetherTheSelectionWasReplaced();
    void pasteCheckWaitsForTheProgramsCopy_data();
    void pasteCheckWaitsForTheProgramsCopy();
    void pasteCheckLeavesNothingRunning();
    void pasteCheckKeepsTheUsersOwnCopy_data();
    void ownClearIsNeverACopy_data();
    void captureKeepsTheUsersOwnCopy_data();
    void captureKeepsTheUsersOwnCopy();
    void ownClearIsNeverACopy();
    void pasteCheckKeepsTheUsersOwnCopy();
    void lateCheckCopyWatchEndsWithItsTimeAndTheNextRun_data();
    void lateCheckCopyWatchEndsWithItsTimeAndTheNextRun();
    void pasteOnlyIntoTheWindowOfTheCopy_data();
    void pasteOnlyIntoTheWindowOfTheCopy();
    void userCopyDuringTranslationIsKept_data();
    void userCopyDuringTranslationIsKept();
    void restoreWaitsForThePaste_data();
    void restoreWaitsForThePaste();
    void copyDuringPasteIsNotOverwritten();
    void pasteWaitFollowsTheProgramsAnswers_data();
    void pasteWaitFollowsTheProgramsAnswers();
    void pasteThatDidNotHappenShowsTheTranslation_data();
    void pasteThatDidNotHappenShowsTheTranslation();
    void traceOfPasteBack();
    void lateCopyIsStillRead_data();
    void lateCopyIsStillRead();
    void traceTellsTheClipboardOwnersTime();
    void traceGoesToTheLogWhenAskedFor();
    void emojiCountsAsOneCharacter();
    void terminalsShowTheTranslationInTheWindow_data();
    void terminalsShowTheTranslationInTheWindow();
};

void SelectionTest::clipboardComesBackOnEveryOutcome_data()
{
    QTest::addColumn<ClipboardSnapshot>("before");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("translationFails");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expectedError");  // -1: none
    QTest::addColumn<bool>("expectPaste");

    const int none = -1;
    const int empty = int(TranslationError::Kind::emptyText);
    const int http = int(TranslationError::Kind::http);
    const int automatic = int(TranslateOutputMode::automatic);
    const int window = int(TranslateOutputMode::windowOnly);
    const struct {
        const char *name;
        ClipboardSnapshot before;
    } clipboards[] = {{"rich", richClipboard()}, {"empty", ClipboardSnapshot{}}};
    for (const auto &c : clipboards) {
        const QByteArray n(c.name);
        QTest::newRow(n + " / nothing selected") << c.before << QString() << false << automatic << empty << false;
        QTest::newRow(n + " / blank selection") << c.before << QStringLiteral(" \n\t ") << false << automatic << empty
                                                << false;
        QTest::newRow(n + " / translation fails") << c.before << QStringLiteral("Hi") << true << automatic << http
                                                  << false;
        QTest::newRow(n + " / pasted") << c.before << QStringLiteral("Hi") << false << automatic << none << true;
        QTest::newRow(n + " / window only") << c.before << QStringLiteral("Hi") << false << window << none << false;
    }
}

void SelectionTest::clipboardComesBackOnEveryOutcome()
{
    QFETCH(ClipboardSnapshot, before);
    QFETCH(QString, selection);
    QFETCH(bool, translationFails);
    QFETCH(int, mode);
    QFETCH(int, expectedError);
    QFETCH(bool, expectPaste);

    Scenario s;
    s.clipboard.writeAsOther(before);
    s.selection = selection;
    s.translation = translationFails ? Translation::fails : Translation::ok;
    const auto outcome = s.run(TranslateOutputMode(mode));

    QVERIFY(outcome.finished);
    if (expectedError < 0) {
        QVERIFY(outcome.value.has_value());
        QCOMPARE(outcome.value->replaced, expectPaste);
    } else {
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error.has_value());
        QCOMPARE(int(error->kind()), expectedError);
    }
    QCOMPARE(s.pasted, expectPaste ? QStringList{QStringLiteral("[DE] Hi")} : QStringList{});
    QCOMPARE(s.clipboard.snapshot(), before);
}

void SelectionTest::deniedPermissionNeverTouchesClipboard_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<int>("prompts");
    QTest::newRow("not trusted") << false << 1;
    QTest::newRow("stale") << true << 0;
}

void SelectionTest::deniedPermissionNeverTouchesClipboard()
{
    QFETCH(bool, trusted);
    QFETCH(int, prompts);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.access.setTrusted(trusted);
    s.access.setProbeSucceeds(false);
    int changes = 0;
    connect(&s.clipboard, &MemoryClipboard::replaced, this, [&] { ++changes; });

    const auto outcome = s.run(TranslateOutputMode::automatic);
    const auto error = outcome.errorAs<TranslationError>();
    QVERIFY(error.has_value());
    QCOMPARE(error->kind(), TranslationError::Kind::accessibilityDenied);
    QCOMPARE(changes, 0);
    QVERIFY(s.keys.posted().isEmpty());
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
    // The memory backend counts a prompt only for a process that is not trusted.
    QCOMPARE(s.access.promptsShown(), prompts);
    QCOMPARE(timelineLabels(s.trace.report()), (QStringList{QStringLiteral("start"), QStringLiteral("accessibility denied")}));
}

enum class LayoutSwitch { beforeThePress, asTheClipboardIsEmptied };

void SelectionTest::keyboardWithoutCopyKeysSaysSo_data()
{
    QTest::addColumn<ClipboardSnapshot>("before");
    QTest::addColumn<int>("switched");  // LayoutSwitch: when the layout without Latin letters came
    QTest::addColumn<QStringList>("timeline");
    const QStringList atThePress{"start", "accessibility ok", "no key for Cmd+C"};
    const QStringList meanwhile{"start", "accessibility ok", "pasteboard backed up", "no key for Cmd+C",
                                "pasteboard restored"};
    const struct {
        const char *name;
        ClipboardSnapshot before;
    } clipboards[] = {{"rich", richClipboard()}, {"empty", ClipboardSnapshot{}}};
    for (const auto &c : clipboards) {
        const QByteArray n(c.name);
        QTest::newRow(n + " / no Latin layout at the press")
            << c.before << int(LayoutSwitch::beforeThePress) << atThePress;
        QTest::newRow(n + " / switched as the clipboard is emptied for the copy")
            << c.before << int(LayoutSwitch::asTheClipboardIsEmptied) << meanwhile;
    }
}

void SelectionTest::keyboardWithoutCopyKeysSaysSo()
{
    QFETCH(ClipboardSnapshot, before);
    QFETCH(int, switched);
    QFETCH(QStringList, timeline);

    Scenario s;
    s.clipboard.writeAsOther(before);
    int changes = 0;
    connect(&s.clipboard, &MemoryClipboard::replaced, this, [&] {
        // The user switches to a layout without Latin letters between the look at the
        // keyboard and the keystroke.
        if (++changes == 1 && switched == int(LayoutSwitch::asTheClipboardIsEmptied))
            s.keys.setKeysMissing(true);
    });
    if (switched == int(LayoutSwitch::beforeThePress))
        s.keys.setKeysMissing(true);
    const qint64 pressedAt = s.timers.nowMs();
    const auto outcome = s.run(TranslateOutputMode::automatic);

    // The cause, not "No text selected.", and at once: no wait for a copy that cannot come.
    const auto error = outcome.errorAs<TranslationError>();
    QVERIFY(error.has_value());
    QCOMPARE(error->kind(), TranslationError::Kind::noKeyForCopy);
    QCOMPARE(s.timers.nowMs(), pressedAt);
    QVERIFY(s.keys.posted().isEmpty());
    // Untouched where the layout was known at the press; else put back as it was.
    QCOMPARE(changes, switched == int(LayoutSwitch::beforeThePress) ? 0 : 2);
    QCOMPARE(s.clipboard.snapshot(), before);
    const QString report = s.trace.report();
    QCOMPARE(timelineLabels(report), timeline);
    QVERIFY2(report.contains(QStringLiteral("no key for Cmd+C · not in the keyboard layout")), qPrintable(report));
}

void SelectionTest::pasteWithoutKeysSaysWhy_data()
{
    QTest::addColumn<int>("switchedAt");  // PasteStep reached when the layout changes; -1: during the translation
    QTest::newRow("during the translation") << -1;
    QTest::newRow("as the translation is offered") << int(PasteStep::offered);
}

void SelectionTest::pasteWithoutKeysSaysWhy()
{
    QFETCH(int, switchedAt);
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    if (switchedAt < 0)
        s.duringTranslation = [&] { s.keys.setKeysMissing(true); };
    s.timings.pasteStepReached = [&](PasteStep step) {
        if (int(step) == switchedAt)
            s.keys.setKeysMissing(true);
    };
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    QCOMPARE(outcome.value->translated, QStringLiteral("[DE] Hello world"));
    QVERIFY(s.pasted.isEmpty());
    QVERIFY(!s.pastePosted());
    const QString report = outcome.value->diagnostics;
    QVERIFY2(report.contains(QStringLiteral("no key for Cmd+V · not in the keyboard layout")), qPrintable(report));
    // The translation is not lost: the result window shows it.
    QVERIFY2(report.contains(QStringLiteral("not pasted · no key for the keystroke")), qPrintable(report));
    QVERIFY(!outcome.value->replaced);
    QVERIFY(outcome.value->showWindow);
    QVERIFY(outcome.value->notPasted);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
}

void SelectionTest::decisionTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("canPaste");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("showWindow");
    QTest::newRow("auto, can paste") << int(TranslateOutputMode::automatic) << true << true << false;
    QTest::newRow("auto, cannot paste") << int(TranslateOutputMode::automatic) << false << false << true;
    QTest::newRow("autoAndWindow, can paste") << int(TranslateOutputMode::autoAndWindow) << true << true << true;
    QTest::newRow("autoAndWindow, cannot paste") << int(TranslateOutputMode::autoAndWindow) << false << false << true;
    QTest::newRow("windowOnly, can paste") << int(TranslateOutputMode::windowOnly) << true << false << true;
    QTest::newRow("windowOnly, cannot paste") << int(TranslateOutputMode::windowOnly) << false << false << true;
}

void SelectionTest::decisionTable()
{
    QFETCH(int, mode);
    QFETCH(bool, canPaste);
    QFETCH(bool, replaced);
    QFETCH(bool, showWindow);
    QCOMPARE(decideSelectionOutcome(TranslateOutputMode(mode), canPaste), (SelectionDecision{replaced, showWindow}));
}

void SelectionTest::outcomeFollowsDecisionAndFocus_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("autoReplace");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("showWindow");
    const int automatic = int(TranslateOutputMode::automatic);
    const int both = int(TranslateOutputMode::autoAndWindow);
    const int window = int(TranslateOutputMode::windowOnly);
    QTest::newRow("auto into a text field") << automatic << true << "text" << true << false;
    QTest::newRow("auto over a link") << automatic << true << "link" << false << true;
    QTest::newRow("auto with auto-replace off") << automatic << false << "text" << false << true;
    QTest::newRow("autoAndWindow into a text field") << both << true << "text" << true << true;
    QTest::newRow("autoAndWindow over a label") << both << true << "label" << false << true;
    QTest::newRow("windowOnly with auto-replace on") << window << true << "text" << false << true;
}

void SelectionTest::outcomeFollowsDecisionAndFocus()
{
    QFETCH(int, mode);
    QFETCH(bool, autoReplace);
    QFETCH(QString, role);
    QFETCH(bool, replaced);
    QFETCH(bool, showWindow);

    Scenario s;
    // Only the role speaks: no editability is reported.
    s.focus.setFocusedElement({true, true, std::nullopt, false, role});
    const auto outcome = s.run(TranslateOutputMode(mode), autoReplace);
    QVERIFY(outcome.value.has_value());
    QCOMPARE(outcome.value->replaced, replaced);
    QCOMPARE(outcome.value->showWindow, showWindow);
    QCOMPARE(s.pastePosted(), replaced);
    QCOMPARE(outcome.value->original, QStringLiteral("Hello world"));
    QCOMPARE(outcome.value->translated, QStringLiteral("[DE] Hello world"));
    QVERIFY(outcome.value->diagnostics.contains(QStringLiteral("replaced: ") + (replaced ? "true" : "false")));
}

void SelectionTest::focusProbeOrder_data()
{
    QTest::addColumn<FocusedElement>("element");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("onItsWay");  // asked again at the end of the copy wait
    using E = FocusedElement;
    const std::optional<bool> absent;
    const int editable = int(ElementVerdict::editable);
    const int isStatic = int(ElementVerdict::staticText);
    const int unknown = int(ElementVerdict::unknown);
    QTest::newRow("nothing known") << E{false, false, false, false, "label", true} << unknown << false;
    QTest::newRow("no focused element") << E{true, false, false, false, "label", true} << unknown << false;
    QTest::newRow("editable label") << E{true, true, true, false, "label", true} << editable << false;
    QTest::newRow("editable label with the editable-text interface") << E{true, true, true, true, "label", true} << editable << false;
    QTest::newRow("editable, without text") << E{true, true, true, false, "entry"} << editable << false;
    // A web page in a browser: the interfaces are there, the state is not.
    QTest::newRow("page offering editable text, not editable") << E{true, true, false, true, "document web", true} << isStatic << false;
    QTest::newRow("text, not editable") << E{true, true, false, false, "text", true} << isStatic << false;
    // A browser's window chrome takes the focus first on its way back to a field of the page.
    QTest::newRow("panel without text, not editable") << E{true, true, false, false, "panel"} << unknown << true;
    QTest::newRow("frame without text or states") << E{true, true, absent, false, "frame"} << unknown << true;
    QTest::newRow("label role without the text interface, not editable") << E{true, true, false, false, "label"} << isStatic << false;
    QTest::newRow("no states, editable-text interface over a label role") << E{true, true, absent, true, "label", true} << unknown << false;
    QTest::newRow("link without attributes") << E{true, true, absent, false, "link"} << isStatic << false;
    QTest::newRow("check box without attributes") << E{true, true, absent, false, "check box"} << isStatic << false;
    QTest::newRow("text field without attributes") << E{true, true, absent, false, "text", true} << unknown << false;
    QTest::newRow("unknown role") << E{true, true, absent, false, "", true} << unknown << false;
}

void SelectionTest::focusProbeOrder()
{
    QFETCH(FocusedElement, element);
    QFETCH(int, verdict);
    QFETCH(bool, onItsWay);
    QCOMPARE(int(judgeFocusedElement(element)), verdict);
    QCOMPARE(focusedElementIsStatic(element), verdict == int(ElementVerdict::staticText));
    QCOMPARE(focusIsOnItsWay(element), onItsWay);
}

void SelectionTest::focusOnItsWayIsAskedAgain_data()
{
    QTest::addColumn<FocusedElement>("second");  // the answer at the end of the copy wait
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("verdict");        // the trace's "editable detect" detail
    using E = FocusedElement;
    const E panel{true, true, false, false, QStringLiteral("panel")};
    QTest::newRow("a field by then") << E{true, true, true, true, QStringLiteral("entry"), true} << true << "editable";
    QTest::newRow("a paragraph by then") << E{true, true, false, true, QStringLiteral("paragraph"), true} << false
                                         << "static";
    // Still no element with text: nothing known, so the paste goes there and is checked.
    QTest::newRow("still the panel") << panel << true << "unknown";
}

void SelectionTest::focusOnItsWayIsAskedAgain()
{
    QFETCH(FocusedElement, second);
    QFETCH(bool, pasted);
    QFETCH(QString, verdict);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.focus.setNextAnswers({{true, true, false, false, QStringLiteral("panel")}, second});
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    QCOMPARE(s.focus.queries(), 2);
    const QString report = outcome.value->diagnostics;
    QVERIFY2(report.contains(QString::fromUtf8("focus asked again · panel")), qPrintable(report));
    QVERIFY2(report.contains(QString::fromUtf8("editable detect · ") + verdict), qPrintable(report));
    QCOMPARE(s.pastePosted(), pasted);
    QCOMPARE(outcome.value->replaced, pasted);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
    // The check's copy goes out only where nothing says the element is editable.
    QCOMPARE(s.copies, verdict == QLatin1String("unknown") ? 2 : 1);
}

void SelectionTest::pasteCheckTellsWhetherTheSelectionWasReplaced_data()
{
    QTest::addColumn<FocusedElement>("element");
    QTest::addColumn<QString>("afterPaste");  // what a copy finds selected once the paste was read
    QTest::addColumn<bool>("sameTranslation");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("checkMark");   // the trace's "paste check" detail, up to its time
    using E = FocusedElement;
    const E nothingKnown{};
    const E noStates{true, true, std::nullopt, true, QStringLiteral("text"), true};
    const E editable{true, true, true, true, QStringLiteral("text"), true};
    const QString kept = QStringLiteral("  Hello world\n");
    QTest::newRow("nothing known, the paste inserted") << nothingKnown << QString() << false << true << true
                                                       << "nothing copied";
    QTest::newRow("nothing known, the selection kept") << nothingKnown << kept << false << true << false
                                                       << "selection still there";
    QTest::newRow("nothing known, the whole line copied")
        << nothingKnown << QStringLiteral("[DE] Hello world and more") << false << true << true << "other text copied";
    QTest::newRow("no states, the selection kept") << noStates << kept << false << true << false
                                                   << "selection still there";
    QTest::newRow("known editable, not checked") << editable << kept << false << false << true << QString();
    QTest::newRow("translation unchanged, not checked") << nothingKnown << kept << true << false << true << QString();
}

void SelectionTest::pasteCheckTellsWhetherTheSelectionWasReplaced()
{
    QFETCH(FocusedElement, element);
    QFETCH(QString, afterPaste);
    QFETCH(bool, sameTranslation);
    QFETCH(bool, checked);
    QFETCH(bool, replaced);
    QFETCH(QString, checkMark);

    for (const auto mode : {TranslateOutputMode::automatic, TranslateOutputMode::autoAndWindow}) {
        Scenario s;
        s.clipboard.writeAsOther(richClipboard());
        s.focus.setFocusedElement(element);
        s.focus.setFocusWindow(7);
        s.selectedAfterPaste = afterPaste;
        s.sameTranslation = sameTranslation;
        const auto outcome = s.run(mode);

        QVERIFY(outcome.value.has_value());
        const QString report = outcome.value->diagnostics;
        QVERIFY2(s.pastePosted() && s.pasted.size() == 1, qPrintable(report));
        QCOMPARE(s.copies, checked ? 2 : 1);
        QCOMPARE(outcome.value->replaced, replaced);
        QCOMPARE(outcome.value->notPasted, !replaced);
        QCOMPARE(outcome.value->showWindow, !replaced || mode == TranslateOutputMode::autoAndWindow);
        QCOMPARE(report.contains(QString::fromUtf8("not pasted · selection unchanged")), !replaced);
        if (checked)
            QVERIFY2(report.contains(QString::fromUtf8("paste check · ") + checkMark), qPrintable(report));
        else
            QVERIFY2(!report.contains(QStringLiteral("paste check")), qPrintable(report));
        // Whatever the check copied, the user's clipboard is back, every format.
        QCOMPARE(s.clipboard.snapshot(), richClipboard());
    }
}

namespace {

// How the program of the paste answers pings around the check.
enum class CheckPings {
    none,        // it takes no pings
    atOnce,      // it answers every ping at once
    neverAgain,  // it answers the pings of the paste, then none
};

} // namespace

void SelectionTest::pasteCheckWaitsForTheProgramsCopy_data()
{
    QTest::addColumn<int>("pings");
    QTest::addColumn<int>("copyMs");         // the check's copy comes this long after its keystroke
    QTest::addColumn<bool>("otherText");     // it copies other text than the selection
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("checkMark");  // the trace's "paste check" detail; empty: not checked
    // Before its copy, another owner takes the clipboard with no text (an image): no copy.
    QTest::addColumn<bool>("textlessFirst");
    const int none = int(CheckPings::none);
    const int atOnce = int(CheckPings::atOnce);
    // The grace after the program's answers is 150 ms; without pings, the copy is waited 400 ms.
    QTest::newRow("answers, copies at once") << atOnce << 0 << false << false << "selection still there" << false;
    QTest::newRow("answers, copies within the grace") << atOnce << 140 << false << false << "selection still there" << false;
    QTest::newRow("answers, copies late") << atOnce << 300 << false << true << "nothing copied" << false;
    QTest::newRow("answers, copies other text late") << atOnce << 300 << true << true << "nothing copied" << false;
    QTest::newRow("no pings, copies within the wait") << none << 390 << false << false << "selection still there" << false;
    QTest::newRow("no pings, copies late") << none << 600 << false << true << "nothing copied" << false;
    QTest::newRow("stops answering before the check") << int(CheckPings::neverAgain) << 0 << false << false << QString() << false;
    QTest::newRow("an owner without text, then the copy within the grace")
        << atOnce << 100 << false << false << "selection still there" << true;
    QTest::newRow("an owner without text, the copy late") << atOnce << 300 << false << true << "nothing copied" << true;
}

void SelectionTest::pasteCheckWaitsForTheProgramsCopy()
{
    QFETCH(int, pings);
    QFETCH(int, copyMs);
    QFETCH(bool, otherText);
    QFETCH(bool, replaced);
    QFETCH(QString, checkMark);
    QFETCH(bool, textlessFirst);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.focus.setFocusedElement({});
    s.focus.setFocusWindow(7);
    // The program reads the paste and takes nothing in (or, for the other text, copies all it holds).
    s.selectedAfterPaste = otherText ? QStringLiteral("[DE] Hello world, and more") : s.selection;
    // Its copy comes `copyMs` after the check's keystroke.
    s.recopyAnswer = std::nullopt;
    s.timings.pasteStepReached = [&](PasteStep step) {
        if (step != PasteStep::checkCopyPosted)
            return;
        if (textlessFirst)
            s.clipboard.writeAsOther({{{QStringLiteral("image/png"), QByteArray("\x89PNG", 4)}}});
        s.timers.schedule(std::chrono::milliseconds(copyMs), [&] { s.clipboard.writeAsOther(textClipboard(s.selection)); });
    };
    s.ping.setTakesPings(CheckPings(pings) != CheckPings::none);
    connect(&s.ping, &MemoryProgramPing::pinged, this, [&] {
        // Answered on the clock, before anything due later. The pings of the paste itself are
        // the first two.
        if (CheckPings(pings) == CheckPings::atOnce || s.ping.pings() <= 2)
            s.timers.schedule(0ms, [&] { s.ping.answer(); });
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    const QString report = outcome.value->diagnostics;
    QCOMPARE(outcome.value->replaced, replaced);
    // A program that stops answering is not checked: whether its paste landed is not known, and
    // the translation shows in the window.
    QCOMPARE(outcome.value->notPasted, !replaced && !checkMark.isEmpty());
    QCOMPARE(outcome.value->unconfirmed, checkMark.isEmpty());
    QCOMPARE(outcome.value->showWindow, !replaced);
    if (checkMark.isEmpty()) {
        QVERIFY2(report.contains(QString::fromUtf8("paste check skipped · program busy")), qPrintable(report));
        QCOMPARE(s.copies, 1);
    } else {
        QVERIFY2(report.contains(QString::fromUtf8("paste check · ") + checkMark), qPrintable(report));
        QCOMPARE(s.copies, 2);
    }
    QCOMPARE(s.clipboard.snapshot(), richClipboard());

    // A check's copy of the selection that comes after the check ended is not left in place of
    // the user's clipboard; a copy of other text is the user's own.
    if (checkMark == QLatin1String("nothing copied")) {
        int changes = 0;
        connect(&s.clipboard, &MemoryClipboard::replaced, this, [&] { ++changes; });
        QVERIFY(s.timers.runUntil([&] { return changes > 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(s.clipboard.snapshot(), otherText ? textClipboard(s.selection) : richClipboard());
        // One copy only is taken back: the same text copied again, while the watch lasts, is the
        // user's.
        s.clipboard.writeAsOther(textClipboard(QStringLiteral("Hello world")));
        QCoreApplication::processEvents();
        QCOMPARE(s.clipboard.text(), QStringLiteral("Hello world"));
        s.timers.advanceBy(s.timings.checkLateCopyWatch);
        QCOMPARE(s.clipboard.text(), QStringLiteral("Hello world"));
    }
}

void SelectionTest::pasteCheckLeavesNothingRunning()
{
    // The program copies at once and answers its pings while the copy is still being read: once
    // the check is over, nothing it started may be left to run (a timer left behind would reach
    // into the ended check).
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.focus.setFocusedElement({});
    s.focus.setFocusWindow(7);
    s.selectedAfterPaste = s.selection;
    s.ping.setTakesPings(true);
    s.ping.setAnswersAtOnce(true);
    s.timings.pasteStepReached = [&](PasteStep step) {
        if (step == PasteStep::checkCopyPosted)
            s.clipboard.setOwnerAnswer([&](std::function<void()> answer) { s.timers.schedule(10ms, answer); });
    };
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    QVERIFY2(outcome.value->diagnostics.contains(QString::fromUtf8("paste check · selection still there")),
             qPrintable(outcome.value->diagnostics));
    QCOMPARE(s.timers.pendingCount(), 0);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
}

namespace {

// What the user does while a paste is checked, at one step of the road.
enum class UserAct {
    copies,          // presses keys and copies a word of their own
    presses,         // presses a key or clicks, copies nothing
    movesFocus,      // turns to another window
};

enum class CheckedEnd { pasted, notPasted, unconfirmed };

struct UserActRow {
    PasteStep step = PasteStep::pasted;
    UserAct act = UserAct::copies;
    // The program takes the paste in (else it reads it and the selection stays).
    bool takesItIn = false;
    // The user copies the selection's text; else a word of their own.
    bool copiesSelection = false;
    // The user acts once the program's copy is there, while Velarix reads it.
    bool whileRead = false;
    // The program answers the check's copy keystroke 200 ms late.
    bool programCopiesLate = false;
    bool pastePosted = true;
    int copies = 1;  // copy keystrokes sent, the selection's own included
    CheckedEnd end = CheckedEnd::unconfirmed;
    QString mark;    // in the trace
};

} // namespace

Q_DECLARE_METATYPE(UserActRow)

void SelectionTest::pasteCheckKeepsTheUsersOwnCopy_data()
{
    // Nothing says the field takes text: a paste that was read is checked. The user acts on the
    // desktop meanwhile; whatever they copied is theirs at the end, the check never reads it as
    // its own, and the translation is never lost without a word.
    QTest::addColumn<UserActRow>("row");
    const QString changed = QString::fromUtf8("paste check skipped · clipboard changed");
    const QString acted = QString::fromUtf8("paste check skipped · user acted");
    // The user clicked in the same window while the translation came: the paste goes where the
    // click put the caret, and a copy would read what the click selected.
    QTest::newRow("presses a key before the translation comes")
        << UserActRow{.step = PasteStep::answered, .act = UserAct::presses, .mark = acted};
    QTest::newRow("copies before the translation comes")
        << UserActRow{.step = PasteStep::answered, .mark = acted};
    QTest::newRow("copies before the paste keystroke")
        << UserActRow{.step = PasteStep::offered, .pastePosted = false, .end = CheckedEnd::notPasted,
                      .mark = QString::fromUtf8("not pasted · clipboard changed before paste")};
    for (const bool takesItIn : {false, true}) {
        const QByteArray in = takesItIn ? ", the paste taken in" : ", the paste not taken in";
        QTest::newRow("copies between the paste and the check" + in)
            << UserActRow{.step = PasteStep::pasted, .takesItIn = takesItIn, .mark = changed};
        QTest::newRow("presses a key between the paste and the check" + in)
            << UserActRow{.step = PasteStep::pasted, .act = UserAct::presses, .takesItIn = takesItIn, .mark = acted};
        QTest::newRow("copies as the check's keystroke is about to go out" + in)
            << UserActRow{.step = PasteStep::checkReady, .takesItIn = takesItIn, .mark = changed};
        QTest::newRow("presses a key as the check's keystroke is about to go out" + in)
            << UserActRow{.step = PasteStep::checkReady, .act = UserAct::presses, .takesItIn = takesItIn, .mark = acted};
        QTest::newRow("turns to another window as the check's keystroke is about to go out" + in)
            << UserActRow{.step = PasteStep::checkReady, .act = UserAct::movesFocus, .takesItIn = takesItIn,
                          .mark = QString::fromUtf8("paste check skipped · focus moved")};
    }
    // The program took the paste in: the check's keystroke copies nothing, and the user's copy
    // comes while the check waits for one.
    QTest::newRow("copies during the check's wait")
        << UserActRow{.step = PasteStep::checkCopyPosted, .takesItIn = true, .copies = 2,
                      .mark = QString::fromUtf8("paste check · the user copied")};
    // ... and the program's own copy of the selection comes after theirs: it does not stay.
    QTest::newRow("copies during the check's wait, the program's copy after")
        << UserActRow{.step = PasteStep::checkCopyPosted, .programCopiesLate = true, .copies = 2,
                      .mark = QString::fromUtf8("paste check · the user copied")};
    QTest::newRow("presses a key during the check's wait")
        << UserActRow{.step = PasteStep::checkCopyPosted, .act = UserAct::presses, .takesItIn = true, .copies = 2,
                      .mark = QString::fromUtf8("paste check · nothing copied, the user acted")};
    // The user's copy comes while the check's own copy is read: the later one counts.
    QTest::newRow("copies while the check's copy is read")
        << UserActRow{.step = PasteStep::checkCopyPosted, .whileRead = true, .copies = 2,
                      .mark = QString::fromUtf8("paste check · the user copied")};
    // The check had its answer: it holds, and the user's copy after it stays, the selection's
    // own text too (never taken for a late copy of the check's).
    QTest::newRow("copies after the check, the selection still there")
        << UserActRow{.step = PasteStep::checked, .copies = 2, .end = CheckedEnd::notPasted,
                      .mark = QString::fromUtf8("paste check · selection still there")};
    QTest::newRow("copies the selected text after the check, nothing copied")
        << UserActRow{.step = PasteStep::checked, .takesItIn = true, .copiesSelection = true, .copies = 2,
                      .end = CheckedEnd::pasted, .mark = QString::fromUtf8("paste check · nothing copied")};
}

void SelectionTest::pasteCheckKeepsTheUsersOwnCopy()
{
    QFETCH(UserActRow, row);

    const ClipboardSnapshot usersCopy =
        textClipboard(row.copiesSelection ? QStringLiteral("Hello world") : QStringLiteral("a word of the user's"));
    for (const bool pings : {false, true}) {
        Scenario s;
        s.clipboard.writeAsOther(richClipboard());
        s.focus.setFocusedElement({});
        s.focus.setFocusWindow(7);
        s.selectedAfterPaste = row.takesItIn ? QString() : s.selection;
        if (row.programCopiesLate)
            s.recopyAnswer = 200ms;
        s.ping.setTakesPings(pings);
        s.ping.setAnswersAtOnce(true);
        bool acted = false;
        const auto act = [&] {
            switch (row.act) {
            case UserAct::copies:
                s.input.press();
                s.clipboard.writeAsOther(usersCopy);
                break;
            case UserAct::presses:
                s.input.press();
                break;
            case UserAct::movesFocus:
                s.focus.setFocusWindow(9);
                break;
            }
        };
        if (row.whileRead) {
            // The program's copy is answered once the user has copied.
            s.clipboard.setOwnerAnswer([&](std::function<void()> answer) {
                if (s.copies == 2 && !std::exchange(acted, true))
                    act();
                s.timers.schedule(0ms, std::move(answer));
            });
        }
        s.timings.pasteStepReached = [&](PasteStep step) {
            if (row.whileRead || step != row.step || std::exchange(acted, true))
                return;
            // After the check the notice of the user's copy comes only after Velarix has decided
            // to put the clipboard back: the display server keeps theirs all the same.
            act();
        };
        const auto outcome = s.run(TranslateOutputMode::automatic);
        // The desktop tells of the user's copy once more (a second connection of ours hears it
        // too): still the user's, never a late copy.
        if (row.programCopiesLate)
            Q_EMIT s.clipboard.changed();

        QVERIFY(outcome.value.has_value());
        const TranslateSelectionResult &result = *outcome.value;
        const QString report = result.diagnostics;
        QVERIFY2(acted, qPrintable(report));
        QVERIFY2(report.contains(row.mark), qPrintable(report));
        QCOMPARE(s.pastePosted(), row.pastePosted);
        QCOMPARE(s.copies, row.copies);
        QCOMPARE(result.replaced, row.end == CheckedEnd::pasted);
        QCOMPARE(result.notPasted, row.end == CheckedEnd::notPasted);
        QCOMPARE(result.unconfirmed, row.end == CheckedEnd::unconfirmed);
        QCOMPARE(result.showWindow, row.end != CheckedEnd::pasted);
        // The user's own copy stays; else their clipboard from before is back, every format.
        s.timers.advanceBy(s.timings.checkLateCopyWatch);
        QCOMPARE(s.clipboard.snapshot(), row.act == UserAct::copies ? usersCopy : richClipboard());
        QCOMPARE(s.timers.pendingCount(), 0);
    }
}

void SelectionTest::ownClearIsNeverACopy_data()
{
    // The display server's notice that Velarix emptied the clipboard comes after the copy
    // keystroke that follows (a loaded machine): until it comes, the clipboard is not known to
    // be empty, and still nobody has copied. The program's copy comes late, its notice later.
    QTest::addColumn<bool>("check");  // the check's clear; else the capture's
    QTest::addColumn<QString>("mark");
    QTest::newRow("the capture's clear") << false << QString::fromUtf8("Cmd+C late wait done · 370 ms");
    QTest::newRow("the check's clear") << true << QString::fromUtf8("paste check · selection still there · 550 ms");
}

void SelectionTest::ownClearIsNeverACopy()
{
    QFETCH(bool, check);
    QFETCH(QString, mark);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.focus.setFocusedElement({});
    s.focus.setFocusWindow(7);
    // The check's row: the paste replaces nothing.
    s.selectedAfterPaste = check ? s.selection : QString();
    s.ping.setTakesPings(true);
    s.ping.setAnswersAtOnce(true);
    s.timings.checkCopyGrace = 1000ms;
    s.timings.checkCopyBound = 1000ms;
    if (check)
        s.recopyAnswer = 300ms;
    else
        s.copyAnswer = 300ms;
    const auto lateNotices = [&s] {
        s.clipboard.setAnnouncer([&s](std::function<void()> announce) { s.timers.schedule(250ms, std::move(announce)); });
    };
    if (check)
        s.timings.pasteStepReached = [&](PasteStep step) {
            if (step == PasteStep::checkReady)
                lateNotices();
        };
    else
        lateNotices();
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    const QString report = outcome.value->diagnostics;
    QVERIFY2(report.contains(mark), qPrintable(report));
    QCOMPARE(outcome.value->original, QStringLiteral("Hello world"));
    QCOMPARE(outcome.value->notPasted, check);
    s.timers.advanceBy(2000ms);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
}

void SelectionTest::captureKeepsTheUsersOwnCopy_data()
{
    // While Velarix reads the selection it copied, the user presses keys, and copies a word of
    // their own or not. Their copy is newer than the clipboard Velarix kept aside, and stays.
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("beforeTheCopy");  // the user's press comes before the program's copy
    QTest::newRow("the user copies") << true << false;
    QTest::newRow("the user presses a key") << false << false;
    // The program's copy is the selection's, whoever pressed keys before it.
    QTest::newRow("the user presses a key before the program copies") << false << true;
}

void SelectionTest::captureKeepsTheUsersOwnCopy()
{
    QFETCH(bool, copies);
    QFETCH(bool, beforeTheCopy);

    const ClipboardSnapshot usersCopy = textClipboard(QStringLiteral("a word of the user's"));
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    bool acted = false;
    connect(&s.keys, &KeySynth::keysReleased, this, [&](KeySynth::Command command) {
        if (beforeTheCopy && command == KeySynth::Command::Copy && !std::exchange(acted, true))
            s.input.press();
    });
    s.clipboard.setOwnerAnswer([&](std::function<void()> answer) {
        // The answer to the read of the selection's copy.
        if (s.copies == 1 && !std::exchange(acted, true)) {
            s.input.press();
            if (copies)
                s.clipboard.writeAsOther(usersCopy);
        }
        s.timers.schedule(0ms, std::move(answer));
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    QVERIFY(acted);
    QCOMPARE(outcome.value->original, QStringLiteral("Hello world"));
    QCOMPARE(s.pasted, QStringList{QStringLiteral("[DE] Hello world")});
    const QString report = outcome.value->diagnostics;
    QCOMPARE(report.contains(QString::fromUtf8("pasteboard kept · the user copied")), copies);
    QCOMPARE(s.clipboard.snapshot(), copies ? usersCopy : richClipboard());
}

void SelectionTest::lateCheckCopyWatchEndsWithItsTimeAndTheNextRun_data()
{
    QTest::addColumn<bool>("nextRun");
    QTest::newRow("its time passes") << false;
    QTest::newRow("the next press") << true;
}

void SelectionTest::lateCheckCopyWatchEndsWithItsTimeAndTheNextRun()
{
    QFETCH(bool, nextRun);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.focus.setFocusedElement({});
    s.focus.setFocusWindow(7);
    s.recopyAnswer = std::nullopt;  // the check copies nothing
    const auto first = s.run(TranslateOutputMode::automatic);
    QVERIFY(first.value.has_value());
    QVERIFY2(first.value->diagnostics.contains(QString::fromUtf8("paste check · nothing copied")),
             qPrintable(first.value->diagnostics));
    if (nextRun) {
        // The next press copies the same selection again at once: that copy is the run's, never
        // taken back by the watch of the last one.
        s.selection = QStringLiteral("  Hello world\n");
        s.copies = 0;
        // A field known to be editable this time: no check, and no watch of its own.
        s.focus.setFocusedElement({true, true, true, true, QStringLiteral("text"), true});
        const auto second = s.run(TranslateOutputMode::automatic);
        QVERIFY(second.value.has_value());
        QCOMPARE(second.value->original, QStringLiteral("Hello world"));
        QCOMPARE(s.pasted.size(), 2);
    } else {
        s.timers.advanceBy(s.timings.checkLateCopyWatch);
    }
    // The user copying the same text after the watch's end keeps it.
    s.clipboard.writeAsOther(textClipboard(QStringLiteral("Hello world")));
    QCoreApplication::processEvents();
    QCOMPARE(s.clipboard.text(), QStringLiteral("Hello world"));
}

void SelectionTest::pasteOnlyIntoTheWindowOfTheCopy_data()
{
    using Window = std::optional<quint64>;
    QTest::addColumn<int>("mode");
    QTest::addColumn<Window>("atCopy");   // the focus window when the copy keystroke goes out
    QTest::addColumn<Window>("atAnswer");  // ... when the translation has come
    QTest::addColumn<Window>("atPaste");   // ... when the paste keystroke goes out
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("showWindow");
    const int automatic = int(TranslateOutputMode::automatic);
    const int both = int(TranslateOutputMode::autoAndWindow);
    const int window = int(TranslateOutputMode::windowOnly);
    QTest::newRow("auto, focus stayed") << automatic << Window(7) << Window(7) << Window(7) << true << false;
    QTest::newRow("auto, focus moved") << automatic << Window(7) << Window(9) << Window(9) << false << true;
    QTest::newRow("auto, focus on no window") << automatic << Window(7) << Window() << Window() << false << true;
    QTest::newRow("auto, window not known at the copy") << automatic << Window() << Window(9) << Window(9) << true << false;
    QTest::newRow("auto, focus moved before the paste keystroke")
        << automatic << Window(7) << Window(7) << Window(9) << false << true;
    QTest::newRow("autoAndWindow, focus stayed") << both << Window(7) << Window(7) << Window(7) << true << true;
    QTest::newRow("autoAndWindow, focus moved") << both << Window(7) << Window(9) << Window(9) << false << true;
    QTest::newRow("autoAndWindow, focus moved before the paste keystroke")
        << both << Window(7) << Window(7) << Window() << false << true;
    QTest::newRow("windowOnly, focus moved") << window << Window(7) << Window(9) << Window(9) << false << true;
}

void SelectionTest::pasteOnlyIntoTheWindowOfTheCopy()
{
    QFETCH(int, mode);
    QFETCH(std::optional<quint64>, atCopy);
    QFETCH(std::optional<quint64>, atAnswer);
    QFETCH(std::optional<quint64>, atPaste);
    QFETCH(bool, replaced);
    QFETCH(bool, showWindow);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    // The hot key is pressed in another window than the one the copy keystroke reaches (the
    // focus moves on before the keystroke goes out).
    s.focus.setFocusWindow(atAnswer);
    s.keys.setReaction([&](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy) {
            s.focus.setFocusWindow(atCopy);
            s.clipboard.writeAsOther(textClipboard(s.selection));
        } else if (const auto data = s.clipboard.readAsOther(kText)) {
            s.pasted << QString::fromUtf8(*data);
        }
    });
    s.duringTranslation = [&] { s.focus.setFocusWindow(atAnswer); };
    // After the translation is offered for the paste, in the wait before the keystroke.
    s.timings.pasteStepReached = [&](PasteStep step) {
        if (step == PasteStep::offered)
            s.focus.setFocusWindow(atPaste);
    };
    const auto outcome = s.run(TranslateOutputMode(mode));

    QVERIFY(outcome.value.has_value());
    QCOMPARE(outcome.value->replaced, replaced);
    QCOMPARE(outcome.value->showWindow, showWindow);
    QCOMPARE(outcome.value->original, QStringLiteral("Hello world"));
    QCOMPARE(outcome.value->translated, QStringLiteral("[DE] Hello world"));
    QCOMPARE(s.pastePosted(), replaced);
    QCOMPARE(s.pasted, replaced ? QStringList{QStringLiteral("[DE] Hello world")} : QStringList{});
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
    const QString report = outcome.value->diagnostics;
    const bool moved = mode != int(TranslateOutputMode::windowOnly) && !replaced;
    QCOMPARE(outcome.value->focusMoved, moved);
    QVERIFY2(report.contains(QStringLiteral("focus moved")) == moved, qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("replaced: ") + (replaced ? "true" : "false")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("showWindow: ") + (showWindow ? "true" : "false")), qPrintable(report));
}

void SelectionTest::userCopyDuringTranslationIsKept_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pasted") << int(TranslateOutputMode::automatic);
    QTest::newRow("window only") << int(TranslateOutputMode::windowOnly);
}

void SelectionTest::userCopyDuringTranslationIsKept()
{
    QFETCH(int, mode);
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    ClipboardSnapshot duringTranslation;
    s.duringTranslation = [&] {
        // While the translation runs the user's own content is on the clipboard again ...
        duringTranslation = s.clipboard.snapshot();
        // ... and the user copies something new.
        s.clipboard.writeAsOther(textClipboard(QStringLiteral("copied meanwhile")));
    };
    const auto outcome = s.run(TranslateOutputMode(mode));
    QVERIFY(outcome.value.has_value());
    QCOMPARE(duringTranslation, richClipboard());
    QCOMPARE(s.clipboard.snapshot(), textClipboard(QStringLiteral("copied meanwhile")));
}

void SelectionTest::restoreWaitsForThePaste_data()
{
    // The target takes the offer in real time (the fake clipboard's offer timer is real
    // time too); the post-paste wait is virtual time and passes at once.
    QTest::addColumn<int>("takeAfterMs");  // -1: never; 0: while the paste key is handled
    QTest::addColumn<int>("offerTimeoutMs");
    QTest::addColumn<int>("leastRealWaitMs"); // from the paste key to the restore
    QTest::newRow("target takes the paste at once") << 0 << 5000 << 0;
    QTest::newRow("target takes it late") << 300 << 5000 << 300;
    QTest::newRow("target never takes it") << -1 << 250 << 250;
}

void SelectionTest::restoreWaitsForThePaste()
{
    QFETCH(int, takeAfterMs);
    QFETCH(int, offerTimeoutMs);
    QFETCH(int, leastRealWaitMs);
    const bool taken = takeAfterMs >= 0;
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.target = Target::ignoresPaste;
    s.timings.pasteTakeTimeout = std::chrono::milliseconds(offerTimeoutMs);
    QElapsedTimer sincePasteKey;
    const auto take = [&] {
        if (const auto data = s.clipboard.readAsOther(kText))
            s.pasted << QString::fromUtf8(*data);
    };
    s.keys.setReaction([&](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy) {
            s.clipboard.writeAsOther(textClipboard(s.selection));
            return;
        }
        s.pasteKeyAt = s.timers.nowMs();
        sincePasteKey.start();
        if (takeAfterMs == 0)
            take();
        else if (taken)
            QTimer::singleShot(takeAfterMs, Qt::PreciseTimer, this, take);
    });
    qint64 restoredAt = -1;
    qint64 restoredAfterRealMs = -1;
    bool takenBeforeRestore = false;
    connect(&s.clipboard, &MemoryClipboard::replaced, this, [&] {
        if (s.pasteKeyAt >= 0 && restoredAt < 0 && s.clipboard.snapshot() == richClipboard()) {
            restoredAt = s.timers.nowMs();
            restoredAfterRealMs = sincePasteKey.elapsed();
            takenBeforeRestore = !s.pasted.isEmpty();
        }
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);
    QVERIFY(outcome.value.has_value());
    QVERIFY(s.pasteKeyAt >= 0);
    QCOMPARE(takenBeforeRestore, taken);
    QCOMPARE(s.pasted, taken ? QStringList{QStringLiteral("[DE] Hello world")} : QStringList{});
    // Never before the post-paste wait, and never before the target took the offer (or the
    // offer ran out): a coarse timer may fire a little early.
    QVERIFY2(restoredAt - s.pasteKeyAt >= s.timings.postPasteWait.count(),
             qPrintable(QString::number(restoredAt - s.pasteKeyAt)));
    QVERIFY2(restoredAfterRealMs >= leastRealWaitMs * 9 / 10, qPrintable(QString::number(restoredAfterRealMs)));
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
}

void SelectionTest::copyDuringPasteIsNotOverwritten()
{
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.target = Target::ignoresPaste;
    // After the paste keystroke the user copies something before the offer was taken.
    s.keys.setReaction([&](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy)
            s.clipboard.writeAsOther(textClipboard(s.selection));
        else
            s.timers.schedule(50ms, [&] { s.clipboard.writeAsOther(textClipboard(QStringLiteral("new copy"))); });
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);
    QVERIFY(outcome.value.has_value());
    QCOMPARE(s.clipboard.snapshot(), textClipboard(QStringLiteral("new copy")));
    QVERIFY(outcome.value->diagnostics.contains(QStringLiteral("pasteboard kept")));
}

namespace {

// How the program of the paste's window answers the pings after the paste keystroke.
enum class Answers {
    noPings,          // it does not take pings
    never,            // it takes them and never answers (busy, stopped)
    atOnce,           // it answers each ping as it comes
    secondAfterRead,  // it answers the first ping at once, the second only once it has read
    windowGone,       // its window goes away before it answers
};

} // namespace

void SelectionTest::pasteWaitFollowsTheProgramsAnswers_data()
{
    // Real time, as the fake clipboard's offer timer is: the bound where the program takes no
    // pings, the bound while it has not answered, the wait for its read once it has handled the
    // keystroke. A bound far beyond the run's own limit must not be what ends the offer.
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("readMs");  // the program's read, after the keystroke; -1: never
    QTest::addColumn<int>("takeTimeoutMs");
    QTest::addColumn<int>("unansweredMs");
    QTest::addColumn<int>("handledWaitMs");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("mark");  // a mark the trace holds; empty: neither ping mark
    constexpr int hour = 3'600'000;
    const QString handled = QStringLiteral("program handled Cmd+V");
    const QString noPings = QStringLiteral("program takes no pings");
    QTest::newRow("no pings, never read: the take time") << int(Answers::noPings) << -1 << 150 << hour << hour << false
                                                         << noPings;
    QTest::newRow("no pings, read within it") << int(Answers::noPings) << 50 << 2000 << hour << hour << true << noPings;
    QTest::newRow("unanswered, read long after the take time: the long bound")
        << int(Answers::never) << 400 << 100 << hour << hour << true << QString();
    QTest::newRow("unanswered, never read: the long bound ends it")
        << int(Answers::never) << -1 << hour << 300 << hour << false << QString();
    QTest::newRow("handled, never read: the short wait ends it")
        << int(Answers::atOnce) << -1 << hour << hour << 100 << false << handled;
    QTest::newRow("handled, read within the short wait") << int(Answers::atOnce) << 50 << hour << hour << 1000 << true
                                                         << handled;
    QTest::newRow("first answer before the key was handled: the second counts")
        << int(Answers::secondAfterRead) << 300 << hour << hour << 100 << true << handled;
    QTest::newRow("window gone before an answer: the take time again")
        << int(Answers::windowGone) << -1 << 150 << hour << hour << false << QStringLiteral("window gone");
}

void SelectionTest::pasteWaitFollowsTheProgramsAnswers()
{
    QFETCH(int, answers);
    QFETCH(int, readMs);
    QFETCH(int, takeTimeoutMs);
    QFETCH(int, unansweredMs);
    QFETCH(int, handledWaitMs);
    QFETCH(bool, taken);
    QFETCH(QString, mark);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.target = Target::ignoresPaste;
    s.focus.setFocusWindow(7);
    s.timings.pasteTakeTimeout = std::chrono::milliseconds(takeTimeoutMs);
    s.timings.pasteUnansweredBound = std::chrono::milliseconds(unansweredMs);
    s.timings.pasteHandledReadWait = std::chrono::milliseconds(handledWaitMs);
    s.ping.setTakesPings(Answers(answers) != Answers::noPings);
    bool read = false;
    const auto take = [&] {
        if (const auto data = s.clipboard.readAsOther(kText))
            s.pasted << QString::fromUtf8(*data);
        read = true;
        if (Answers(answers) == Answers::secondAfterRead)
            s.ping.answer();
    };
    s.keys.setReaction([&](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy) {
            s.clipboard.writeAsOther(textClipboard(s.selection));
            return;
        }
        if (readMs >= 0)
            QTimer::singleShot(readMs, Qt::PreciseTimer, this, take);
    });
    connect(&s.ping, &MemoryProgramPing::pinged, this, [&] {
        // Answered from the event loop, as a program's answer comes.
        QTimer::singleShot(0, this, [&] {
            if (Answers(answers) == Answers::atOnce
                || (Answers(answers) == Answers::secondAfterRead && s.ping.pings() == 1))
                s.ping.answer();
            else if (Answers(answers) == Answers::windowGone)
                s.ping.answer(false);
            else if (Answers(answers) == Answers::secondAfterRead && read)
                s.ping.answer();
        });
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.value.has_value());
    QCOMPARE(s.ping.lastWindow(), quint64(Answers(answers) == Answers::noPings ? 0 : 7));
    QCOMPARE(s.pasted, taken ? QStringList{QStringLiteral("[DE] Hello world")} : QStringList{});
    QCOMPARE(outcome.value->replaced, taken);
    QCOMPARE(outcome.value->notPasted, !taken);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
    const QString report = outcome.value->diagnostics;
    const QStringList labels = timelineLabels(report);
    if (mark.isEmpty()) {
        QVERIFY2(!labels.contains(QStringLiteral("program handled Cmd+V"))
                     && !labels.contains(QStringLiteral("program takes no pings")),
                 qPrintable(report));
    } else {
        QVERIFY2(report.contains(mark), qPrintable(report));
    }
    // The program is pinged twice at most: once it has handled the keystroke, nothing more is asked.
    QVERIFY(s.ping.pings() <= 2);
}

namespace {

// How the paste of the translation ends.
enum class PasteEnd {
    read,            // the target reads it
    neverRead,       // the target never reads it
    copiedOver,      // the user copies something else before anyone read it
    keystrokeFails,  // the paste keystroke cannot be sent at all
};

} // namespace

void SelectionTest::pasteThatDidNotHappenShowsTheTranslation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("notPastedMark");  // the trace's "not pasted" detail; empty: pasted
    QTest::addColumn<ClipboardSnapshot>("after");
    const int automatic = int(TranslateOutputMode::automatic);
    const int both = int(TranslateOutputMode::autoAndWindow);
    const ClipboardSnapshot copied = textClipboard(QStringLiteral("new copy"));
    QTest::newRow("the target reads it") << automatic << int(PasteEnd::read) << QString() << richClipboard();
    QTest::newRow("the target never reads it") << automatic << int(PasteEnd::neverRead) << QStringLiteral("not taken")
                                               << richClipboard();
    QTest::newRow("the target never reads it, the window wanted too")
        << both << int(PasteEnd::neverRead) << QStringLiteral("not taken") << richClipboard();
    QTest::newRow("the user copies before anyone read it")
        << automatic << int(PasteEnd::copiedOver) << QStringLiteral("not taken") << copied;
    QTest::newRow("the paste keystroke cannot be sent")
        << automatic << int(PasteEnd::keystrokeFails) << QStringLiteral("keystroke not sent") << richClipboard();
    QTest::newRow("the paste keystroke cannot be sent, the window wanted too")
        << both << int(PasteEnd::keystrokeFails) << QStringLiteral("keystroke not sent") << richClipboard();
}

void SelectionTest::pasteThatDidNotHappenShowsTheTranslation()
{
    QFETCH(int, mode);
    QFETCH(int, end);
    QFETCH(QString, notPastedMark);
    QFETCH(ClipboardSnapshot, after);
    const bool pasted = notPastedMark.isEmpty();

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.target = PasteEnd(end) == PasteEnd::read ? Target::takesPaste : Target::ignoresPaste;
    if (PasteEnd(end) == PasteEnd::keystrokeFails) {
        // No read can come: the run does not wait for the offer's time (far beyond the run's
        // own limit here) before it puts the user's clipboard back.
        s.timings.pasteTakeTimeout = 3'600'000ms;
        s.timings.pasteStepReached = [&s](PasteStep step) {
            if (step == PasteStep::offered)
                s.keys.setFailing(true);
        };
    }
    if (PasteEnd(end) == PasteEnd::copiedOver) {
        s.keys.setReaction([&s](const MemoryKeySynth::Posted &posted) {
            if (posted.command == KeySynth::Command::Copy)
                s.clipboard.writeAsOther(textClipboard(s.selection));
            else
                s.timers.schedule(50ms, [&s] { s.clipboard.writeAsOther(textClipboard(QStringLiteral("new copy"))); });
        });
    }
    const auto outcome = s.run(TranslateOutputMode(mode));

    QVERIFY(outcome.value.has_value());
    const TranslateSelectionResult &result = *outcome.value;
    QCOMPARE(result.translated, QStringLiteral("[DE] Hello world"));
    QCOMPARE(s.pasted, pasted ? QStringList{QStringLiteral("[DE] Hello world")} : QStringList{});
    QCOMPARE(result.replaced, pasted);
    QCOMPARE(result.notPasted, !pasted);
    // The translation is not lost: the result window shows it.
    QCOMPARE(result.showWindow, !pasted || mode == int(TranslateOutputMode::autoAndWindow));
    QVERIFY(!result.focusMoved);
    QCOMPARE(s.clipboard.snapshot(), after);
    const QString report = result.diagnostics;
    QVERIFY2(report.contains(QStringLiteral("replaced: ") + (pasted ? "true" : "false")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("showWindow: ") + (result.showWindow ? "true" : "false")),
             qPrintable(report));
    const QStringList labels = timelineLabels(report);
    if (pasted) {
        QVERIFY2(!labels.contains(QStringLiteral("not pasted")), qPrintable(report));
        QVERIFY2(report.contains(QString::fromUtf8("pasteboard restored · taken")), qPrintable(report));
    } else {
        QVERIFY2(report.contains(QString::fromUtf8("not pasted · ") + notPastedMark), qPrintable(report));
        QCOMPARE(labels.indexOf(QStringLiteral("not pasted")), labels.indexOf(QStringLiteral("done")) - 1);
    }
}

void SelectionTest::traceOfPasteBack()
{
    Scenario s;
    const auto outcome = s.run(TranslateOutputMode::automatic);
    QVERIFY(outcome.value.has_value());
    const QStringList expected{
        "start",          "accessibility ok",      "pasteboard backed up", "hot key released", "Cmd+C posted",
        "Cmd+C wait done", "selection read",       "editable detect",      "API begin",
        "pasteboard restored", "API end",           "pasteboard backed up", "pre-paste wait done",
        "Cmd+V posted",   "post-paste wait done",  "pasteboard restored",  "done"};
    QCOMPARE(timelineLabels(outcome.value->diagnostics), expected);
    const QString report = outcome.value->diagnostics;
    for (const char *meta : {"provider: ", "model: ", "pair: EN-US-DE", "mode: auto", "autoReplace: true",
                             "chars: 11", "showWindow: false"})
        QVERIFY2(report.contains(QString::fromUtf8(meta)), meta);
    QVERIFY(report.contains(QStringLiteral("Cmd+C wait done · 180 ms")));
}

void SelectionTest::lateCopyIsStillRead_data()
{
    QTest::addColumn<int>("answerMs");  // -1: never
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("lateWait");  // the extra wait's mark; empty: none
    // Whether the user's clipboard is what stays once every answer has come.
    QTest::addColumn<bool>("userClipboardStays");
    QTest::newRow("answered in time") << 100 << true << QString() << true;
    QTest::newRow("answered 600 ms late") << 600 << true << QStringLiteral("Cmd+C late wait done · 420 ms") << true;
    QTest::newRow("never answered") << -1 << false << QStringLiteral("Cmd+C late wait done · 1000 ms, nothing copied")
                                    << true;
    // The program copies the selection after the user's clipboard went back: its copy is the
    // clipboard's content from then on, as any copy the user makes would be.
    QTest::newRow("answered past the bound") << 1500 << false
                                             << QStringLiteral("Cmd+C late wait done · 1000 ms, nothing copied") << false;
}

void SelectionTest::lateCopyIsStillRead()
{
    QFETCH(int, answerMs);
    QFETCH(bool, read);
    QFETCH(QString, lateWait);
    QFETCH(bool, userClipboardStays);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.copyAnswer = answerMs < 0 ? std::nullopt : std::optional(std::chrono::milliseconds(answerMs));
    qint64 copyPostedAt = -1;
    qint64 restoredAt = -1;
    QObject::connect(&s.keys, &KeySynth::keysReleased, &s.keys, [&] {
        if (copyPostedAt < 0)
            copyPostedAt = s.timers.nowMs();
    });
    QObject::connect(&s.clipboard, &MemoryClipboard::replaced, &s.clipboard, [&] {
        if (restoredAt < 0 && s.clipboard.snapshot() == richClipboard() && copyPostedAt >= 0)
            restoredAt = s.timers.nowMs();
    });
    const auto outcome = s.run(TranslateOutputMode::automatic);

    QVERIFY(outcome.finished);
    const QString report = s.trace.report();
    if (read) {
        QVERIFY(outcome.value.has_value());
        QCOMPARE(s.pasted, QStringList{QStringLiteral("[DE] Hello world")});
    } else {
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error.has_value());
        QCOMPARE(error->kind(), TranslationError::Kind::emptyText);
        QVERIFY(s.pasted.isEmpty());
        // The empty selection is told once the bound is over, with the user's clipboard back.
        QCOMPARE(restoredAt - copyPostedAt, 180 + 1000);
        QCOMPARE(s.clipboard.snapshot(), richClipboard());
    }
    // The program's answer comes when it comes, whether or not the run still waits for it.
    s.timers.advanceBy(2000ms);
    QCOMPARE(s.timers.pendingCount(), 0);
    QCOMPARE(s.clipboard.snapshot(), userClipboardStays ? richClipboard() : textClipboard(s.selection));
    if (lateWait.isEmpty()) {
        QVERIFY2(!report.contains(QStringLiteral("late wait")), qPrintable(report));
    } else {
        QVERIFY2(report.contains(lateWait), qPrintable(report));
        const QStringList labels = timelineLabels(report);
        QCOMPARE(labels.indexOf(QStringLiteral("Cmd+C late wait done")),
                 labels.indexOf(QStringLiteral("Cmd+C wait done")) + 1);
    }
}

void SelectionTest::traceTellsTheClipboardOwnersTime()
{
    // Another application holds the user's clipboard and answers in 3 ms; after the restore
    // the content is ours and is read without asking anybody.
    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.clipboard.setOwnerAnswerNanoseconds(3'000'000);
    const auto outcome = s.run(TranslateOutputMode::automatic);
    QVERIFY(outcome.value.has_value());
    const QStringList labels = timelineLabels(outcome.value->diagnostics);
    const QString owner = QStringLiteral("clipboard owner answered");
    QCOMPARE(labels.count(owner), 2);
    QCOMPARE(labels.indexOf(owner), labels.indexOf(QStringLiteral("pasteboard backed up")) - 1);
    QCOMPARE(labels.lastIndexOf(owner), labels.indexOf(QStringLiteral("Cmd+C wait done")) + 1);
    QCOMPARE(outcome.value->diagnostics.count(QStringLiteral("clipboard owner answered · 3.00 ms")), 2);
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
}

namespace {

QStringList traceLogLines;

void recordTraceLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && QByteArray(context.category) == "app.quorbel.velarix.trace")
        traceLogLines << message;
}

} // namespace

void SelectionTest::traceGoesToTheLogWhenAskedFor()
{
    // Off by default ...
    QVERIFY(!lcTrace().isDebugEnabled());
    traceLogLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTraceLog);
    {
        Scenario s;
        QVERIFY(s.run(TranslateOutputMode::automatic).value.has_value());
    }
    QVERIFY(traceLogLines.isEmpty());

    // ... on with the logging rules: one report per run, whatever its end, without the texts.
    QLoggingCategory::setFilterRules(QStringLiteral("app.quorbel.velarix.trace.debug=true"));
    {
        Scenario s;
        QVERIFY(s.run(TranslateOutputMode::automatic).value.has_value());
        Scenario failing;
        failing.translation = Translation::fails;
        QVERIFY(failing.run(TranslateOutputMode::automatic).error);
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QCOMPARE(traceLogLines.size(), 2);
    for (const QString &report : std::as_const(traceLogLines)) {
        QVERIFY2(report.contains(QStringLiteral("hot key released")), qPrintable(report));
        QVERIFY(!report.contains(QStringLiteral("Hello")));
    }
    QVERIFY(traceLogLines.at(0).contains(QStringLiteral("done")));
    QVERIFY(traceLogLines.at(1).contains(QStringLiteral("error")));
}

void SelectionTest::emojiCountsAsOneCharacter()
{
    Scenario s;
    s.selection = QStringLiteral("👩‍👩‍👧");
    const auto outcome = s.run(TranslateOutputMode::windowOnly);
    QVERIFY(outcome.value.has_value());
    QVERIFY(outcome.value->diagnostics.contains(QStringLiteral("chars: 1\n")));
}

QTEST_MAIN(SelectionTest)
void SelectionTest::terminalsShowTheTranslationInTheWindow_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<TerminalKind>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("selected");  // the user selected text in the terminal
    const int automatic = int(TranslateOutputMode::automatic);
    const int both = int(TranslateOutputMode::autoAndWindow);
    QTest::newRow("copy chord, auto") << QStringLiteral("konsole") << TerminalKind::copyChord << automatic << true;
    QTest::newRow("copy chord, auto and window") << QStringLiteral("konsole") << TerminalKind::copyChord << both << true;
    QTest::newRow("no copy chord, auto") << QStringLiteral("XTerm") << TerminalKind::selectionOnly << automatic << true;
    QTest::newRow("no copy chord, auto and window") << QStringLiteral("XTerm") << TerminalKind::selectionOnly << both
                                                    << true;
    QTest::newRow("no copy chord, nothing selected") << QStringLiteral("XTerm") << TerminalKind::selectionOnly
                                                     << automatic << false;
}

void SelectionTest::terminalsShowTheTranslationInTheWindow()
{
    QFETCH(QString, windowClass);
    QFETCH(TerminalKind, kind);
    QFETCH(int, mode);
    QFETCH(bool, selected);

    Scenario s;
    s.clipboard.writeAsOther(richClipboard());
    s.keys.setFocusedWindowClass(windowClass);
    s.terminals.setFocusedTerminal(kind);
    if (selected)
        s.terminals.setSelection(s.selection);
    else
        s.selection.clear();
    int changes = 0;
    connect(&s.clipboard, &MemoryClipboard::replaced, this, [&] { ++changes; });
    const auto outcome = s.run(TranslateOutputMode(mode));

    QVERIFY(outcome.finished);
    if (selected) {
        QVERIFY(outcome.value.has_value());
        QCOMPARE(outcome.value->translated, QStringLiteral("[DE] Hello world"));
        QVERIFY(!outcome.value->replaced);
        QVERIFY(outcome.value->showWindow);
    } else {
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error.has_value());
        QCOMPARE(error->kind(), TranslationError::Kind::emptyText);
    }
    QVERIFY(!s.pastePosted());
    QVERIFY(s.pasted.isEmpty());
    if (kind == TerminalKind::copyChord) {
        // Only the terminal's own copy chord.
        QCOMPARE(s.keys.posted().size(), 1);
        QCOMPARE(s.keys.posted().at(0).stroke, (KeyStroke{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}));
        QCOMPARE(s.terminals.reads(), 0);
    } else {
        // No keystroke at all, and the clipboard never touched.
        QVERIFY(s.keys.posted().isEmpty());
        QCOMPARE(s.terminals.reads(), 1);
        QCOMPARE(changes, 0);
    }
    QCOMPARE(s.clipboard.snapshot(), richClipboard());
    QVERIFY2(s.trace.report().contains(QStringLiteral("editable detect · terminal")) || !selected,
             qPrintable(s.trace.report()));
}

#include "tst_shell_selection.moc"
