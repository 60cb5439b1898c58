// The application model's hot-key road, the hot keys, the Alt + right-click menu and the
// permission flow, on the in-memory desktop and virtual time.

#include "ShellFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/ServicesProvider.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/SettingsWindowController.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ShellWindows.h"
#include "support/StateWait.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

// Builds a KeyChord from a key code and a set of KeyChord modifier bits, so table rows and pairs
// can write a chord inline.
KeyChord chord(quint32 keyCode, quint32 modifiers)
{
    return KeyChord{keyCode, modifiers};
}

// The chords the fixture's two pairs are bound to, both with Control and Option held; tests press
// them through the grabber by keyCode and carbonModifiers.
const KeyChord kCtrlAltT = chord(17, KeyChord::control | KeyChord::option);
const KeyChord kCtrlAltY = chord(16, KeyChord::control | KeyChord::option);

// Each call draws a fresh random id, so two pairs with the same source and target are still told
// apart, which optionClickMenu depends on; a pair is enabled unless told otherwise.
LanguagePair makePair(const QString &source, const QString &target, std::optional<KeyChord> hotKey, bool enabled = true)
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = source;
    pair.target = target;
    pair.hotKey = hotKey;
    pair.enabled = enabled;
    return pair;
}

// The windows, played by the test: records what was shown and holds the alert open until
// the test dismisses it.
class FakeWindows final : public QObject, public ShellWindows {
    Q_OBJECT
public:
    // Ordered log of what the model asked the windows to do, plus the "status: " lines
    // ModelFixture appends on every status change; tests compare it as a whole list, so order
    // counts.
    QStringList events;
    // One entry per alert: the description shown and whether the permission choice was offered;
    // appended before the alert starts waiting.
    QList<std::pair<QString, bool>> alerts;
    // Counts of onboarding and manual window requests; hotKeyPressReachesModel waits for
    // manualShown to reach one.
    int onboardingShown = 0;
    int manualShown = 0;
    // Set by reopen rows to decide what the two bring-to-front calls report.
    bool manualVisible = false;
    bool onboardingVisible = false;

    void showResultWindow(const QString &, const QString &translated, const QString &) override
    {
        events << QStringLiteral("result window: ") + translated;
    }
    void showResultWindowWithoutFocus(const QString &, const QString &translated, const QString &) override
    {
        events << QStringLiteral("result window without focus: ") + translated;
    }
    void showManualWindow() override { ++manualShown; }
    void showOnboardingWindow() override { ++onboardingShown; }
    // Reports whether the manual window is visible and logs "manual window fronted" only then, so
    // reopen can compare the joined events with the row's expected string.
    bool bringManualWindowToFrontIfVisible() override
    {
        if (manualVisible)
            events << QStringLiteral("manual window fronted");
        return manualVisible;
    }
    bool bringOnboardingToFrontIfVisible() override
    {
        if (onboardingVisible)
            events << QStringLiteral("onboarding fronted");
        return onboardingVisible;
    }
    // Always false, whatever onboardingVisible holds; that field only drives
    // bringOnboardingToFrontIfVisible.
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override {}
    // Logs "alert" at once, before the returned task waits; the without-focus variant logs a
    // different text, which outcomeTakesTheKeyboardOnlyWhereThePressWas uses to tell the two
    // apart.
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool offerPermission) override
    {
        events << QStringLiteral("alert");
        return alert(std::move(description), offerPermission);
    }
    QCoro::Task<TranslationAlertChoice> presentTranslationErrorWithoutFocus(QString description,
                                                                           bool offerPermission) override
    {
        events << QStringLiteral("alert without focus");
        return alert(std::move(description), offerPermission);
    }

Q_SIGNALS:
    // Emitted by the test with a TranslationAlertChoice cast to int; it ends the alert currently
    // waiting in alert().
    void dismissed(int choice);

private:
    // Records the alert, then suspends until dismissed is emitted and turns its int back into a
    // TranslationAlertChoice; until then the model's failed run cannot finish, which is how
    // failureKeepsBusyUntilAlertIsDismissed holds the model busy.
    QCoro::Task<TranslationAlertChoice> alert(QString description, bool offerPermission)
    {
        alerts.append({description, offerPermission});
        const int choice = co_await qCoro(this, &FakeWindows::dismissed);
        co_return TranslationAlertChoice(choice);
    }
};

// One record per call of the fake translate function: the pair's id, the mode and auto-replace
// flag the model passed, and the virtual time in ms at which the call began.
struct Run {
    QUuid pair;
    TranslateOutputMode mode;
    bool autoReplace;
    qint64 at;
};

// Runs the task on virtual time to its end; none when it did not end.
template<typename T>
std::optional<T> awaitWithTimers(VirtualTimers &timers, QCoro::Task<T> task)
{
    // Result and completion flag live in shared_ptrs handed to the runner as parameters: a lambda
    // coroutine keeps its parameters in its own frame, whereas captures would live in the
    // temporary lambda object that is gone once the call returns.
    auto result = std::make_shared<std::optional<T>>();
    auto done = std::make_shared<bool>(false);
    // The lambda is invoked on the spot; keeping its task in runner keeps the coroutine alive
    // while runUntil turns virtual time.
    auto runner = [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> out,
                     std::shared_ptr<bool> finished) -> QCoro::Task<void> {
        *out = co_await std::move(inner);
        *finished = true;
    }(std::move(task), result, done);
    // Uses runUntil's default bound and ignores its return; if the task never ends, result stays
    // empty and the caller sees no value.
    timers.runUntil([&] { return *done; });
    return *result;
}

// Chooses what the fake translate function in ModelFixture returns or throws once its runTime has
// passed; each value maps to one case of the switch there.
enum class RunOutcome {
    pasted,
    shownInWindow,
    pastedAndWindow,
    focusMoved,
    focusMovedBeforeCopy,
    notPasted,
    unconfirmed,
    fails,
    deniedAccess,
};

// Builds on ShellFixture's fakes: hotKeys uses its grabber, optionClick its pointer, permission,
// timers and settings. Members initialise in declaration order, so first and second exist before
// the constructor body puts them into the settings.
struct ModelFixture : ShellFixture {
    FakeWindows windows;
    HotKeyManager hotKeys{grabber};
    OptionClickMenuManager optionClick{pointer, *permission, timers, *settings};
    std::unique_ptr<AppModel> model;
    QList<Run> runs;
    // How long each fake run sleeps on virtual time; with the default of 100 ms, advancing 200 ms
    // carries a run to its outcome.
    std::chrono::milliseconds runTime = 100ms;
    // Read when the run ends, not when it starts, so a test may set it after the press and before
    // advancing time.
    RunOutcome outcome = RunOutcome::pasted;
    QStringList statuses;
    // The status texts abbreviate these pairs as EN-US-DE and ANY-FR.
    LanguagePair first = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltT);
    LanguagePair second = makePair(QStringLiteral("Any Language"), QStringLiteral("French"), kCtrlAltY);

    // Both flags default to on. Onboarding is marked seen and the Alt + right-click menu is off,
    // so the model starts from the plain "Ready" status that idleStatusFollowsTheInterfaceLanguage
    // checks.
    explicit ModelFixture(bool autoReplace = true, bool doublePress = true)
    {
        settings->setPairs({first, second});
        settings->setAutoReplace(autoReplace);
        settings->setDoubleHotKeyWindow(doublePress);
        settings->setHasSeenOnboarding(true);
        settings->setOptionRightClickMenu(false);
        // The model gets a translate function that records the run at the moment of the call,
        // sleeps runTime on virtual time, then returns or throws according to outcome, so every
        // test controls both timing and result.
        model = std::make_unique<AppModel>(
            *settings, hotKeys, optionClick, *permission, timers, windows,
            [this](LanguagePair pair, TranslateOutputMode mode, bool autoReplaceFlag) -> QCoro::Task<TranslateSelectionResult> {
                runs.append({pair.id, mode, autoReplaceFlag, timers.nowMs()});
                co_await timers.sleep(runTime);
                switch (outcome) {
                case RunOutcome::fails:
                    // A provider failure; failureKeepsBusyUntilAlertIsDismissed expects it to end
                    // in an alert without the permission choice.
                    throw TranslationError::http(502, QStringLiteral("bad gateway"));
                case RunOutcome::deniedAccess:
                    // The access failure, whose alert offers the permission choice.
                    throw TranslationError::accessibilityDenied();
                case RunOutcome::pasted:
                    co_return TranslateSelectionResult{"a", "b", true, false, "d"};
                case RunOutcome::shownInWindow:
                    co_return TranslateSelectionResult{"a", "b", false, true, "d"};
                case RunOutcome::pastedAndWindow:
                    co_return TranslateSelectionResult{"a", "b", true, true, "d"};
                case RunOutcome::focusMoved:
                    co_return TranslateSelectionResult{"a", "b", false, true, "d", true};
                case RunOutcome::focusMovedBeforeCopy:
                    // Empty texts and no window: successOutcome expects the model to show nothing
                    // and go back to "Ready".
                    co_return TranslateSelectionResult{{}, {}, false, false, "d", true};
                case RunOutcome::notPasted:
                    co_return TranslateSelectionResult{"a", "b", false, true, "d", false, true};
                case RunOutcome::unconfirmed:
                    co_return TranslateSelectionResult{"a", "b", false, true, "d", false, false, true};
                }
                // Reached by no listed enumerator; it gives the coroutine a return on every path.
                co_return TranslateSelectionResult{};
            });
        // Every status change lands in statuses and, prefixed with "status: ", in windows.events,
        // so event lists show window actions and status lines in the order they happened.
        QObject::connect(model.get(), &AppModel::statusChanged, [this] {
            statuses << model->status();
            windows.events << QStringLiteral("status: ") + model->status();
        });
        timers.advanceBy(0ms);  // the deferred start
        // Taken after the deferred start has run, so Run.at minus start and elapsed() count from
        // the moment the model is ready.
        start = timers.nowMs();
    }

    qint64 start = 0;
    qint64 elapsed() const { return timers.nowMs() - start; }
    // Goes straight to handleHotKey with the pair's id, skipping the grabber;
    // hotKeyPressReachesModel covers the grabber path.
    void press(const LanguagePair &pair) { model->handleHotKey(pair.id); }
};

} // namespace

// QtTest runs these private slots in declaration order, feeding each slot from the _data slot of
// the same name.
class AppTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doublePress_data();
    void doublePress();
    void doublePressStatus();
    void pressWhileBusyIsDropped();
    void disabledOrDeletedPairDoesNothing();
    void successOutcome_data();
    void successOutcome();
    void failureKeepsBusyUntilAlertIsDismissed_data();
    void failureKeepsBusyUntilAlertIsDismissed();
    void outcomeTakesTheKeyboardOnlyWhereThePressWas_data();
    void outcomeTakesTheKeyboardOnlyWhereThePressWas();
    void hotKeyPressReachesModel();

    void hotKeyIdsArePositions();
    void manualChord_data();
    void manualChord();
    void hotKeyRegistrationIsRepeatable();
    void hotKeysStayGrabbedWhereTheirChordStays();
    void chordsHeldByOthersAreNoted();
    void hotKeyDispatch();

    void permissionState_data();
    void permissionState();
    void promptDeduplication_data();
    void promptDeduplication();
    void noPromptWhileOnboardingIsVisible();
    void launchCheck_data();
    void launchCheck();
    void afterOnboardingCheck();
    void relaunch_data();
    void relaunch();
    void stateWatchedByTimer();

    void optionClickStates();
    void optionClickGrabRefused();
    void optionClickMenu();
    void optionClickChoice_data();
    void optionClickChoice();
    void idleStatus_data();
    void idleStatus();

    void servicesRequest_data();
    void servicesRequest();
    void servicesTimeout();

    void activationPolicyFollowsWindows();
    void reopen_data();
    void reopen();
    void idleStatusFollowsTheInterfaceLanguage();
};

// ---- the hot-key road --------------------------------------------------------------------

void AppTest::doublePress_data()
{
    // pressesAt holds press times as ms offsets from the fixture's start; expectedModes and
    // expectedAt give, run by run, the mode as an int and the offset at which the run began.
    QTest::addColumn<bool>("autoReplace");
    QTest::addColumn<bool>("doublePress");
    QTest::addColumn<QList<int>>("pressesAt");
    QTest::addColumn<QList<int>>("expectedModes");
    QTest::addColumn<QList<int>>("expectedAt");

    // The modes go in as ints so they fit the QList<int> columns.
    const int automatic = int(TranslateOutputMode::automatic);
    const int both = int(TranslateOutputMode::autoAndWindow);
    // With double press on, a lone press waits the 1 s window and then runs in automatic mode, so
    // the run begins at 1000.
    QTest::newRow("one press: auto after 1 s") << true << true << QList<int>{0} << QList<int>{automatic}
                                               << QList<int>{1000};
    QTest::newRow("two presses within 1 s: autoAndWindow at once")
        << true << true << QList<int>{0, 400} << QList<int>{both} << QList<int>{400};
    // Presses at 0 and 400 pair up and run at once at 400; the press at 600 opens a fresh wait, so
    // its single run begins at 600 + 1000 = 1600.
    QTest::newRow("a third press waits again") << true << true << QList<int>{0, 400, 600}
                                               << QList<int>{both, automatic} << QList<int>{400, 1600};
    // The first wait ends at 1000 before the second press, which at 1200 opens its own wait and
    // runs at 2200.
    QTest::newRow("presses 1.2 s apart are two singles")
        << true << true << QList<int>{0, 1200} << QList<int>{automatic, automatic} << QList<int>{1000, 2200};
    // Without auto-replace no second press is awaited: each press runs at its own time in
    // automatic mode.
    QTest::newRow("auto-replace off: every press at once")
        << false << true << QList<int>{0, 400} << QList<int>{automatic, automatic} << QList<int>{0, 400};
    QTest::newRow("double press off: at once") << true << false << QList<int>{0} << QList<int>{automatic}
                                               << QList<int>{0};
}

void AppTest::doublePress()
{
    QFETCH(bool, autoReplace);
    QFETCH(bool, doublePress);
    QFETCH(QList<int>, pressesAt);
    QFETCH(QList<int>, expectedModes);
    QFETCH(QList<int>, expectedAt);

    ModelFixture f(autoReplace, doublePress);
    for (int at : pressesAt) {
        // Advances by the gap between the target time and now, so each press lands exactly at its
        // offset; the rows list their presses in rising order.
        f.timers.advanceBy(std::chrono::milliseconds(f.start + at - f.timers.nowMs()));
        f.press(f.first);
    }
    // Three seconds cover the latest expected run (1600 or 2200 ms) plus its 100 ms of runTime.
    f.timers.advanceBy(3000ms);

    // Run count must match, and each run is checked for mode, start time, pair and the
    // auto-replace flag passed through unchanged.
    QCOMPARE(f.runs.size(), expectedModes.size());
    for (qsizetype i = 0; i < f.runs.size(); ++i) {
        QCOMPARE(int(f.runs.at(i).mode), expectedModes.at(i));
        QCOMPARE(f.runs.at(i).at - f.start, qint64(expectedAt.at(i)));
        QCOMPARE(f.runs.at(i).pair, f.first.id);
        QCOMPARE(f.runs.at(i).autoReplace, autoReplace);
    }
}

void AppTest::doublePressStatus()
{
    ModelFixture f;
    // Captured rather than written out, so the check holds whatever the idle text is.
    const QString ready = f.model->status();
    f.press(f.first);
    QCOMPARE(f.model->status(), ready);  // a first press changes nothing yet
    // The first press is held as pending for its pair while the double-press window is open.
    QVERIFY(f.model->hasPendingPress(f.first.id));
    f.timers.advanceBy(300ms);
    // The second press comes 300 ms later, inside the window: the pending press is used up and the
    // run starts at once.
    f.press(f.first);
    QVERIFY(!f.model->hasPendingPress(f.first.id));
    // The first two statuses are the double-press trigger text and then the translating text.
    QCOMPARE(f.statuses.mid(0, 2),
             (QStringList{QStringLiteral("Hotkey ×2 → EN-US-DE"), QStringLiteral("Translating EN-US-DE…")}));
    // Presses of different pairs wait independently.
    f.timers.advanceBy(200ms);
    // Pressed at 500 ms, after the first pair's run ended at 400 ms; it waits on its own, with
    // nothing pending for the first pair.
    f.press(f.second);
    QVERIFY(f.model->hasPendingPress(f.second.id));
    QVERIFY(!f.model->hasPendingPress(f.first.id));
}

void AppTest::pressWhileBusyIsDropped()
{
    // Double press off so the press runs at once; a 5 s runTime keeps the model busy across the
    // second press.
    ModelFixture f(true, false);
    f.runTime = 5000ms;
    f.press(f.first);
    QVERIFY(f.model->isBusy());
    f.timers.advanceBy(2000ms);
    // Pressed at 2000 ms while busy: dropped, though the trigger text still replaces the status.
    f.press(f.second);
    QCOMPARE(f.model->status(), QStringLiteral("Hotkey → ANY-FR"));  // the trigger's text stays
    // Now at 6000 ms, past the first run's end at 5000 ms: one run in all, and the status shows
    // its outcome.
    f.timers.advanceBy(4000ms);
    QCOMPARE(f.runs.size(), 1);
    QVERIFY(!f.model->isBusy());
    QCOMPARE(f.model->status(), QStringLiteral("Done · EN-US-DE"));
    // Nothing was queued: no further run later.
    f.timers.advanceBy(10000ms);
    QCOMPARE(f.runs.size(), 1);
}

void AppTest::disabledOrDeletedPairDoesNothing()
{
    ModelFixture f(true, false);
    LanguagePair disabled = f.first;
    disabled.enabled = false;
    // The first pair is stored disabled, so its press finds nothing to run.
    f.settings->setPairs({disabled, f.second});
    f.press(f.first);
    // An id no pair has, as after a pair is deleted.
    f.model->handleHotKey(QUuid::createUuid());
    f.timers.advanceBy(2000ms);
    QVERIFY(f.runs.isEmpty());
    // No run and not a single status change for either press.
    QVERIFY(f.statuses.isEmpty());
}

void AppTest::successOutcome_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("events");
    // Each row lists the events expected after the press, once the run's outcome is shown: window
    // calls and status lines in order.
    QTest::newRow("pasted") << int(RunOutcome::pasted) << QStringList{"status: Done · EN-US-DE"};
    QTest::newRow("shown in the window") << int(RunOutcome::shownInWindow)
                                         << QStringList{"result window: b", "status: Translated · EN-US-DE"};
    QTest::newRow("pasted and shown") << int(RunOutcome::pastedAndWindow)
                                      << QStringList{"result window: b", "status: Done · EN-US-DE"};
    // The user went on to another window: the result window leaves them the keyboard.
    QTest::newRow("focus moved") << int(RunOutcome::focusMoved)
                                 << QStringList{"result window without focus: b", "status: Translated · EN-US-DE"};
    // The paste did not happen (nobody read it, or its keystroke could not go out): the
    // translation shows without taking the keyboard, and the status says so.
    QTest::newRow("not pasted") << int(RunOutcome::notPasted)
                                << QStringList{"result window without focus: b", "status: Not pasted · EN-US-DE"};
    // Whether the paste landed could not be told: the translation shows, without the keyboard.
    QTest::newRow("paste unconfirmed") << int(RunOutcome::unconfirmed)
                                       << QStringList{"result window without focus: b", "status: Translated · EN-US-DE"};
    // ... before the copy: nothing was copied, nothing translated, nothing shown.
    QTest::newRow("focus moved before the copy") << int(RunOutcome::focusMovedBeforeCopy)
                                                 << QStringList{"status: Ready"};
}

void AppTest::successOutcome()
{
    QFETCH(int, outcome);
    QFETCH(QStringList, events);
    // Double press off so the run starts at the press; the events logged by the press itself are
    // cleared so only the outcome's remain.
    ModelFixture f(true, false);
    f.outcome = RunOutcome(outcome);
    f.press(f.first);
    QVERIFY(f.model->isBusy());
    f.windows.events.clear();
    // 200 ms passes the 100 ms runTime.
    f.timers.advanceBy(200ms);
    QCOMPARE(f.windows.events, events);
    QVERIFY(!f.model->isBusy());
}

void AppTest::failureKeepsBusyUntilAlertIsDismissed_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("offersPermission");
    // choice is the TranslationAlertChoice the test dismisses the alert with; prompts and
    // relaunches count what that choice leads to.
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<int>("relaunches");
    const int dismissed = int(TranslationAlertChoice::dismissed);
    QTest::newRow("provider error, OK") << int(RunOutcome::fails) << false << dismissed << 0 << 0;
    QTest::newRow("no access, cancel") << int(RunOutcome::deniedAccess) << true << dismissed << 0 << 0;
    // Choosing to request permission shows one prompt; choosing relaunch starts one relaunch.
    QTest::newRow("no access, request permission")
        << int(RunOutcome::deniedAccess) << true << int(TranslationAlertChoice::requestPermission) << 1 << 0;
    QTest::newRow("no access, relaunch") << int(RunOutcome::deniedAccess) << true
                                         << int(TranslationAlertChoice::relaunch) << 0 << 1;
}

void AppTest::failureKeepsBusyUntilAlertIsDismissed()
{
    QFETCH(int, outcome);
    QFETCH(bool, offersPermission);
    QFETCH(int, choice);
    QFETCH(int, prompts);
    QFETCH(int, relaunches);

    ModelFixture f(true, false);
    // Access is untrusted in every row, so accessibilityState reads Denied and a permission
    // request can show a prompt.
    f.access.setTrusted(false);
    f.outcome = RunOutcome(outcome);
    f.press(f.first);
    // Past the run's end: the error alert is up and still waiting.
    f.timers.advanceBy(200ms);

    QCOMPARE(f.windows.alerts.size(), 1);
    QCOMPARE(f.windows.alerts.first().second, offersPermission);
    QVERIFY(f.model->isBusy());
    QCOMPARE(f.model->status(), QStringLiteral("Error"));
    // The model's last error is the very description the alert was given.
    QCOMPARE(f.model->lastError(), std::optional<QString>(f.windows.alerts.first().first));
    QVERIFY(!f.windows.alerts.first().first.isEmpty());
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Denied);

    // The error stays through the idle-status refreshes.
    f.settings->setOptionRightClickMenu(true);
    // Menu wanted and enabled, then an idle refresh: the "Error" status is not replaced by the
    // menu's idle line.
    f.optionClick.setEnabled(true);
    f.model->refreshIdleStatus();
    QCOMPARE(f.model->status(), QStringLiteral("Error"));

    // While the alert is up, triggers are dropped (their status text shows).
    f.timers.advanceBy(5000ms);
    // Pressed at 5200 ms, still behind the undismissed alert: no second run, only the trigger's
    // text.
    f.press(f.second);
    f.timers.advanceBy(100ms);
    QCOMPARE(f.runs.size(), 1);
    QCOMPARE(f.model->status(), QStringLiteral("Hotkey → ANY-FR"));
    QVERIFY(f.model->isBusy());

    // Ends the alert with the row's choice; the zero advance lets the model's continuation run
    // before the checks.
    Q_EMIT f.windows.dismissed(choice);
    f.timers.advanceBy(0ms);
    QVERIFY(!f.model->isBusy());
    QCOMPARE(f.access.promptsShown(), prompts);
    QCOMPARE(f.desktop.relaunches().size(), relaunches);
}

// How the run in the focus test is started: a hot key with double press off, a hot key whose
// double-press wait runs out, or an Alt + right-click choice for window-only output.
enum class Trigger { hotKey, hotKeyAfterTheDoublePressWait, altRightClickWindowOnly };

void AppTest::outcomeTakesTheKeyboardOnlyWhereThePressWas_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("probe");       // the model is told where the focus is
    QTest::addColumn<qint64>("atPress");   // the focus window as the press is made (0: none)
    QTest::addColumn<qint64>("atOutcome"); // ... and as its outcome shows
    QTest::addColumn<QStringList>("shown");
    // Short names for the row values; taken and left are the two result window calls, alert and
    // quietAlert the two alert calls.
    const int hotKey = int(Trigger::hotKey);
    const int window = int(RunOutcome::shownInWindow);
    const int fails = int(RunOutcome::fails);
    const int denied = int(RunOutcome::deniedAccess);
    const QStringList taken{"result window: b"};
    const QStringList left{"result window without focus: b"};
    const QStringList alert{"alert"};
    const QStringList quietAlert{"alert without focus"};
    // Ids 11 and 22 are two program windows; equal ids mean the focus stayed where the press was.
    QTest::newRow("result window, focus stays") << hotKey << window << true << 11LL << 11LL << taken;
    QTest::newRow("result window, focus moved") << hotKey << window << true << 11LL << 22LL << left;
    QTest::newRow("pasted and shown, focus moved")
        << hotKey << int(RunOutcome::pastedAndWindow) << true << 11LL << 22LL << left;
    // The run saw the focus move before its paste, and the focus is back by the end.
    QTest::newRow("the run saw the focus move") << hotKey << int(RunOutcome::focusMoved) << true << 11LL << 11LL << left;
    // The user may be typing in the program that did not take the paste.
    QTest::newRow("not pasted, focus stays") << hotKey << int(RunOutcome::notPasted) << true << 11LL << 11LL << left;
    QTest::newRow("paste unconfirmed, focus stays") << hotKey << int(RunOutcome::unconfirmed) << true << 11LL << 11LL << left;
    QTest::newRow("Alt + right-click, window only, focus stays")
        << int(Trigger::altRightClickWindowOnly) << window << true << 11LL << 11LL << taken;
    QTest::newRow("Alt + right-click, window only, focus moved")
        << int(Trigger::altRightClickWindowOnly) << window << true << 11LL << 22LL << left;
    // The press is made where the copy keystroke goes, once the wait for a second press is over.
    QTest::newRow("focus moved in the double-press wait, then stays")
        << int(Trigger::hotKeyAfterTheDoublePressWait) << window << true << 11LL << 22LL << taken;
    // A missing window at either end counts as a move: the result leaves the keyboard alone.
    QTest::newRow("no program's window at the press, one at the outcome")
        << hotKey << window << true << 0LL << 22LL << left;
    QTest::newRow("a program's window at the press, none at the outcome")
        << hotKey << window << true << 11LL << 0LL << left;
    // With no focus probe given, the model has nothing to compare and takes the keyboard even
    // though the focus moved.
    QTest::newRow("focus not known") << hotKey << window << false << 11LL << 22LL << taken;
    // Failures follow the same rule: the focusing alert only where the press was, the alert
    // without focus otherwise.
    QTest::newRow("provider fails, focus stays") << hotKey << fails << true << 11LL << 11LL << alert;
    QTest::newRow("provider fails, focus moved") << hotKey << fails << true << 11LL << 22LL << quietAlert;
    QTest::newRow("no access, focus stays") << hotKey << denied << true << 11LL << 11LL << alert;
    QTest::newRow("no access, focus moved") << hotKey << denied << true << 11LL << 22LL << quietAlert;
}

void AppTest::outcomeTakesTheKeyboardOnlyWhereThePressWas()
{
    QFETCH(int, trigger);
    QFETCH(int, outcome);
    QFETCH(bool, probe);
    QFETCH(qint64, atPress);
    QFETCH(qint64, atOutcome);
    QFETCH(QStringList, shown);
    // Turns a row's id into a focus window, with 0 meaning no window at all.
    const auto focusWindow = [](qint64 id) { return id ? std::optional<quint64>(quint64(id)) : std::nullopt; };

    // Double press is on only for the wait trigger, so the other two start their run at once.
    ModelFixture f(true, Trigger(trigger) == Trigger::hotKeyAfterTheDoublePressWait);
    f.outcome = RunOutcome(outcome);
    // Without this call the model has no focus probe, as in the "focus not known" row.
    if (probe)
        f.model->setFocusProbe(&f.focus);
    f.focus.setFocusWindow(focusWindow(atPress));
    switch (Trigger(trigger)) {
    case Trigger::hotKey:
        f.press(f.first);
        break;
    case Trigger::hotKeyAfterTheDoublePressWait:
        // The user presses once and turns to another window before the wait is over.
        f.press(f.first);
        // Halfway through the wait no run has begun; the focus moves, and when the second half
        // ends the run starts with the focus already at atOutcome, which is then where the press
        // counts as made.
        f.timers.advanceBy(AppModel::doublePressWindow / 2);
        QVERIFY(f.runs.isEmpty());
        f.focus.setFocusWindow(focusWindow(atOutcome));
        f.timers.advanceBy(AppModel::doublePressWindow / 2);
        break;
    case Trigger::altRightClickWindowOnly:
        // A menu choice goes straight to the model in window-only mode, with no double-press wait.
        f.model->handleOptionClickSelection(f.first, TranslateOutputMode::windowOnly);
        break;
    }
    QCOMPARE(f.runs.size(), 1);
    f.windows.events.clear();
    // While the translation runs, the focus goes where the row says.
    f.timers.advanceBy(f.runTime / 2);
    f.focus.setFocusWindow(focusWindow(atOutcome));
    f.timers.advanceBy(f.runTime);
    QStringList events = f.windows.events;
    // Status lines are dropped so only window and alert calls are compared.
    events.removeIf([](const QString &event) { return event.startsWith(QLatin1String("status: ")); });
    QCOMPARE(events, shown);
    // An alert offers the permission choice only for denied access; dismissing it lets the model
    // leave its busy state before the final check.
    if (!f.windows.alerts.isEmpty()) {
        QCOMPARE(f.windows.alerts.first().second, RunOutcome(outcome) == RunOutcome::deniedAccess);
        Q_EMIT f.windows.dismissed(int(TranslationAlertChoice::dismissed));
        f.timers.advanceBy(0ms);
    }
    QVERIFY(!f.model->isBusy());
}

void AppTest::hotKeyPressReachesModel()
{
    ModelFixture f(true, false);
    // Pressed by chord, as the desktop would deliver it; the hot-key manager maps it to the second
    // pair.
    QVERIFY(f.grabber.pressChord(kCtrlAltY.keyCode, kCtrlAltY.carbonModifiers));
    QVERIFY(f.timers.runUntil([&] { return !f.runs.isEmpty(); }));
    QCOMPARE(f.runs.first().pair, f.second.id);

    // A manual chord is set and the hot keys reloaded, so the grabber now holds the manual id and
    // its press opens the manual window.
    f.settings->setManualTranslationHotKey(chord(46, KeyChord::command | KeyChord::shift));
    f.model->reloadHotKeys();
    QVERIFY(f.grabber.press(HotKeyManager::manualTranslationHotKeyId));
    QVERIFY(f.timers.runUntil([&] { return f.windows.manualShown == 1; }));
    // The press's run ends before the model does.
    QVERIFY(f.timers.runUntil([&] { return !f.model->isBusy(); }));
}

// ---- hot keys ----------------------------------------------------------------------------

void AppTest::hotKeyIdsArePositions()
{
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    const LanguagePair disabled = makePair("English (US)", "German", kCtrlAltY, false);
    const LanguagePair noChord = makePair("English (US)", "French", std::nullopt);
    const LanguagePair third = makePair("English (US)", "Spanish", kCtrlAltT);
    const LanguagePair noModifier = makePair("English (US)", "Italian", chord(5, 0));
    // Shift alone would take over typing capitals everywhere.
    const LanguagePair shiftOnly = makePair("English (US)", "Dutch", chord(5, KeyChord::shift));
    manager.registerHotKeys({disabled, noChord, third, noModifier, shiftOnly}, std::nullopt);

    // Ids are 1-based positions in the list, not counts of grabbed pairs: the disabled pair, the
    // one without a chord, and the chords with no modifier or Shift alone are skipped, and the
    // third pair keeps id 3.
    QCOMPARE(manager.pairByHotKeyId(), (QHash<quint32, QUuid>{{3, third.id}}));
    QCOMPARE(f.grabber.chordOf(3), std::make_pair(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    QCOMPARE(f.grabber.registeredIds(), QList<quint32>{3});

    // A chord another client holds is skipped silently; later pairs keep their positions.
    const KeyChord heldElsewhere = chord(11, KeyChord::control | KeyChord::option);
    // The grabber now reports this chord as owned by another client.
    f.grabber.holdByOther(heldElsewhere.keyCode, heldElsewhere.carbonModifiers);
    LanguagePair thirdRebound = third;
    thirdRebound.hotKey = heldElsewhere;
    const LanguagePair fifth = makePair("English (US)", "Polish", kCtrlAltY);
    // The rebound third pair is skipped; the fifth entry gets id 5 and kCtrlAltY, which the
    // disabled pair carries but never grabs.
    manager.registerHotKeys({disabled, noChord, thirdRebound, noModifier, fifth}, std::nullopt);
    QCOMPARE(manager.pairByHotKeyId(), (QHash<quint32, QUuid>{{5, fifth.id}}));
}

void AppTest::manualChord_data()
{
    QTest::addColumn<bool>("pairEnabled");
    QTest::addColumn<std::optional<KeyChord>>("manual");
    QTest::addColumn<bool>("registered");
    const KeyChord other = chord(46, KeyChord::command | KeyChord::shift);
    // Rows: a chord of its own is grabbed; one equal to an enabled pair's, none at all, no
    // modifier or Shift alone is not; a disabled pair's chord does not block it.
    QTest::newRow("own chord") << true << std::optional<KeyChord>(other) << true;
    QTest::newRow("same chord as an enabled pair") << true << std::optional<KeyChord>(kCtrlAltT) << false;
    QTest::newRow("same chord as a disabled pair only") << false << std::optional<KeyChord>(kCtrlAltT) << true;
    QTest::newRow("none") << true << std::optional<KeyChord>() << false;
    QTest::newRow("no modifier") << true << std::optional<KeyChord>(chord(46, 0)) << false;
    QTest::newRow("shift only") << true << std::optional<KeyChord>(chord(46, KeyChord::shift)) << false;
}

void AppTest::manualChord()
{
    QFETCH(bool, pairEnabled);
    QFETCH(std::optional<KeyChord>, manual);
    QFETCH(bool, registered);
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    manager.registerHotKeys({makePair("English (US)", "German", kCtrlAltT, pairEnabled)}, manual);
    // Whether the manual id is grabbed depends on the row; the pair's grab depends only on its own
    // enabled flag.
    QCOMPARE(f.grabber.registeredIds().contains(HotKeyManager::manualTranslationHotKeyId), registered);
    QCOMPARE(manager.pairByHotKeyId().size(), pairEnabled ? 1 : 0);
}

void AppTest::chordsHeldByOthersAreNoted()
{
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    // Counts emissions of the change in which chords are held by others.
    QSignalSpy changed(&manager, &HotKeyManager::takenByOthersChanged);
    const LanguagePair held = makePair("English (US)", "German", kCtrlAltT);
    const LanguagePair free = makePair("English (US)", "French", kCtrlAltY);
    f.grabber.holdByOther(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers);
    manager.registerHotKeys({held, free}, std::nullopt);
    QVERIFY(manager.isTakenByOther(held.id));
    QVERIFY(!manager.isTakenByOther(free.id));
    // Only the free pair, id 2, is grabbed; the held pair is noted instead.
    QCOMPARE(manager.registeredIds(), QList<quint32>{2});
    QCOMPARE(changed.count(), 1);
    // The same list again finds the same held chord: no further emission, as the signal fires only
    // on a change.
    manager.registerHotKeys({held, free}, std::nullopt);
    QCOMPARE(changed.count(), 1);

    // While a binding sheet holds the hot keys back, nothing is tried: what was found stays.
    {
        // While the suspension lives, registerHotKeys tries nothing; once it ends, the list last
        // asked for ({free}) applies, the held pair is no longer in it, its note goes and the
        // signal fires a second time.
        HotKeySuspension suspension(manager);
        manager.registerHotKeys({free}, std::nullopt);
        QVERIFY(manager.isTakenByOther(held.id));
    }
    QVERIFY(!manager.isTakenByOther(held.id));
    QCOMPARE(changed.count(), 2);

    // A disabled pair's chord is not tried, so nothing is said about it.
    LanguagePair disabled = held;
    // The disabled copy keeps the held chord; registering it alone clears the note, because its
    // chord is never tried.
    disabled.enabled = false;
    manager.registerHotKeys({held}, std::nullopt);
    QVERIFY(manager.isTakenByOther(held.id));
    manager.registerHotKeys({disabled}, std::nullopt);
    QVERIFY(!manager.isTakenByOther(held.id));
}

void AppTest::hotKeyRegistrationIsRepeatable()
{
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    // Two pairs plus a manual chord: three grabs in all.
    const QList<LanguagePair> pairs{makePair("English (US)", "German", kCtrlAltT),
                                    makePair("English (US)", "French", kCtrlAltY)};
    const KeyChord manual = chord(46, KeyChord::command);
    manager.registerHotKeys(pairs, manual);
    const auto first = f.grabber.registeredIds();
    manager.registerHotKeys(pairs, manual);
    // Registering the same list twice leaves the same ids, not extra or renumbered ones.
    QCOMPARE(f.grabber.registeredIds(), first);
    QCOMPARE(first.size(), 3);
    int presses = 0;
    manager.onHotKey = [&](const QUuid &) { ++presses; };
    QVERIFY(f.grabber.press(1));
    QTRY_COMPARE(presses, 1);  // delivered once: the handler was installed once
    // A short real wait gives any duplicate delivery the chance to show before the count is
    // checked again.
    QTest::qWait(20);
    QCOMPARE(presses, 1);
    // Fewer pairs: the earlier registrations are gone.
    manager.registerHotKeys({pairs.first()}, std::nullopt);
    QCOMPARE(f.grabber.registeredIds(), QList<quint32>{1});
}

void AppTest::hotKeysStayGrabbedWhereTheirChordStays()
{
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    // Counts changes in which pairs collide with the copy and paste keystroke chords.
    QSignalSpy keyStrokePairs(&manager, &HotKeyManager::keyStrokePairsChanged);
    const LanguagePair german = makePair("English (US)", "German", kCtrlAltT);
    // The French pair is bound to key code 16 with Control alone, a chord the changed layout below
    // gives to the copy keystroke.
    LanguagePair french = makePair("English (US)", "French", chord(16, KeyChord::control));
    const KeyChord manual = chord(45, KeyChord::command);
    manager.registerHotKeys({german, french}, manual);
    const QList<quint32> all{1, 2, HotKeyManager::manualTranslationHotKeyId};
    QCOMPARE(f.grabber.registeredIds(), all);
    // Baseline of grab and release changes, so later checks count only the changes they cause.
    int changes = f.grabber.grabChanges();

    // The keyboard mapping changes and the copy and paste keystrokes stay where they were:
    // no hot key is let go of, not even for a moment.
    f.grabber.changeKeyboardMapping(std::nullopt);
    QCOMPARE(f.grabber.registeredIds(), all);
    QCOMPARE(f.grabber.grabChanges(), changes);

    // A layout whose copy keystroke lies where the French pair's chord is: that one alone goes,
    // and comes back with the old layout.
    QList<HotKeyGrabber::Chord> copyOnY = usLayoutKeyStrokeChords();
    // The US layout's keystroke chords plus Control with key code 16, making the copy keystroke
    // collide with the French pair.
    copyOnY.append({16, KeyChord::control});
    f.grabber.changeKeyboardMapping(copyOnY);
    // The French pair's id 2 is released and noted as a keystroke chord, one grab change.
    QCOMPARE(f.grabber.registeredIds(), (QList<quint32>{1, HotKeyManager::manualTranslationHotKeyId}));
    QVERIFY(manager.isKeyStrokeChord(french.id));
    QCOMPARE(keyStrokePairs.count(), 1);
    QCOMPARE(f.grabber.grabChanges(), changes + 1);
    // Back to the default mapping: id 2 is grabbed again and the note goes, two changes since the
    // baseline.
    f.grabber.changeKeyboardMapping(std::nullopt);
    QCOMPARE(f.grabber.registeredIds(), all);
    QVERIFY(!manager.isKeyStrokeChord(french.id));
    QCOMPARE(f.grabber.grabChanges(), changes + 2);
    changes = f.grabber.grabChanges();

    // The user binds another chord to one pair: the others keep their grabs, and a press of
    // each reaches its pair.
    french.hotKey = kCtrlAltY;
    // Rebinding one pair raises the count by two and no more, so the German pair and the manual
    // chord are not grabbed anew.
    manager.registerHotKeys({german, french}, manual);
    QCOMPARE(f.grabber.grabChanges(), changes + 2);
    QCOMPARE(f.grabber.chordOf(2), std::make_pair(kCtrlAltY.keyCode, kCtrlAltY.carbonModifiers));
    QList<QUuid> pressed;
    manager.onHotKey = [&](const QUuid &id) { pressed << id; };
    // Each chord press reaches its own pair, in the order pressed.
    QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    QVERIFY(f.grabber.pressChord(kCtrlAltY.keyCode, kCtrlAltY.carbonModifiers));
    QTRY_COMPARE(pressed, (QList<QUuid>{german.id, french.id}));
}

void AppTest::hotKeyDispatch()
{
    ShellFixture f;
    HotKeyManager manager(f.grabber);
    int manual = 0;
    QList<QUuid> pressed;
    manager.onManualTranslationHotKey = [&] { ++manual; };
    manager.onHotKey = [&](const QUuid &id) { pressed << id; };

    // The manual id is handled even before any pair is registered.
    manager.dispatchHotKey(HotKeyManager::manualTranslationHotKeyId);  // even with no pair registered
    QCOMPARE(manual, 1);
    // An id never registered reaches no handler.
    manager.dispatchHotKey(7);
    QVERIFY(pressed.isEmpty());

    LanguagePair a = makePair("English (US)", "German", kCtrlAltT);
    LanguagePair b = makePair("English (US)", "French", kCtrlAltY);
    QList<LanguagePair> pairs{a, b};
    manager.registerHotKeys(pairs, std::nullopt);
    // The list is reordered after registering; dispatch still maps id 1 to the first pair as it
    // was registered.
    std::swap(pairs[0], pairs[1]);  // reordered without registering again
    manager.dispatchHotKey(1);
    QCOMPARE(pressed, QList<QUuid>{a.id});
}

// ---- permission --------------------------------------------------------------------------

void AppTest::permissionState_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("probe");
    QTest::addColumn<int>("state");
    // Trusted with a passing probe is Granted, trusted with a failing probe is Stale, and
    // untrusted is Denied whatever the probe says.
    QTest::newRow("granted") << true << true << int(AccessibilityPermission::State::Granted);
    QTest::newRow("stale") << true << false << int(AccessibilityPermission::State::Stale);
    QTest::newRow("denied") << false << false << int(AccessibilityPermission::State::Denied);
    QTest::newRow("denied though the probe passes") << false << true << int(AccessibilityPermission::State::Denied);
}

void AppTest::permissionState()
{
    QFETCH(bool, trusted);
    QFETCH(bool, probe);
    QFETCH(int, state);
    ShellFixture f;
    f.access.setTrusted(trusted);
    f.access.setProbeSucceeds(probe);
    QCOMPARE(int(f.permission->currentState()), state);
}

void AppTest::promptDeduplication_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("prompts");
    // A second request is suppressed while less than 2.5 s have passed: 2499 ms gives one prompt,
    // 2500 ms gives two.
    QTest::newRow("1 s apart") << 1000 << 1;
    QTest::newRow("2.49 s apart") << 2499 << 1;
    QTest::newRow("2.5 s apart") << 2500 << 2;
    QTest::newRow("3 s apart") << 3000 << 2;
}

void AppTest::promptDeduplication()
{
    QFETCH(int, gapMs);
    QFETCH(int, prompts);
    ShellFixture f;
    f.access.setTrusted(false);
    f.permission->requestPrompt();
    f.timers.advanceBy(std::chrono::milliseconds(gapMs));
    f.permission->requestPrompt();
    QCOMPARE(f.access.promptsShown(), prompts);
}

void AppTest::noPromptWhileOnboardingIsVisible()
{
    ShellFixture f;
    // The first hook reports whether the onboarding panel is up; the test flips this flag between
    // steps.
    bool onboarding = true;
    f.permission->setHooks({[&] { return onboarding; }, {}, {}});
    f.access.setTrusted(false);

    // While the panel is up, scheduling neither sets the flag nor starts a timer.
    f.permission->schedulePrompt();
    QVERIFY(!f.permission->promptScheduled());
    QCOMPARE(f.timers.pendingCount(), 0);

    // A re-check that comes due while the panel is up shows nothing and allows a new schedule.
    onboarding = false;
    // Scheduled with the panel hidden; the panel then reappears before the 1 s re-check comes due,
    // so the check shows nothing and clears the flag.
    f.permission->schedulePrompt();
    QVERIFY(f.permission->promptScheduled());
    onboarding = true;
    f.timers.advanceBy(1000ms);
    QCOMPARE(f.access.promptsShown(), 0);
    QVERIFY(!f.permission->promptScheduled());
    onboarding = false;
    // With the panel hidden at the due time, the prompt shows 1 s after scheduling.
    f.permission->schedulePrompt();
    f.timers.advanceBy(1000ms);
    QCOMPARE(f.access.promptsShown(), 1);
    // The flag stays set: no further prompt until the next check resets it.
    f.permission->schedulePrompt();
    f.timers.advanceBy(5000ms);
    QCOMPARE(f.access.promptsShown(), 1);
}

void AppTest::launchCheck_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("probe");
    // Counts of settings openings and of prompts up to and at 700 ms after the launch check.
    QTest::addColumn<int>("settingsOpens");
    QTest::addColumn<int>("promptsBefore700");
    QTest::addColumn<int>("promptsAt700");
    QTest::newRow("working: nothing happens") << true << true << 0 << 0 << 0;
    QTest::newRow("not trusted: settings, then the prompt at 0.7 s") << false << false << 1 << 0 << 1;
    QTest::newRow("stale: settings, never a prompt") << true << false << 1 << 0 << 0;
}

void AppTest::launchCheck()
{
    QFETCH(bool, trusted);
    QFETCH(bool, probe);
    QFETCH(int, settingsOpens);
    QFETCH(int, promptsBefore700);
    QFETCH(int, promptsAt700);

    ShellFixture f;
    // The stale case must show no prompt even if the backend would count one.
    f.access.setTrusted(trusted);
    f.access.setProbeSucceeds(probe);
    QList<SettingsSectionRequest> opens;
    f.permission->setHooks({{}, [&](SettingsSectionRequest r) { opens << r; }, {}});
    // The relaunch flag is set first; every row checks that the launch check removes it.
    f.stores.defaults->setBool(QString::fromLatin1(AccessibilityPermission::relaunchFlagKey), true);

    f.permission->checkOnLaunch();
    QVERIFY(!f.stores.defaults->contains(QString::fromLatin1(AccessibilityPermission::relaunchFlagKey)));
    QCOMPARE(opens.size(), settingsOpens);
    if (settingsOpens)
        QCOMPARE(opens.first(), SettingsSectionRequest::none);
    // 699 ms then 1 ms pins the prompt to exactly 700 ms.
    f.timers.advanceBy(699ms);
    QCOMPARE(f.access.promptsShown(), promptsBefore700);
    f.timers.advanceBy(1ms);
    QCOMPARE(f.access.promptsShown(), promptsAt700);
    // Ten more seconds: no second prompt.
    f.timers.advanceBy(10000ms);
    QCOMPARE(f.access.promptsShown(), promptsAt700);
}

void AppTest::afterOnboardingCheck()
{
    ShellFixture f;
    f.access.setTrusted(false);
    QList<SettingsSectionRequest> opens;
    f.permission->setHooks({{}, [&](SettingsSectionRequest r) { opens << r; }, {}});
    // The check opens the accessibility section at once and leaves a prompt pending.
    f.permission->checkAfterOnboarding();
    QVERIFY(f.permission->promptPending());
    QCOMPARE(opens, QList<SettingsSectionRequest>{SettingsSectionRequest::accessibility});
    f.timers.advanceBy(1649ms);  // 0.25 s + 1.4 s
    QCOMPARE(f.access.promptsShown(), 0);
    f.timers.advanceBy(1ms);
    QCOMPARE(f.access.promptsShown(), 1);
    // The flag stays set after the prompt shows.
    QVERIFY(f.permission->promptPending());

    // Granted before the re-check comes due: the pending prompt is cleared, none is shown.
    f.permission->checkAfterOnboarding();
    QVERIFY(f.permission->promptPending());
    f.access.setTrusted(true);
    f.timers.advanceBy(5000ms);
    QVERIFY(!f.permission->promptPending());
    QCOMPARE(f.access.promptsShown(), 1);
}

void AppTest::relaunch_data()
{
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("flagKept");
    QTest::newRow("new instance started") << true << true << true;
    QTest::newRow("new instance failed") << false << false << false;
}

void AppTest::relaunch()
{
    QFETCH(bool, starts);
    QFETCH(bool, quits);
    QFETCH(bool, flagKept);
    ShellFixture f;
    // The row decides whether starting the new instance succeeds.
    f.desktop.setRelaunchSucceeds(starts);
    int quitCalls = 0;
    f.permission->setHooks({{}, {}, [&] { ++quitCalls; }});
    f.permission->relaunch();
    // The new instance gets this one's arguments and is told to wait for this process to end.
    const QStringList expected = QCoreApplication::arguments().mid(1)
                                 << QStringLiteral("--relaunched=%1").arg(QCoreApplication::applicationPid());
    QCOMPARE(f.desktop.relaunches(), QList<QStringList>{expected});
    QCOMPARE(quitCalls, 0);  // never inside the call
    // The quit runs on the next zero-delay timer and only when the new instance started; the flag
    // survives only then.
    f.timers.advanceBy(0ms);
    QCOMPARE(quitCalls, quits ? 1 : 0);
    QCOMPARE(f.stores.defaults->boolValue(QString::fromLatin1(AccessibilityPermission::relaunchFlagKey)).value_or(false),
             flagKept);
}

void AppTest::stateWatchedByTimer()
{
    ModelFixture f;
    // The model starts Granted; a spy counts each published change.
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Granted);
    QSignalSpy changed(f.model.get(), &AppModel::accessibilityStateChanged);
    f.access.setProbeSucceeds(false);
    // The probe fails at once, but the state is polled every 3 s: nothing at 2999 ms, one change
    // at 3000 ms.
    f.timers.advanceBy(2999ms);
    QCOMPARE(changed.size(), 0);
    f.timers.advanceBy(1ms);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Stale);
    // Three more polls over 9 s find the same state.
    f.timers.advanceBy(9000ms);
    QCOMPARE(changed.size(), 1);  // published only on a change
    // A reported change is picked up 0.8 s later, ahead of the timer.
    f.access.setProbeSucceeds(true);
    // A reported change starts a re-check 800 ms later instead of waiting for the next 3 s poll.
    f.model->accessibilityNotificationArrived();
    f.timers.advanceBy(800ms);
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Granted);
}

// ---- Alt + right-click menu --------------------------------------------------------------

void AppTest::optionClickStates()
{
    ShellFixture f;
    OptionClickMenuManager manager(f.pointer, *f.permission, f.timers, *f.settings);
    QSignalSpy activated(&manager, &OptionClickMenuManager::didActivate);

    f.access.setTrusted(false);
    // Untrusted: no listener, the accessibility error, a poll running and the pointer grab
    // inactive.
    manager.setEnabled(true);
    QVERIFY(!manager.isListening());
    QCOMPARE(manager.lastError(), QStringLiteral("Accessibility required"));
    QVERIFY(manager.isPolling());
    QVERIFY(!f.pointer.isActive());

    // Three seconds of polling without access still activate nothing.
    f.timers.advanceBy(3000ms);  // still waiting, still polling
    QVERIFY(manager.isPolling());
    QCOMPARE(activated.size(), 0);

    // Trusted again: within a second the poll starts the listener, stops itself, clears the error
    // and signals activation once.
    f.access.setTrusted(true);
    f.timers.advanceBy(1000ms);
    QVERIFY(manager.isListening());
    QVERIFY(f.pointer.isActive());
    QVERIFY(!manager.isPolling());
    QVERIFY(manager.lastError().isEmpty());
    QCOMPARE(activated.size(), 1);

    manager.setEnabled(true);  // again while listening: same listener, no timer
    QVERIFY(manager.isListening());
    QVERIFY(!manager.isPolling());

    // Permission gone: the re-check falls back to waiting.
    f.access.setProbeSucceeds(false);
    // A failing probe found by a re-check stops the listener and goes back to polling.
    manager.recheckPermissions();
    QVERIFY(!manager.isListening());
    QVERIFY(!f.pointer.isActive());
    QVERIFY(manager.isPolling());

    // Disabling stops the poll and clears the error; five seconds later the pointer grab is still
    // inactive.
    manager.setEnabled(false);
    QVERIFY(!manager.isPolling());
    QVERIFY(manager.lastError().isEmpty());
    f.timers.advanceBy(5000ms);
    QVERIFY(!f.pointer.isActive());

    // Granted while waiting and the application becomes active first: no notification.
    f.access.setProbeSucceeds(false);
    // Enabled without access, so it polls; the re-check after access returns starts the listener
    // directly.
    manager.setEnabled(true);
    f.access.setProbeSucceeds(true);
    manager.recheckPermissions();
    QVERIFY(manager.isListening());
    QCOMPARE(activated.size(), 1);
}

void AppTest::optionClickGrabRefused()
{
    ShellFixture f;
    OptionClickMenuManager manager(f.pointer, *f.permission, f.timers, *f.settings);
    // Another program holds Alt + right-click: the error says so and the manager keeps polling,
    // then listens within a second of the grab coming free.
    f.pointer.setTakenByOther(true);
    manager.setEnabled(true);
    QCOMPARE(manager.lastError(), QStringLiteral("Alt + right-click is taken by another program"));
    QVERIFY(manager.isPolling());
    f.pointer.setTakenByOther(false);
    f.timers.advanceBy(1000ms);
    QVERIFY(manager.isListening());
}

void AppTest::optionClickMenu()
{
    ShellFixture f;
    OptionClickMenuManager manager(f.pointer, *f.permission, f.timers, *f.settings);
    // a and b have the same languages and title but different ids; off is disabled and must not
    // appear in the menu.
    const LanguagePair a = makePair("English (US)", "German", std::nullopt);
    const LanguagePair off = makePair("English (US)", "Italian", std::nullopt, false);
    const LanguagePair b = makePair("English (US)", "German", std::nullopt);
    f.settings->setPairs({a, off, b});

    QList<QPoint> shownAt;
    QList<OptionClickMenuManager::MenuItem> shown;
    std::function<void(const OptionClickMenuManager::MenuItem &)> choose;
    // The presenter keeps the click point, the items and the chooser, so the test can pick an item
    // later.
    manager.setMenuPresenter([&](QPoint at, const QList<OptionClickMenuManager::MenuItem> &items, auto chooser) {
        shownAt << at;
        shown = items;
        choose = chooser;
    });
    QList<std::pair<QUuid, TranslateOutputMode>> selected;
    manager.onSelect = [&](const LanguagePair &pair, TranslateOutputMode mode) { selected.append({pair.id, mode}); };

    manager.setEnabled(true);
    // The click is taken, and the menu is presented at its point; QTRY waits for the delivery.
    QVERIFY(f.pointer.altRightClick(QPoint(40, 60)));
    QTRY_COMPARE(shownAt, QList<QPoint>{QPoint(40, 60)});

    QStringList titles;
    // Each item becomes its title plus its raw mode, or "---" for a separator.
    for (const auto &item : shown)
        titles << (item.isSeparator() ? QStringLiteral("---") : item.title + QLatin1Char(' ') + item.modeRaw);
    // Enabled pairs appear twice: once in automatic mode, then after a separator once in window
    // mode with "(window)" in the title.
    QCOMPARE(titles, (QStringList{"Translate English (US) → German auto", "Translate English (US) → German auto", "---",
                                  "Translate English (US) → German (window) window",
                                  "Translate English (US) → German (window) window"}));
    QCOMPARE(shown.at(1).pairId, b.id);  // same title, its own pair

    // Item 4 is the second window entry, which belongs to b.
    choose(shown.at(4));
    QTRY_COMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), std::make_pair(b.id, TranslateOutputMode::windowOnly));

    // No enabled pair: the click is still taken, no menu.
    f.settings->setPairs({off});
    // With only a disabled pair, the click is still taken but no menu is presented; a short wait
    // shows the count stays one.
    QVERIFY(f.pointer.altRightClick(QPoint(1, 1)));
    QTest::qWait(20);
    QCOMPARE(shownAt.size(), 1);
}

void AppTest::optionClickChoice_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("modeRaw");
    QTest::addColumn<int>("expected");  // -1: nothing
    QTest::newRow("auto") << true << "auto" << int(TranslateOutputMode::automatic);
    QTest::newRow("window") << true << "window" << int(TranslateOutputMode::windowOnly);
    // An unknown mode string falls back to automatic.
    QTest::newRow("unknown mode") << true << "sideways" << int(TranslateOutputMode::automatic);
    // The pair was disabled before the choice arrived: no selection.
    QTest::newRow("pair disabled meanwhile") << false << "auto" << -1;
}

void AppTest::optionClickChoice()
{
    QFETCH(bool, enabled);
    QFETCH(QString, modeRaw);
    QFETCH(int, expected);
    ShellFixture f;
    OptionClickMenuManager manager(f.pointer, *f.permission, f.timers, *f.settings);
    const LanguagePair pair = makePair("English (US)", "German", std::nullopt, enabled);
    f.settings->setPairs({pair});
    QList<int> modes;
    manager.onSelect = [&](const LanguagePair &, TranslateOutputMode mode) { modes << int(mode); };
    manager.handleChoice(pair.id, modeRaw);
    // A choice for an id no pair has is dropped, so modes holds at most one entry.
    manager.handleChoice(QUuid::createUuid(), modeRaw);  // removed pair
    QCOMPARE(modes, expected < 0 ? QList<int>{} : QList<int>{expected});
}

void AppTest::idleStatus_data()
{
    QTest::addColumn<bool>("menuWanted");
    QTest::addColumn<bool>("permitted");
    // The grab is refused when the menu is enabled again; before and after are the statuses around
    // the change.
    QTest::addColumn<bool>("grabRefused");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QString ready = QStringLiteral("Ready");
    const QString active = QStringLiteral("Alt‑menu: active");
    const QString waiting = QStringLiteral("Alt‑menu: waiting for Accessibility…");
    const QString done = QStringLiteral("Done · EN-US-DE");
    // Only idle lines follow the menu's state; an outcome or "Error" status survives the refresh.
    QTest::newRow("menu off, menu status") << false << true << false << active << ready;
    QTest::newRow("menu off, outcome stays") << false << true << false << done << done;
    QTest::newRow("listening, ready") << true << true << false << ready << active;
    QTest::newRow("listening, error stays") << true << true << false << "Error" << "Error";
    QTest::newRow("listening, outcome stays") << true << true << false << done << done;
    QTest::newRow("waiting for access") << true << false << false << ready << waiting;
    QTest::newRow("waiting, error stays") << true << false << false << "Error" << "Error";
    QTest::newRow("grab refused") << true << true << true << active
                                  << QStringLiteral("Alt‑menu: Alt + right-click is taken by another program");
}

void AppTest::idleStatus()
{
    QFETCH(bool, menuWanted);
    QFETCH(bool, permitted);
    QFETCH(bool, grabRefused);
    QFETCH(QString, before);
    QFETCH(QString, after);

    ModelFixture f(true, false);
    // Reach the starting status by the road itself.
    if (before == QLatin1String("Error")) {
        f.outcome = RunOutcome::fails;
        f.press(f.first);
        f.timers.advanceBy(200ms);
        Q_EMIT f.windows.dismissed(int(TranslationAlertChoice::dismissed));
        f.timers.advanceBy(0ms);
    } else if (before.startsWith(QLatin1String("Done"))) {
        f.press(f.first);
        f.timers.advanceBy(200ms);
    } else if (before.startsWith(QStringLiteral("Alt‑menu"))) {
        f.settings->setOptionRightClickMenu(true);
        f.optionClick.setEnabled(true);
        f.model->refreshIdleStatus();
    }
    QCOMPARE(f.model->status(), before);

    // Disabling first and then enabling again makes the manager redo its grab under the row's
    // access and refusal settings before the refresh.
    f.settings->setOptionRightClickMenu(menuWanted);
    f.access.setTrusted(permitted);
    f.optionClick.setEnabled(false);
    f.pointer.setTakenByOther(grabRefused);
    f.optionClick.setEnabled(menuWanted);
    f.model->refreshIdleStatus();
    QCOMPARE(f.model->status(), after);
}

void AppTest::servicesRequest_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<bool>("showWindow");
    // Rows with an error expect that message back and no request sent; the others expect part of
    // the system prompt sent.
    QTest::addColumn<QString>("error");        // empty: success
    QTest::addColumn<QString>("sentPrompt");   // part of the prompt sent, on success
    // Slot 0 is the pair whose source is Any Language, so the prompt speaks of the detected
    // language; slot 1 has German as its source.
    QTest::newRow("first pair, window") << 0 << "Bonjour" << true << "" << "the automatically detected language";
    QTest::newRow("second pair") << 1 << "Hallo" << false << "" << "German";
    // Slots count from 0 here, but the message counts from 1: slot 2 reads as slot 3.
    QTest::newRow("slot beyond the pairs") << 2 << "Hallo" << false << "Language pair slot 3 is not configured." << "";
    QTest::newRow("disabled pair") << 2 << "Hallo" << false
                                   << "Language pair English (US) → Italian is disabled in Settings." << "";
    // Empty clipboard text ends in the empty-text error, before any request.
    QTest::newRow("no text") << 0 << "" << false << TranslationError::emptyText().errorDescription() << "";
}

void AppTest::servicesRequest()
{
    QFETCH(int, slot);
    QFETCH(QString, clipboardText);
    QFETCH(bool, showWindow);
    QFETCH(QString, error);
    QFETCH(QString, sentPrompt);

    ShellFixture f;
    f.settings->setProvider(AIProvider::velarix);
    QList<LanguagePair> pairs{makePair("Any Language", "English (US)", std::nullopt),
                              makePair("German", "French", std::nullopt)};
    // A third, disabled pair exists only for the disabled row, so slot 2 reaches it.
    if (error.contains(QLatin1String("disabled")))
        pairs.append(makePair("English (US)", "Italian", std::nullopt, false));
    f.settings->setPairs(pairs);
    ClipboardSnapshot before;
    // Plain text and HTML are both on the clipboard; success leaves only the plain translation,
    // while a failure leaves both as they were.
    before.formats = {{QStringLiteral("text/plain"), clipboardText.toUtf8()},
                      {QStringLiteral("text/html"), QByteArrayLiteral("<i>x</i>")}};
    f.clipboard.writeAsOther(before);

    TranslationTrace trace;
    QList<TranslationRequest> sent;
    QStringList windows;
    // The translator records each request, sleeps 300 ms on virtual time and wraps the text in
    // angle brackets; the window callback logs original, translation, and "report" when the report
    // mentions the services mode.
    ServicesProvider provider({*f.settings, f.timers, trace,
                               [&](TranslationRequest request) -> QCoro::Task<QString> {
                                   sent << request;
                                   co_await f.timers.sleep(300ms);
                                   co_return QStringLiteral("<") + request.text + QStringLiteral(">");
                               },
                               [&](const QString &original, const QString &translated, const QString &report) {
                                   windows << original + QLatin1Char('|') + translated + QLatin1Char('|')
                                                  + (report.contains(QStringLiteral("mode: services")) ? "report" : "");
                               }});
    // The outer optional says whether the request ended; the inner one holds an error message,
    // empty on success.
    auto outcome = awaitWithTimers(f.timers, provider.handleServiceRequest(f.clipboard, slot, showWindow));
    QVERIFY(outcome.has_value());
    if (!error.isEmpty()) {
        QCOMPARE(outcome->value_or(QString()), error);
        QVERIFY(sent.isEmpty());
        QCOMPARE(f.clipboard.snapshot(), before);
        return;
    }
    // Success: exactly one request, whose system prompt contains the row's text, and the
    // translation replaces the clipboard.
    QCOMPARE(*outcome, std::nullopt);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().systemPrompt.contains(sentPrompt), qPrintable(sent.first().systemPrompt));
    const QString translated = QStringLiteral("<") + clipboardText + QStringLiteral(">");
    ClipboardSnapshot after;
    after.formats = {{QStringLiteral("text/plain"), translated.toUtf8()}};
    QCOMPARE(f.clipboard.snapshot(), after);
    QCOMPARE(windows, showWindow ? QStringList{clipboardText + "|" + translated + "|report"} : QStringList{});
}

void AppTest::servicesTimeout()
{
    ShellFixture f;
    f.settings->setPairs({makePair("German", "French", std::nullopt)});
    f.settings->setProvider(AIProvider::velarix);
    ClipboardSnapshot before;
    before.formats = {{QStringLiteral("text/plain"), QByteArrayLiteral("Hallo")}};
    f.clipboard.writeAsOther(before);
    TranslationTrace trace;
    ServicesProvider provider({*f.settings, f.timers, trace,
                               [&](TranslationRequest) -> QCoro::Task<QString> {
                                   // The translator takes 61 s while the provider gives up at 60
                                   // s.
                                   co_await f.timers.sleep(61000ms);
                                   co_return QStringLiteral("late");
                               },
                               {}});
    // The result is the timeout message, given at 60 s of virtual time.
    auto outcome = awaitWithTimers(f.timers, provider.translatePair1(f.clipboard));
    QVERIFY(outcome.has_value());
    QCOMPARE(outcome->value_or(QString()), QStringLiteral("Translation timed out after 60 seconds."));
    // Now at 65 s, past the late answer at 61 s; the clipboard still holds the original text.
    f.timers.advanceBy(5000ms);  // the late result is dropped
    QCOMPARE(f.clipboard.snapshot(), before);
}

void AppTest::activationPolicyFollowsWindows()
{
    ShellFixture f;
    ActivationPolicyController policy(f.desktop, f.timers);
    SettingsWindowController settingsWindow(policy, f.desktop, f.timers);
    // The settings window is built only when first opened, by this factory.
    settingsWindow.setWindowFactory([] {
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(QStringLiteral("Velarix"));
        return window;
    });
    policy.installWindowObservers();
    // With the observers installed and no window shown, the policy is accessory.
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Accessory);

    // A floating panel keeps the accessory policy; one that asks for it makes it regular,
    // whatever kind of window it is.
    const auto panel = [](bool promotes, Qt::WindowFlags flags) {
        auto *window = new QWidget(nullptr, flags);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setProperty(ActivationPolicyController::promotesDockIconProperty, promotes);
        return window;
    };
    QPointer<QWidget> floating = panel(false, Qt::Window);
    floating->setWindowTitle(QStringLiteral("Result"));
    floating->show();
    // Policy changes are applied on a zero-delay timer, hence the zero advance after each show or
    // close.
    f.timers.advanceBy(0ms);
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Accessory);
    // A stay-on-top tool window that asks for promotion makes the policy regular; closing it
    // deletes it and the policy falls back.
    QPointer<QWidget> promoting = panel(true, Qt::Tool | Qt::WindowStaysOnTopHint);
    promoting->show();
    f.timers.advanceBy(0ms);
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Regular);
    promoting->close();
    f.timers.advanceBy(0ms);
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Accessory);

    // The settings window: regular while open, accessory again once it is closed.
    auto open = settingsWindow.openSettings(SettingsSectionRequest::accessibility);
    // Opening the settings makes the policy regular at once; the window itself is visible once 400
    // ms have passed.
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Regular);
    f.timers.advanceBy(400ms);
    QVERIFY(settingsWindow.window() && settingsWindow.window()->isVisible());
    // The requested section is handed out once, and then none.
    QCOMPARE(settingsWindow.takeSettingsOpenRequest(), SettingsSectionRequest::accessibility);
    QCOMPARE(settingsWindow.takeSettingsOpenRequest(), SettingsSectionRequest::none);
    // Closing the settings window drops the settings request and brings back the accessory policy.
    settingsWindow.window()->close();
    f.timers.advanceBy(0ms);
    QVERIFY(!policy.settingsRequested());
    QCOMPARE(f.desktop.activationPolicy(), ActivationPolicy::Accessory);
    // The closed settings window and the floating panel are deleted here; the promoting panel
    // deleted itself on close.
    delete settingsWindow.window();
    delete floating;
}

void AppTest::reopen_data()
{
    QTest::addColumn<bool>("trayAvailable");
    // visible names which window is up before the reopen; fronted is the expected window event and
    // settingsOpened whether the settings window ends up visible.
    QTest::addColumn<QString>("visible");  // "", "onboarding", "manual" or "settings"
    QTest::addColumn<QString>("fronted");
    QTest::addColumn<bool>("settingsOpened");

    QTest::newRow("tray, nothing visible: nothing opens") << true << "" << "" << false;
    QTest::newRow("no tray, nothing visible: the settings window opens") << false << "" << "" << true;
    QTest::newRow("tray, settings visible: fronted") << true << "settings" << "" << true;
    // A visible settings window is fronted, never built a second time.
    QTest::newRow("no tray, settings visible: fronted, not opened again") << false << "settings" << "" << true;
    QTest::newRow("no tray, Translation Window visible") << false << "manual" << "manual window fronted" << false;
    QTest::newRow("no tray, onboarding visible") << false << "onboarding" << "onboarding fronted" << false;
    QTest::newRow("tray, onboarding visible") << true << "onboarding" << "onboarding fronted" << false;
}

void AppTest::reopen()
{
    QFETCH(bool, trayAvailable);
    QFETCH(QString, visible);
    QFETCH(QString, fronted);
    QFETCH(bool, settingsOpened);

    ShellFixture f;
    f.desktop.setSystemTrayAvailable(trayAvailable);
    FakeWindows windows;
    // Only one of the fake windows reports visible, as the row says.
    windows.manualVisible = visible == QLatin1String("manual");
    windows.onboardingVisible = visible == QLatin1String("onboarding");
    ActivationPolicyController policy(f.desktop, f.timers);
    SettingsWindowController settingsWindow(policy, f.desktop, f.timers);
    int built = 0;
    // Counts builds, so a second opening would show as two.
    settingsWindow.setWindowFactory([&built] {
        ++built;
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(QStringLiteral("Velarix Settings"));
        return window;
    });
    // The settings window is opened and left visible before the reopen.
    if (visible == QLatin1String("settings")) {
        auto open = settingsWindow.openSettings(SettingsSectionRequest::accessibility);
        f.timers.advanceBy(400ms);
        QVERIFY(settingsWindow.window() && settingsWindow.window()->isVisible());
    }
    // Raised windows counted before the reopen, so the check sees the ones it adds.
    const qsizetype raisedBefore = f.desktop.raisedWindows().size();

    AppDelegate::handleReopen(windows, settingsWindow, f.desktop);
    // 400 ms lets a settings opening finish and show.
    f.timers.advanceBy(400ms);

    QCOMPARE(windows.events.join(QLatin1Char(',')), fronted);
    // Built once in every row where it ends up visible: by the reopen, or earlier by the test.
    QCOMPARE(built, settingsOpened ? 1 : 0);
    QCOMPARE(settingsWindow.window() && settingsWindow.window()->isVisible(), settingsOpened);
    if (settingsOpened) {
        // Shown (or fronted) and handed to the desktop to raise; a plain opening.
        QVERIFY(f.desktop.raisedWindows().size() > raisedBefore);
        QCOMPARE(f.desktop.raisedWindows().constLast(), settingsWindow.window()->windowHandle());
        QCOMPARE(policy.settingsRequested(), true);
        // A plain reopen asks for no section.
        if (visible.isEmpty())
            QCOMPARE(settingsWindow.takeSettingsOpenRequest(), SettingsSectionRequest::none);
    }
    delete settingsWindow.window();
}

void AppTest::idleStatusFollowsTheInterfaceLanguage()
{
    ModelFixture f;
    QCOMPARE(f.model->status(), QStringLiteral("Ready"));
    f.settings->setAppLanguage(AppLanguage::german);
    // The idle status changes language only when relocalized.
    f.model->relocalizeIdleStatus();
    QCOMPARE(f.model->status(), QStringLiteral("Bereit"));
    f.settings->setAppLanguage(AppLanguage::russian);
    f.model->relocalizeIdleStatus();
    QCOMPARE(f.model->status(), QStringLiteral("Готово"));

    // An outcome is not an idle status: it stays the outcome, in the new language at once.
    f.settings->setDoubleHotKeyWindow(false);
    // Double press off, so the run starts at once and its "Done" outcome shows in Russian 200 ms
    // later.
    f.press(f.first);
    f.timers.advanceBy(200ms);
    QCOMPARE(f.model->status(), QStringLiteral("Готово · EN-US-DE"));
    // Switching the language re-words the outcome at once, without a relocalize call; the
    // following call leaves it as it is.
    f.settings->setAppLanguage(AppLanguage::english);
    QCOMPARE(f.model->status(), QStringLiteral("Done · EN-US-DE"));
    f.model->relocalizeIdleStatus();
    QCOMPARE(f.model->status(), QStringLiteral("Done · EN-US-DE"));

    // The Alt-menu's failure reads in the interface language too.
    ModelFixture g;
    g.settings->setAppLanguage(AppLanguage::russian);
    g.model->relocalizeIdleStatus();
    g.settings->setOptionRightClickMenu(true);
    g.pointer.setTakenByOther(true);
    g.optionClick.setEnabled(true);
    g.model->refreshIdleStatus();
    // The menu's grab is refused: the idle line names that failure in Russian.
    QCOMPARE(g.model->status(), QStringLiteral("Alt‑menu: ошибка Alt + правый щелчок занят другой программой"));
    // Both the line and the failure it names follow a switch at once.
    g.settings->setAppLanguage(AppLanguage::english);
    QCOMPARE(g.model->status(), QStringLiteral("Alt‑menu: Alt + right-click is taken by another program"));
}

QTEST_MAIN(AppTest)
#include "tst_shell_app.moc"
