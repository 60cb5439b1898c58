/*
 * Tests the Translation Window in two ways: the ManualTranslationModel on its own, and the real
 * window opened through ManualWindowPresenter on an in-memory desktop. FakeService stands in for
 * the translation service: it records each request and holds its answer behind a single-shot timer
 * until the test calls release, so a test can act while a translation is still in flight.
 * ModelFixture connects settings, the fake and one shared TranslationTrace to a model.
 * WindowFixture opens the window and connects the same fake to the view's own model. read() turns
 * the trace's report into the facts and timeline labels that the cases compare.
 */
#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"
#include "support/TestStores.h"
#include "LaidOutText.h"
#include "Views/ManualTranslationModel.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"
#include "Views/WindowOrigins.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/StateWait.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

using namespace velarix;

namespace {

// The translation service as the window sees it: records each request and answers when the
// test releases it, with a translation or a failure.
struct FakeService : QObject {
    // Where it marks its steps, as the translation service does: in the request's run, else
    // in the run current when the request comes.
    TranslationTrace *trace = nullptr;
    // Every request, in the order the model sent it; fakeTranslate appends it before it waits, so
    // a count can be checked right after a start.
    QList<TranslationRequest> requests;
    // What a released request answers with; a test may change it before calling release.
    QString reply = QStringLiteral("Hallo Welt");
    // When set, a released request throws badResponse instead of answering.
    bool fail = false;
    // Each translation waits for this timer's next timeout, so one release lets the translations
    // waiting at that moment go on.
    QTimer gate;

    // Single-shot, so one release gives one timeout and not a stream of them.
    FakeService() { gate.setSingleShot(true); }
    // A zero interval fires from the event loop, not inside release, so the waiting translation
    // resumes only when the test next lets events run, for example inside a QTRY_ check.
    void release() { gate.start(0); }
};

// Takes the request by value, so the coroutine keeps its own copy across the suspension. It marks
// "request ready", waits for the gate, marks "API HTTP end", and then either throws or returns the
// reply.
QCoro::Task<QString> fakeTranslate(FakeService *service, TranslationRequest request)
{
    service->requests << request;
    // Uses the request's own run when it carries one, else a run over the service's trace.
    // value_or builds its argument in either case, so trace must be set before any request
    // arrives.
    const TraceRun run = request.traceRun.value_or(TraceRun(*service->trace));
    run.mark(QStringLiteral("request ready"));
    co_await qCoro(&service->gate, &QTimer::timeout);
    run.mark(QStringLiteral("API HTTP end"));
    // The failure comes after the "API HTTP end" mark, so a failed run's timeline still shows both
    // of the fake's marks before the error.
    if (service->fail)
        throw TranslationError::badResponse();
    co_return service->reply;
}

// The trace's facts and its timeline labels (with details), from its report.
struct TraceView {
    // Key to value for each "key: value" line before the timeline, split at the first ": ", so a
    // value that itself holds ": " stays whole.
    QMap<QString, QString> meta;
    // One label per timeline line, with its first space-separated field dropped and any details
    // kept.
    QStringList events;
};

// Reads the report one line at a time. The "timeline" line switches from facts to events, and the
// first empty line after it ends the read. Before that point, lines with ": " become facts, except
// one starting with "generated". For example, the timeline line "  t API end · 7 chars" trims to
// "t API end · 7 chars", and the section from field 1 gives "API end · 7 chars".
TraceView read(const TranslationTrace &trace)
{
    TraceView view;
    bool timeline = false;
    for (const QString &line : trace.report().split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("timeline"))) {
            timeline = true;
            continue;
        }
        if (timeline) {
            if (line.isEmpty())
                break;
            view.events << line.trimmed().section(QLatin1Char(' '), 1).trimmed();
        } else if (line.contains(QLatin1String(": ")) && !line.startsWith(QLatin1String("generated"))) {
            view.meta.insert(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
        }
    }
    return view;
}

struct ModelFixture {
    test::TestStores stores;
    // Built from stores, which is declared first and so already exists when settings is
    // constructed.
    AppSettings settings{*stores.defaults, *stores.secrets};
    FakeService service;
    TranslationTrace trace;
    // What the model's hot-key callback returns; a case sets it to act as if a hot-key translation
    // were running.
    bool hotKeyRunning = false;
    std::unique_ptr<ManualTranslationModel> model;

    ModelFixture()
    {
        // The provider is set before the model is built, so the first run uses Velarix and its
        // default model, which the trace test expects.
        settings.setProvider(AIProvider::velarix);
        service.trace = &trace;
        model = std::make_unique<ManualTranslationModel>(settings, QStringLiteral("German"));
        // service.trace is set just above, before any request can reach fakeTranslate.
        attach(*model);
    }
    // Used both for the fixture's own model and for the model inside the window's view. The
    // lambdas capture the service and the fixture, so the fixture must outlive the model.
    void attach(ManualTranslationModel &m)
    {
        FakeService *s = &service;
        m.setTranslator([s](TranslationRequest request) { return fakeTranslate(s, std::move(request)); });
        m.setTrace(trace);
        m.setHotKeyTranslationRunning([this] { return hotKeyRunning; });
    }
};

// An open Translation Window whose translations go to the fake service, active and with the
// text to translate focused.
struct WindowFixture : ModelFixture {
    MemoryDesktop desktop;
    // Declared after the base's members, so settings and the fake exist before the window is
    // built.
    ManualWindowPresenter presenter{settings, desktop, {}};
    bool active = false; // the keys reach the window

    // Opens the window, connects the fake to the view's model, and asks for activation. active
    // records whether that happened within the wait, and window cases check it before sending
    // keys.
    WindowFixture()
    {
        presenter.showManualWindow();
        attach(model());
        panel()->activateWindow();
        active = QTest::qWaitForWindowActive(panel(), test::kStateWaitMs);
    }
    // Closes the window before the fixture's settings and service go away.
    ~WindowFixture() { presenter.closeManualWindow(); }
    VelarixKeyablePanel *panel() const { return presenter.panel(); }
    ManualTranslationView *view() const { return presenter.view(); }
    // This name hides the base's model member, so f.model() in the window cases always means the
    // model of the open view.
    ManualTranslationModel &model() const { return presenter.view()->model(); }
    // Types the text and translates it with Ctrl+Return, as a user does.
    void typeAndTranslate(const QString &text)
    {
        // The keys go to the source editor, and Ctrl+Return then starts the translation as the
        // window's shortcut.
        QTest::keyClicks(view()->sourceEditor(), text);
        QTest::keyClick(view()->sourceEditor(), Qt::Key_Return, Qt::ControlModifier);
    }
};

// A pair whose source is "Any Language", the automatic source that the window starts with.
LanguagePair pair(const QString &target, bool enabled = true)
{
    LanguagePair p;
    p.id = QUuid::createUuid();
    p.enabled = enabled;
    p.source = QStringLiteral("Any Language");
    p.target = target;
    return p;
}

} // namespace

class TranslationWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every case, because some cases switch the interface language and nothing
    // switches it back.
    void init() { setCurrentInterfaceLanguage(AppLanguage::english); }
    void theLargestAnswerShowsWithoutLayingItAllOut_data();
    void theLargestAnswerShowsWithoutLayingItAllOut();
    void defaultTarget_data();
    void defaultTarget();
    void enabledStates_data();
    void enabledStates();
    void successFillsThePromptAndTheTrace();
    void failuresShowTheErrorLine_data();
    void failuresShowTheErrorLine();
    void keychainUnlockedSinceTranslates();
    void lateResultAfterClosingIsDropped();
    void leavesARunningHotKeyTraceAlone();
    void stopsWritingOnceAnotherTranslationTookTheTrace();
    void copyUntilTheNextTranslation();
    void copyKeyInTheWindow_data();
    void copyKeyInTheWindow();
    void keysOutliveTheButtonsLabels_data();
    void keysOutliveTheButtonsLabels();
    void minimisingKeepsTheTranslationClosingDropsIt();
    void textsFollowTheInterfaceLanguage();
    void windowOpensOnceAndStartsFresh();
    void pickersNameTheirCaptionAndLanguage();
    void windowSizePinAndPosition();
    void aDragIsStoredOnceAtRest();
};

void TranslationWindowTest::defaultTarget_data()
{
    QTest::addColumn<QList<LanguagePair>>("pairs");
    QTest::addColumn<QString>("expected");
    // With no pair, and with only an "auto" target, the expected default is "English (US)".
    QTest::newRow("no pairs") << QList<LanguagePair>{} << "English (US)";
    QTest::newRow("only automatic targets") << QList<LanguagePair>{pair(QStringLiteral("auto"))} << "English (US)";
    // The disabled French pair and the "Any Language" target are passed over, and Japanese wins
    // over the later German, so the first enabled pair with a concrete target decides.
    QTest::newRow("first suitable enabled pair")
        << QList<LanguagePair>{pair(QStringLiteral("French"), false), pair(QStringLiteral("Any Language")),
                               pair(QStringLiteral("Japanese")), pair(QStringLiteral("German"))}
        << "Japanese";
}

void TranslationWindowTest::defaultTarget()
{
    QFETCH(QList<LanguagePair>, pairs);
    QFETCH(QString, expected);
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setPairs(pairs);
    QCOMPARE(ManualTranslationModel::defaultTarget(settings), expected);
}

void TranslationWindowTest::enabledStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("canTranslate");
    QTest::newRow("text and target") << "Hello" << "German" << true;
    // Whitespace alone counts as no text, just like the empty string.
    QTest::newRow("blank text") << " \n\t " << "German" << false;
    QTest::newRow("empty text") << "" << "German" << false;
    QTest::newRow("no target") << "Hello" << "" << false;
}

void TranslationWindowTest::enabledStates()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(bool, canTranslate);
    ModelFixture f;
    f.model->setSourceText(text);
    f.model->setTargetLanguage(target);
    QCOMPARE(f.model->canTranslate(), canTranslate);
    // Before any translation there is nothing to copy, whatever the inputs.
    QVERIFY(!f.model->canCopy());
    if (!canTranslate)
        return;
    // While translating neither button works, and a second start does nothing.
    f.model->startManualTranslation();
    QVERIFY(f.model->isTranslating());
    QVERIFY(!f.model->canTranslate());
    // The second start while the first one waits must send nothing, so the request count stays at
    // one.
    f.model->startManualTranslation();
    QCOMPARE(f.service.requests.size(), 1);
    // Once the answer arrives, both Copy and Translate become available again.
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    QVERIFY(f.model->canCopy());
    QVERIFY(f.model->canTranslate());
}

void TranslationWindowTest::successFillsThePromptAndTheTrace()
{
    ModelFixture f;
    // Each placeholder appears twice; the expected prompt shows that every occurrence is replaced.
    f.settings.setPromptTemplate(QStringLiteral("From {{source}} to {{target}}; again {{source}}/{{target}}."));
    // Leading spaces, a trailing newline, accented letters and an emoji with a skin-tone modifier,
    // to test both trimming and character counting.
    const QString text = QStringLiteral("  Crème brûlée 👍🏽\n");
    f.model->setSourceText(text);
    f.model->startManualTranslation();
    QCOMPARE(f.service.requests.size(), 1);
    const TranslationRequest request = f.service.requests.first();
    // The prompt speaks of automatic detection; the request and the trace keep the name.
    const QString automatic = automaticSourceWording();
    QCOMPARE(request.systemPrompt,
             QStringLiteral("From %1 to German; again %1/German.").arg(automatic));
    QCOMPARE(request.sourceLanguage, QStringLiteral("Any Language"));
    QCOMPARE(request.targetLanguage, QStringLiteral("German"));
    // The request carries the trimmed text, while the trace's count below uses the untrimmed one.
    QCOMPARE(request.text, QStringLiteral("Crème brûlée 👍🏽"));

    // Changing languages or text meanwhile does not touch the running translation.
    f.model->setTargetLanguage(QStringLiteral("French"));
    f.service.reply = QStringLiteral("Crème 👍🏽");
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    QCOMPARE(f.model->translatedText(), QStringLiteral("Crème 👍🏽"));
    QVERIFY(!f.model->hasError());

    const TraceView trace = read(f.trace);
    QCOMPARE(trace.meta.value(QStringLiteral("mode")), QStringLiteral("manual"));
    QCOMPARE(trace.meta.value(QStringLiteral("source")), QStringLiteral("Any Language"));
    QCOMPARE(trace.meta.value(QStringLiteral("target")), QStringLiteral("German"));
    QCOMPARE(trace.meta.value(QStringLiteral("provider")), QStringLiteral("Velarix"));
    QCOMPARE(trace.meta.value(QStringLiteral("model")), defaultModel(AIProvider::velarix));
    // Characters as the user sees them, of the untrimmed text: 2 + 12 + 1 + 1 + newline.
    QCOMPARE(trace.meta.value(QStringLiteral("chars")), QStringLiteral("17"));
    // "start" and "API begin" come from the model, and "request ready" and "API HTTP end" from
    // fakeTranslate. The 7 in "API end" counts the reply "Crème 👍🏽" as the user sees it: five
    // letters, a space, and the emoji with its modifier as one character.
    QCOMPARE(trace.events, (QStringList{"start", "API begin", "request ready", "API HTTP end", "API end · 7 chars"}));
}

void TranslationWindowTest::failuresShowTheErrorLine_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("message");
    // With the ChatGPT provider and no key, the request cannot be built, so the fake never sees
    // it.
    QTest::newRow("request cannot be built") << "no key" << "API key is not set. Open Settings and add your key.";
    QTest::newRow("keychain still locked")
        << "keychain locked" << "The keychain is locked, so the API key cannot be read; unlock it and try again.";
    QTest::newRow("translation fails") << "service fails" << "Unexpected response from the AI provider.";
}

// A first translation succeeds, so the case also checks that the failure afterwards clears the
// earlier translation.
void TranslationWindowTest::failuresShowTheErrorLine()
{
    QFETCH(QString, cause);
    QFETCH(QString, message);
    ModelFixture f;
    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    QVERIFY(!f.model->translatedText().isEmpty());

    // Only the failing service gets a second request; the other two causes fail while the request
    // is being built.
    const bool requestBuilt = cause == QLatin1String("service fails");
    if (cause == QLatin1String("no key")) {
        f.settings.setProvider(AIProvider::chatGPT);
        f.settings.setApiKey(QString());
    } else if (cause == QLatin1String("keychain locked")) {
        // A key is stored and reads are then made to fail as locked, so settings reports the key
        // as unreadable rather than missing.
        QVERIFY(KeychainStore(*f.stores.defaults, *f.stores.secrets).save(QStringLiteral("sk-1"),
                                                                           apiKeyAccount(AIProvider::chatGPT)));
        f.stores.secrets->failReads(SecretStore::Status::Locked);
        f.settings.setProvider(AIProvider::chatGPT);
        QCOMPARE(f.settings.apiKeyState(), APIKeyState::unreadable);
    } else {
        f.service.fail = true;
    }
    f.model->startManualTranslation();
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    QVERIFY(f.model->hasError());
    QCOMPARE(f.model->errorText(), message);
    QVERIFY(f.model->translatedText().isEmpty());
    // The error ends the timeline, with the same message the window shows.
    QCOMPARE(read(f.trace).events.last(), QStringLiteral("error · ") + message);
    QCOMPARE(f.service.requests.size(), requestBuilt ? 2 : 1);
}

void TranslationWindowTest::keychainUnlockedSinceTranslates()
{
    // The key could not be read while the keychain was locked; the user unlocked it since.
    ModelFixture f;
    QVERIFY(KeychainStore(*f.stores.defaults, *f.stores.secrets).save(QStringLiteral("sk-unlocked"),
                                                                       apiKeyAccount(AIProvider::chatGPT)));
    f.stores.secrets->failReads(SecretStore::Status::Locked);
    f.settings.setProvider(AIProvider::chatGPT);
    QCOMPARE(f.settings.apiKeyState(), APIKeyState::unreadable);
    // The keychain is unlocked again after settings last saw it locked; the start must read the
    // key afresh and not trust the earlier unreadable state.
    f.stores.secrets->failReads(std::nullopt);

    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    QTRY_COMPARE(f.service.requests.size(), 1);
    // The key read at start is the one stored in the keychain.
    QCOMPARE(f.service.requests.constFirst().apiKey, QStringLiteral("sk-unlocked"));
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    QVERIFY(!f.model->hasError());
    QVERIFY(!f.model->translatedText().isEmpty());
}

void TranslationWindowTest::lateResultAfterClosingIsDropped()
{
    ModelFixture f;
    // Counts every change the model announces, so a late result that touched the model would show
    // up here.
    QSignalSpy changed(f.model.get(), &ManualTranslationModel::changed);
    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    f.model->cancel();   // the window closed
    QVERIFY(!f.model->isTranslating());
    // Counted after the cancel, so only changes caused by the late answer would count.
    const int changes = changed.size();
    f.service.release();
    // The late answer is still noted in the trace, as "cancelled", even though the model ignores
    // it.
    QTRY_COMPARE(read(f.trace).events.last(), QStringLiteral("cancelled"));
    QCOMPARE(changed.size(), changes);
    QVERIFY(f.model->translatedText().isEmpty());
    QVERIFY(!f.model->hasError());

    // The window's model is gone before the result arrives: nothing is touched.
    f.model->startManualTranslation();
    // The model is destroyed while its translation waits. The coroutine resumes afterwards, and
    // only the trace, which the fixture owns, may be written.
    f.model.reset();
    f.service.release();
    QTRY_COMPARE(read(f.trace).events.last(), QStringLiteral("cancelled"));
}

void TranslationWindowTest::leavesARunningHotKeyTraceAlone()
{
    ModelFixture f;
    // A hot-key run owns the trace; with hotKeyRunning set, the manual translation must add no
    // fact and no event to it.
    f.trace.start({{QStringLiteral("mode"), QStringLiteral("replace")}});
    f.trace.mark(QStringLiteral("copy"));
    f.hotKeyRunning = true;
    const TraceView before = read(f.trace);

    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    // The manual translation still delivers its result; only its tracing is held back.
    QCOMPARE(f.model->translatedText(), QStringLiteral("Hallo Welt"));
    const TraceView after = read(f.trace);
    QCOMPARE(after.meta, before.meta);
    QCOMPARE(after.events, before.events);
}

void TranslationWindowTest::stopsWritingOnceAnotherTranslationTookTheTrace()
{
    ModelFixture f;
    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    // A hot-key translation starts, and finishes, while the manual one waits.
    f.trace.start({{QStringLiteral("mode"), QStringLiteral("replace")}});
    f.trace.mark(QStringLiteral("pasted"));
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    const TraceView trace = read(f.trace);
    QCOMPARE(trace.meta.value(QStringLiteral("mode")), QStringLiteral("replace"));
    QCOMPARE(trace.events, (QStringList{"start", "pasted"}));
}

void TranslationWindowTest::copyUntilTheNextTranslation()
{
    ModelFixture f;
    f.model->setSourceText(QStringLiteral("Hello"));
    f.model->startManualTranslation();
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
    f.model->copyManualTranslation();
    QVERIFY(f.model->copied());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));
    // A new start clears "copied" and disables Copy until its own answer arrives.
    f.model->startManualTranslation();
    QVERIFY(!f.model->copied());
    QVERIFY(!f.model->canCopy());
    // Lets the second run finish before the fixture goes.
    f.service.release();
    QTRY_VERIFY(!f.model->isTranslating());
}

void TranslationWindowTest::copyKeyInTheWindow_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copied");
    // Ctrl+C copies the whole translation wherever the focus is, unless the focused text box
    // holds a selection: then it copies that selection, as text boxes do.
    QTest::newRow("text to translate, nothing selected") << "sourceText" << "" << "Hallo Welt";
    QTest::newRow("translation, nothing selected") << "translation" << "" << "Hallo Welt";
    QTest::newRow("text to translate, a selection") << "sourceText" << "Hello" << "Hello";
    QTest::newRow("translation, a selection") << "translation" << "Welt" << "Welt";
}

void TranslationWindowTest::copyKeyInTheWindow()
{
    QFETCH(QString, focused);
    QFETCH(QString, selected);
    QFETCH(QString, copied);
    WindowFixture f;
    QVERIFY(f.active);
    QPlainTextEdit *editor = f.view()->sourceEditor();
    // WindowFixture leaves the focus in the text to translate.
    QVERIFY(editor->hasFocus());
    // Nothing to copy yet: the key leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    f.typeAndTranslate(QStringLiteral("Hello there"));
    QVERIFY(f.model().isTranslating());
    f.service.release();
    // Copy becomes enabled once the answer has arrived.
    QTRY_VERIFY(f.view()->copyButton()->isEnabled());

    // Looked up by object name, "sourceText" or "translation", as the data rows give it.
    QPlainTextEdit *box = f.view()->findChild<QPlainTextEdit *>(focused);
    QVERIFY(box);
    box->setFocus();
    if (!selected.isEmpty()) {
        // find returns a cursor that selects the first match, and setting it makes that text the
        // box's selection.
        QTextCursor cursor = box->document()->find(selected);
        QVERIFY(!cursor.isNull());
        box->setTextCursor(cursor);
    }
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // "Copied" says the whole translation went to the clipboard, and only then.
    const bool whole = selected.isEmpty();
    QCOMPARE(f.model().copied(), whole);
    QCOMPARE(f.view()->statusText(), whole ? QStringLiteral("Copied") : QStringLiteral("Esc to close"));
}

void TranslationWindowTest::keysOutliveTheButtonsLabels_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<bool>("copiedFirst");
    QTest::addColumn<AppLanguage>("language");
    // Each button's keys press it after its labels changed: Copy to "Copied", and every label
    // to another interface language.
    const QKeyCombination copy(Qt::ControlModifier, Qt::Key_C);
    const QKeyCombination translate(Qt::ControlModifier, Qt::Key_Return);
    const QKeyCombination translateKeypad(Qt::ControlModifier, Qt::Key_Enter);
    // Three key combinations times three label states make nine rows.
    for (auto [name, keys] : {std::pair{"Copy", copy}, std::pair{"Translate", translate},
                              std::pair{"Translate (keypad)", translateKeypad}}) {
        QTest::addRow("%s after Copied", name) << keys << true << AppLanguage::english;
        QTest::addRow("%s after a language change", name) << keys << false << AppLanguage::russian;
        QTest::addRow("%s after Copied and a language change", name) << keys << true << AppLanguage::german;
    }
}

void TranslationWindowTest::keysOutliveTheButtonsLabels()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(bool, copiedFirst);
    QFETCH(AppLanguage, language);
    WindowFixture f;
    QVERIFY(f.active);
    f.typeAndTranslate(QStringLiteral("Hello there"));
    f.service.release();
    QTRY_VERIFY(f.view()->copyButton()->isEnabled());
    QCOMPARE(f.service.requests.size(), 1);
    if (copiedFirst) {
        f.view()->copyButton()->click();
        QVERIFY(f.model().copied());
    }
    // Relabels the buttons while the window is open; the accessible-name check confirms that the
    // label really changed for every language other than English.
    f.settings.setAppLanguage(language);
    QCOMPARE(f.view()->translateButton()->accessibleName() == QLatin1String("Translate"),
             language == AppLanguage::english);

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The key goes to whichever widget has the focus, not to a button, so a shortcut must survive
    // the button being relabelled.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
    // Copy puts the whole translation on the clipboard. Either Translate key sends a second
    // request and leaves the clipboard alone.
    if (keys.key() == Qt::Key_C) {
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));
        QVERIFY(f.model().copied());
    } else {
        QCOMPARE(f.service.requests.size(), 2);
        QVERIFY(f.model().isTranslating());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        f.service.release();
        QTRY_VERIFY(!f.model().isTranslating());
    }
}

void TranslationWindowTest::minimisingKeepsTheTranslationClosingDropsIt()
{
    WindowFixture f;
    QVERIFY(f.active);
    f.typeAndTranslate(QStringLiteral("Hello"));
    QVERIFY(f.model().isTranslating());

    // Minimised while it runs: the translation still arrives and is shown.
    f.panel()->showMinimized();
    QVERIFY(f.panel()->isMinimized());
    QVERIFY(f.model().isTranslating());
    f.service.release();
    QTRY_VERIFY(!f.model().isTranslating());
    QCOMPARE(f.view()->translationArea()->toPlainText(), QStringLiteral("Hallo Welt"));
    f.panel()->showNormal();
    QCOMPARE(f.view()->translationArea()->toPlainText(), QStringLiteral("Hallo Welt"));

    // Closed while it runs: the result is dropped.
    f.model().startManualTranslation();
    QVERIFY(f.model().isTranslating());
    // Closing while a request waits; the late answer is then only noted as "cancelled".
    f.presenter.closeManualWindow();
    f.service.release();
    QTRY_COMPARE(read(f.trace).events.last(), QStringLiteral("cancelled"));
}

void TranslationWindowTest::textsFollowTheInterfaceLanguage()
{
    WindowFixture f;
    ManualTranslationView *view = f.view();
    SearchableLanguagePicker *target = view->targetPicker();
    // Set here so that the source picker's shown and spoken names can be checked in Russian later.
    f.model().setSourceLanguage(QStringLiteral("German"));
    // Opened before the language changes, so the test checks that the rows of an open list are
    // relabelled.
    target->click();
    QVERIFY(target->isOpen());
    // Collects every non-empty label text in the view, at the moment it is called.
    const auto captions = [view] {
        QStringList texts;
        for (const QLabel *label : view->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    };
    const auto rowNames = [target] {
        QStringList names;
        for (const VelarixListRowButton *row : target->popup()->rows())
            names << row->text();
        return names;
    };
    QVERIFY(captions().contains(QStringLiteral("Translation Window")));
    QVERIFY(rowNames().contains(QStringLiteral("Japanese")));

    // The setting alone relabels the open window, with no reopening.
    f.settings.setAppLanguage(AppLanguage::russian);
    QCOMPARE(f.panel()->windowTitle(), QStringLiteral("Окно перевода"));
    QCOMPARE(view->accessibleName(), QStringLiteral("Окно перевода"));
    const QStringList shown = captions();
    for (const char *text : {"Окно перевода", "Исходный язык", "Язык перевода", "Текст для перевода", "Перевод",
                             "Перевести", "Копировать", "Esc — закрыть"})
        QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
    QVERIFY2(!shown.contains(QStringLiteral("Translation Window")), qPrintable(shown.join(u'|')));
    QCOMPARE(view->sourceEditor()->placeholderText(), QStringLiteral("Введите или вставьте текст…"));
    QCOMPARE(view->sourceEditor()->accessibleName(), QStringLiteral("Текст для перевода"));
    QCOMPARE(view->translationArea()->placeholderText(), QStringLiteral("Здесь появится перевод."));
    QCOMPARE(view->translateButton()->accessibleName(), QStringLiteral("Перевести"));
    QCOMPARE(view->closeButton()->toolTip(), QStringLiteral("Закрыть (Esc)"));
    QCOMPARE(view->copyButton()->toolTip(), QStringLiteral("Копировать (Ctrl+C)"));

    // The pickers: the names they show and say, their description, and the open list, whose
    // names are in Russian and in Russian order after "Any Language".
    QCOMPARE(view->sourcePicker()->shownName(), QStringLiteral("Немецкий"));
    QCOMPARE(view->sourcePicker()->accessibleName(), QStringLiteral("Исходный язык: Немецкий"));
    QCOMPARE(target->accessibleDescription(), QStringLiteral("Открывает список языков с поиском"));
    QCOMPARE(target->popup()->searchField()->placeholderText(), QStringLiteral("Поиск или свой вариант…"));
    const QStringList names = rowNames();
    QVERIFY2(names.contains(QStringLiteral("Японский")), qPrintable(names.join(u'|')));
    // Sorted with a Russian collator, numeric and ignoring case; the shown list must already be in
    // that order.
    QStringList sorted = names;
    QCollator russian{QLocale(QLocale::Russian)};
    russian.setNumericMode(true);
    russian.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) { return russian(a, b); });
    QCOMPARE(names, sorted);
    // A name that matches no language offers a custom row built from the typed text.
    QTest::keyClicks(target->popup()->searchField(), QStringLiteral("klingon"));
    QVERIFY(target->popup()->customRow());
    QCOMPARE(target->popup()->customRow()->text(), QStringLiteral("Использовать «klingon»"));
}

void TranslationWindowTest::windowOpensOnceAndStartsFresh()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setPairs({pair(QStringLiteral("Japanese"))});
    MemoryDesktop desktop;
    int policyUpdates = 0;
    // Only the second of the three presenter callbacks is given; it counts activation-policy
    // updates.
    ManualWindowPresenter presenter(settings, desktop, {{}, [&] { ++policyUpdates; }, {}});

    presenter.showManualWindow();
    VelarixKeyablePanel *panel = presenter.panel();
    QVERIFY(panel && panel->isVisible());
    // While open and not pinned, the window sits at level 0 and the application has a regular
    // activation policy.
    QVERIFY(panel->promotesDockIcon());
    QCOMPARE(panel->level(), 0);
    QCOMPARE(desktop.activationPolicy(), ActivationPolicy::Regular);
    ManualTranslationView *view = presenter.view();
    QCOMPARE(view->model().sourceLanguage(), QStringLiteral("Any Language"));
    QCOMPARE(view->model().targetLanguage(), QStringLiteral("Japanese"));
    QCOMPARE(view->targetPicker()->selection(), QStringLiteral("Japanese"));
    // Translate waits for text and Copy waits for a translation, so both start disabled.
    QVERIFY(!view->translateButton()->isEnabled());
    QVERIFY(!view->copyButton()->isEnabled());
    QTest::keyClicks(view->sourceEditor(), QStringLiteral("Hello"));
    QVERIFY(view->translateButton()->isEnabled());
    QCOMPARE(view->statusText(), QStringLiteral("Esc to close"));

    // A second opening fronts the same window with its texts.
    presenter.showManualWindow();
    QCOMPARE(presenter.panel(), panel);
    QCOMPARE(presenter.view()->sourceEditor()->toPlainText(), QStringLiteral("Hello"));

    // Escape closes it; the next one starts empty.
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel, test::kStateWaitMs));
    // Escape closes and destroys the panel, and the close stores the window's origin.
    QTest::keyClick(view->sourceEditor(), Qt::Key_Escape);
    QVERIFY(!presenter.panel());
    QVERIFY(stores.defaults->contains(QStringLiteral("vx.manualWindow.originX")));
    presenter.showManualWindow();
    QVERIFY(presenter.view()->sourceEditor()->toPlainText().isEmpty());
    QCOMPARE(presenter.view()->model().sourceLanguage(), QStringLiteral("Any Language"));
    // The two openings and the close between them each update the policy, so there are at least
    // three updates.
    QVERIFY(policyUpdates >= 3);
    presenter.closeManualWindow();
}

void TranslationWindowTest::pickersNameTheirCaptionAndLanguage()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Reads the names through QAccessible, as a screen reader gets them, not through the widgets'
    // own getters.
    const auto spokenNames = [](ManualTranslationView &view) {
        return QStringList{QAccessible::queryAccessibleInterface(view.sourcePicker())->text(QAccessible::Name),
                           QAccessible::queryAccessibleInterface(view.targetPicker())->text(QAccessible::Name)};
    };
    // Built directly, without a presenter, with Japanese as the target.
    ManualTranslationView view(settings, QStringLiteral("Japanese"));
    QCOMPARE(spokenNames(view), (QStringList{"Source: Any Language", "Target: Japanese"}));
    // The description says what pressing a picker does, not the language again.
    QCOMPARE(QAccessible::queryAccessibleInterface(view.targetPicker())->text(QAccessible::Description),
             QStringLiteral("Opens a searchable list of languages"));

    // A language chosen in a picker, or set on the window, is said at once.
    view.targetPicker()->model().choose(QStringLiteral("French"));
    QCOMPARE(view.model().targetLanguage(), QStringLiteral("French"));
    view.model().setSourceLanguage(QStringLiteral("German"));
    QCOMPARE(spokenNames(view), (QStringList{"Source: German", "Target: French"}));

    // In the interface language, with the language as shown.
    setCurrentInterfaceLanguage(AppLanguage::russian);
    ManualTranslationView russian(settings, QStringLiteral("Japanese"));
    russian.model().setSourceLanguage(QStringLiteral("German"));
    QCOMPARE(spokenNames(russian), (QStringList{"Исходный язык: Немецкий", "Язык перевода: Японский"}));
}

void TranslationWindowTest::windowSizePinAndPosition()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setManualWindowSize(TranslationWindowSize::extraSmall);
    MemoryDesktop desktop;
    ManualWindowPresenter presenter(settings, desktop, {});
    presenter.showManualWindow();
    VelarixKeyablePanel *panel = presenter.panel();
    // At the extra-small size the frame is 430×390, and both pickers ask for the same size.
    QCOMPARE(panel->panelFrame().size(), QSize(430, 390));
    QCOMPARE(presenter.view()->sourcePicker()->sizeHint(), presenter.view()->targetPicker()->sizeHint());

    // Pinning floats it at level 3; unpinning brings it back to 0.
    presenter.view()->pinButton()->click();
    QVERIFY(panel->isFloatingPanel());
    QCOMPARE(panel->level(), 3);
    QCOMPARE(presenter.view()->pinButton()->toolTip(), QStringLiteral("Stop keeping window on top"));
    presenter.view()->pinButton()->click();
    QCOMPARE(panel->level(), 0);

    // A move is remembered once the window comes to rest.
    panel->setPanelFrameOrigin(QPoint(33, 44));
    // Stored per window kind and size, and only once the window is at rest, hence the waiting
    // check.
    QTRY_COMPARE(loadWindowOrigin(WindowOriginKind::manual, QSize(430, 390)), QPoint(33, 44));

    // The size setting resizes the open window; both large sizes give 190 wide pickers.
    const int pickerAt170 = presenter.view()->sourcePicker()->sizeHint().width() + (170 - 125);
    settings.setManualWindowSize(TranslationWindowSize::large);
    QCOMPARE(panel->panelFrame().size(), QSize(780, 680));
    const int large = presenter.view()->sourcePicker()->sizeHint().width();
    settings.setManualWindowSize(TranslationWindowSize::extraLarge);
    QCOMPARE(panel->panelFrame().size(), QSize(940, 800));
    QCOMPARE(presenter.view()->sourcePicker()->sizeHint().width(), large);
    QCOMPARE(large, pickerAt170 + 20);
    presenter.closeManualWindow();
}

void TranslationWindowTest::aDragIsStoredOnceAtRest()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setManualWindowSize(TranslationWindowSize::extraSmall); // room to move on the screen
    MemoryDesktop desktop;
    ManualWindowPresenter presenter(settings, desktop, {});
    presenter.showManualWindow();
    VelarixKeyablePanel *panel = presenter.panel();
    const QSize size = panel->panelFrame().size();
    const auto stored = [&] { return loadWindowOrigin(WindowOriginKind::manual, size); };
    // Moves the frame through steps origins, one px right per step and half a px down, and returns
    // the last one. With from (10, 20) and 120 steps, the last step is i = 119, giving (129, 79).
    const auto drag = [&](QPoint from, int steps) {
        for (int i = 0; i < steps; ++i)
            panel->setPanelFrameOrigin(from + QPoint(i, i / 2));
        return from + QPoint(steps - 1, (steps - 1) / 2);
    };

    // A drag of 120 steps writes nothing while it goes on, then its end once, in one write.
    int writes = stores.defaults->writeCount();
    const QPoint dropped = drag(QPoint(10, 20), 120);
    // Nothing is written during the drag, and fresh stores hold no origin yet.
    QCOMPARE(stores.defaults->writeCount(), writes);
    QCOMPARE(stored(), std::nullopt);
    // After the quiet time the final origin is written, in exactly one write.
    QTRY_COMPARE(stored(), dropped);
    QCOMPARE(stores.defaults->writeCount(), writes + 1);
    // Waiting twice the quiet time shows that no second write follows.
    QTest::qWait(int(2 * WindowOriginRecorder::kQuietTime.count()));
    QCOMPARE(stores.defaults->writeCount(), writes + 1);

    // Closed before the drag came to rest: the close stores it, once.
    writes = stores.defaults->writeCount();
    // Ten steps from (20, 30) end at (29, 34), which the close must store at once.
    const QPoint closedAt = drag(QPoint(20, 30), 10);
    presenter.closeManualWindow();
    QCOMPARE(stored(), closedAt);
    QCOMPARE(stores.defaults->writeCount(), writes + 1);
    QTest::qWait(int(2 * WindowOriginRecorder::kQuietTime.count()));
    QCOMPARE(stores.defaults->writeCount(), writes + 1);

    // Velarix quits before the drag came to rest: the position is stored on the way out.
    presenter.showManualWindow();
    panel = presenter.panel();
    writes = stores.defaults->writeCount();
    const QPoint quitAt = drag(QPoint(30, 40), 10);
    // The position reached in this drag is not stored yet; the stored value is still the one from
    // the close.
    QCOMPARE(stored(), closedAt);
    // Emits the application's aboutToQuit signal directly, as a quit would, and the pending
    // position is written during it.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    QCOMPARE(stored(), quitAt);
    QCOMPARE(stores.defaults->writeCount(), writes + 1);
    presenter.closeManualWindow();
}

void TranslationWindowTest::theLargestAnswerShowsWithoutLayingItAllOut_data()
{
    // The most a short request's answer may bring.
    test::addLongTranslationRows(1024 * 1024);
}

void TranslationWindowTest::theLargestAnswerShowsWithoutLayingItAllOut()
{
    QFETCH(QString, text);
    WindowFixture f;
    QVERIFY(f.active);
    f.service.reply = text;
    f.typeAndTranslate(QStringLiteral("Hello"));
    QVERIFY(f.model().isTranslating());
    f.service.release();
    // Waits with no timeout for as long as the large answer takes to arrive.
    while (f.model().isTranslating())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LongTextArea *area = f.view()->translationArea();
    QCOMPARE(area->text(), text);
    QScrollBar *bar = area->verticalScrollBar();
    // The answer must be long enough to scroll.
    QVERIFY(bar->maximum() > 0);
    // Scrolls to the end and back, repainting each time, so both ends of the text are drawn.
    for (int value : {bar->maximum(), 0}) {
        bar->setValue(value);
        area->viewport()->repaint();
    }
    // Fewer than 64 Ki characters laid out, although the text holds up to 1 Mi, so only the parts
    // that were shown got a layout.
    QVERIFY2(test::laidOutCharacters(*area->document()) < 64 * 1024,
             qPrintable(QString::number(test::laidOutCharacters(*area->document()))));
    // Escape still closes the window.
    QTest::keyClick(area, Qt::Key_Escape);
    // Escape in the long translation area still closes the window.
    QVERIFY(!f.presenter.panel() || !f.presenter.panel()->isVisible());
}

QTEST_MAIN(TranslationWindowTest)
#include "tst_translation_window.moc"
