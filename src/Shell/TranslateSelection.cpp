#include "Shell/TranslateSelection.h"

#include "Models/AIProvider.h"
#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/AwaitPending.h"
#include "Shell/ErrorDescription.h"
#include "Shell/ShellLog.h"
#include "Shell/ShellTimers.h"
#include "platform/Clipboard.h"
#include "platform/KeySynth.h"
#include "platform/ProgramPing.h"
#include "platform/TerminalSelection.h"
#include "platform/UserInput.h"

#include <QMap>
#include <QPointer>

namespace velarix {

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString millisecondsDetail(std::chrono::milliseconds wait)
{
    return QString::number(wait.count()) + QStringLiteral(" ms");
}

QString nanosecondsDetail(std::chrono::nanoseconds time)
{
    return QString::number(double(time.count()) / 1e6, 'f', 2) + QStringLiteral(" ms");
}

QString charsDetail(const QString &text)
{
    return QString::number(graphemeCount(text)) + QStringLiteral(" chars");
}

enum class Posted { sent, failed, focusElsewhere, noKeys };

// How often the focus is looked at while the copy waits for it to come back to the press's window.
constexpr std::chrono::milliseconds kFocusReturnPoll{20};

QString keystrokeName(KeySynth::Command command)
{
    return command == KeySynth::Command::Copy ? QStringLiteral("Cmd+C") : QStringLiteral("Cmd+V");
}

// Marks that the keyboard's layout has no key for the keystroke of `command`.
void markNoKeys(TranslationTrace &trace, KeySynth::Command command)
{
    trace.mark(QStringLiteral("no key for ") + keystrokeName(command), QStringLiteral("not in the keyboard layout"));
}

// Posts the keystroke (only into `into` when given) and waits until it went out; a keystroke
// that cannot be sent is skipped (an empty capture then ends as an empty selection). Marks
// "hot key released" once, when the keys of the hot key are up and the copy keystroke goes
// out, with how long the user was waited for; and why a keystroke had no keys.
QCoro::Task<Posted> postKey(KeySynth &keys, KeySynth::Command command, TranslationTrace &trace,
                            std::optional<quint64> into = std::nullopt, bool marksRelease = true)
{
    QMetaObject::Connection released;
    if (command == KeySynth::Command::Copy && marksRelease) {
        auto marked = std::make_shared<bool>(false);
        released = QObject::connect(&keys, &KeySynth::keysReleased, &keys,
                                    [command, &trace, marked](KeySynth::Command which, std::chrono::nanoseconds waited) {
                                        if (which == command && !std::exchange(*marked, true))
                                            trace.mark(QStringLiteral("hot key released"),
                                                       QStringLiteral("waited ") + nanosecondsDetail(waited));
                                    });
    }
    auto refusal = std::make_shared<Posted>(Posted::failed);
    const QMetaObject::Connection elsewhere = QObject::connect(
        &keys, &KeySynth::focusElsewhere, &keys, [command, refusal](KeySynth::Command which) {
            if (which == command)
                *refusal = Posted::focusElsewhere;
        });
    const QMetaObject::Connection noKeys =
        QObject::connect(&keys, &KeySynth::noKeys, &keys, [command, refusal](KeySynth::Command which) {
            if (which == command)
                *refusal = Posted::noKeys;
        });
    std::unique_ptr<PendingOperation> operation = keys.post(command, into);
    Posted posted = Posted::sent;
    if (!operation || !co_await awaitPending(*operation)) {
        posted = *refusal;
        if (posted == Posted::failed)
            qCWarning(lcShell) << "the keystroke could not be sent:" << command;
        else if (posted == Posted::noKeys)
            markNoKeys(trace, command);
    }
    QObject::disconnect(released);
    QObject::disconnect(elsewhere);
    QObject::disconnect(noKeys);
    co_return posted;
}

// Reads the clipboard without waiting on the GUI thread. When another application (the
// clipboard's owner) answered, marks how long it took, so that its time is told apart from
// ours like the provider's reply.
QCoro::Task<ClipboardReadResult> readClipboard(std::unique_ptr<ClipboardRead> read, TranslationTrace &trace)
{
    const ClipboardReadResult result = co_await awaitRead(*read);
    if (result.ownerWaitNanoseconds > 0)
        trace.mark(QStringLiteral("clipboard owner answered"),
                   nanosecondsDetail(std::chrono::nanoseconds(result.ownerWaitNanoseconds)));
    if (!result.complete)
        qCWarning(lcShell) << "the clipboard's owner did not answer in time; going on with what it gave";
    co_return result;
}

// Waits, up to `bound`, until somebody takes the clipboard that was emptied for the copy
// keystroke (a busy program answers the keystroke late), and marks the extra wait.
QCoro::Task<void> waitForLateCopy(Clipboard &clipboard, ShellTimers &timers, std::chrono::milliseconds bound,
                                  TranslationTrace &trace)
{
    const qint64 start = timers.nowMs();
    PendingOperation copied;
    const QMetaObject::Connection changed = QObject::connect(&clipboard, &Clipboard::changed, &copied, [&] {
        if (clipboard.takenSinceOurChange())
            copied.finish(true);
    });
    const ShellTimers::Id timeout = timers.schedule(bound, [&copied] { copied.finish(false); });
    const bool taken = co_await awaitPending(copied);
    timers.cancel(timeout);
    QObject::disconnect(changed);
    const QString waited = QString::number(timers.nowMs() - start) + QStringLiteral(" ms");
    trace.mark(QStringLiteral("Cmd+C late wait done"), taken ? waited : waited + QStringLiteral(", nothing copied"));
}

// Tells when the program that made a window has handled everything the display server sent it
// before the watch began (a keystroke among it). A program answers a ping as its event loop reads
// its queue, and some answer before they hand a key read along with it to their widgets: only
// the answer to a second ping, sent once the first one is answered, says that the keystroke was
// handled.
class ProgramHandledWatch final : public QObject {
public:
    enum class News { handled, gone };

    // `told` is called once, from the event loop: when the program has handled what was sent,
    // or when the window went away before it answered. Never where the window takes no pings.
    ProgramHandledWatch(ProgramPing *pings, std::optional<quint64> window, std::function<void(News)> told)
        : m_pings(pings), m_window(window), m_told(std::move(told))
    {
        m_takesPings = m_pings && m_window && ping();
    }

    bool takesPings() const { return m_takesPings; }

private:
    // False when the window takes no pings.
    bool ping()
    {
        std::unique_ptr<PendingOperation> ping = m_pings->ping(*m_window);
        if (!ping)
            return false;
        connect(ping.get(), &PendingOperation::finished, this, &ProgramHandledWatch::answered);
        // The previous ping may be the one whose answer is being told right now.
        if (m_ping)
            m_ping.release()->deleteLater();
        m_ping = std::move(ping);
        return true;
    }

    void answered(bool ok)
    {
        if (!ok)
            return m_told(News::gone);
        if (++m_answers == 1 && ping())
            return;
        m_told(News::handled);
    }

    ProgramPing *m_pings;
    std::optional<quint64> m_window;
    std::function<void(News)> m_told;
    std::unique_ptr<PendingOperation> m_ping;
    int m_answers = 0;
    bool m_takesPings = false;
};

// What became of waiting for a program to handle what it was sent.
enum class ProgramAnswer { handled, noPings, gone, unanswered };

// Waits, up to `bound`, until the program of `window` has handled what the display server sent
// it before now.
QCoro::Task<ProgramAnswer> awaitProgramHandled(ProgramPing *pings, std::optional<quint64> window, ShellTimers &timers,
                                               std::chrono::milliseconds bound)
{
    ProgramAnswer answer = ProgramAnswer::unanswered;
    PendingOperation told;
    ProgramHandledWatch watch(pings, window, [&](ProgramHandledWatch::News news) {
        answer = news == ProgramHandledWatch::News::handled ? ProgramAnswer::handled : ProgramAnswer::gone;
        told.finish(true);
    });
    if (!watch.takesPings())
        co_return ProgramAnswer::noPings;
    const ShellTimers::Id timeout = timers.schedule(bound, [&told] { told.finish(false); });
    co_await awaitPending(told);
    timers.cancel(timeout);
    co_return answer;
}

// Learns, by pinging the program of the paste's window, when it has handled the paste
// keystroke, and moves the end of the offer by what it learns: a program that has not answered
// yet (busy, stopped) gets the long bound to read the paste when it goes on; one that has
// handled the keystroke gets a short while more for its read. Where the program takes no
// pings, the offer keeps its time.
class PasteHandledWatch final {
public:
    PasteHandledWatch(ProgramPing *pings, std::optional<quint64> window, Clipboard &clipboard,
                      const SelectionTimings &timings, ShellTimers &timers, TranslationTrace &trace)
        : m_start(timers.nowMs()),
          m_watch(pings, window, [&clipboard, &timings, &timers, &trace, this](ProgramHandledWatch::News news) {
              if (news == ProgramHandledWatch::News::gone) {
                  // The window went away: nothing will answer for it any more.
                  trace.mark(QStringLiteral("program ping unanswered"), QStringLiteral("window gone"));
                  clipboard.pasteTakeTimeFromNow(int(timings.pasteTakeTimeout.count()));
                  return;
              }
              trace.mark(QStringLiteral("program handled Cmd+V"),
                         QString::number(timers.nowMs() - m_start) + QStringLiteral(" ms"));
              clipboard.pasteTakeTimeFromNow(int(timings.pasteHandledReadWait.count()));
          })
    {
        if (!pings || !window)
            return;
        if (!m_watch.takesPings()) {
            trace.mark(QStringLiteral("program takes no pings"));
            return;
        }
        clipboard.pasteTakeTimeFromNow(int(timings.pasteUnansweredBound.count()));
    }

private:
    const qint64 m_start;
    ProgramHandledWatch m_watch;
};

// The user's own presses of keys and buttons since a mark (the selection's copy keystroke):
// whatever the user did meanwhile may have moved the selection or copied something of theirs.
class UserPresses final {
public:
    UserPresses() = default;
    explicit UserPresses(UserInput *input) : m_input(input), m_mark(input ? input->mark() : 0) {}

    // Whether the user has pressed anything since the mark.
    bool any() const { return m_input && m_input->firstPressSince(m_mark).has_value(); }
    // Whether the user pressed something since the mark, at or before `time`: a change of the
    // clipboard at `time` may be the user's own copy.
    bool atOrBefore(ServerTime time) const
    {
        const std::optional<ServerTime> first = m_input ? m_input->firstPressSince(m_mark) : std::nullopt;
        return first && serverTimeAtOrBefore(*first, time);
    }
    // Puts `snapshot` back on `clipboard`, unless a copy came since the user's first press: the
    // display server may not have told of it yet, or their program may claim the clipboard a
    // little later under the time of their keystroke. A taking at `ours` (the copy Velarix asked
    // for) is replaced all the same.
    void restoreOver(Clipboard &clipboard, const ClipboardSnapshot &snapshot,
                     std::optional<ClipboardTaking> ours = std::nullopt) const
    {
        std::optional<ServerTime> since = m_input ? m_input->firstPressSince(m_mark) : std::nullopt;
        if (since && ours && serverTimeAtOrBefore(*since, ours->serverTime))
            since = ours->serverTime + 1;
        if (since)
            clipboard.restoreUnlessTakenSince(snapshot, *since);
        else
            clipboard.restore(snapshot);
    }

private:
    UserInput *m_input = nullptr;
    quint64 m_mark = 0;
};

// After a paste check that copied nothing, watches the clipboard for a while: the check's copy
// may still come (a loaded machine, a web browser's other process), and must not stay in place
// of the user's clipboard. A copy of the selection that was translated is that late copy (the
// paste replaced nothing, and nothing else copies that text now), and the user's clipboard goes
// back over it; anything else, and any copy the user's own presses came before, is the user's.
// Looks at one copy only; the next run ends the watch before it touches the clipboard.
class LateCheckCopyWatch final : public QObject {
public:
    // `user` goes back over the late copy; the taking `seen` (the user's own copy) is not looked at.
    LateCheckCopyWatch(Clipboard &clipboard, QString selected, ClipboardSnapshot user, UserPresses presses,
                       ShellTimers &timers, std::chrono::milliseconds watch, std::optional<quint64> seen = {})
        : QObject(&clipboard), m_clipboard(clipboard), m_selected(std::move(selected)), m_user(std::move(user)),
          m_presses(presses), m_timers(timers), m_seen(seen)
    {
        connect(&clipboard, &Clipboard::changed, this, &LateCheckCopyWatch::changed);
        m_end = timers.schedule(watch, [this] { end(); });
        s_current = this;
    }
    ~LateCheckCopyWatch() override { m_timers.cancel(m_end); }

    // Ends the watch in force, if any.
    static void endCurrent() { delete s_current.data(); }

private:
    void changed()
    {
        // Our own restore, whenever its notice comes, is no copy; nor is a clipboard emptied.
        const std::optional<ClipboardTaking> taking = m_clipboard.takenSinceOurChange();
        if (m_read || !taking || taking->serial == m_seen)
            return;
        disconnect(&m_clipboard, nullptr, this, nullptr);
        if (m_presses.atOrBefore(taking->serverTime))
            return end();  // the user's own copy
        m_read = m_clipboard.readText();
        if (m_read->isFinished())
            return compare();
        connect(m_read.get(), &ClipboardRead::finished, this, &LateCheckCopyWatch::compare);
    }

    void compare()
    {
        if (m_read->result().content.text().value_or(QString()).trimmed() == m_selected
            && !m_clipboard.ownsContent()) {
            m_presses.restoreOver(m_clipboard, m_user);
            qCInfo(lcShell) << "a late copy of the paste check was taken back";
        }
        end();
    }

    void end()
    {
        disconnect(&m_clipboard, nullptr, this, nullptr);
        deleteLater();
    }

    Clipboard &m_clipboard;
    const QString m_selected;
    const ClipboardSnapshot m_user;
    const UserPresses m_presses;
    ShellTimers &m_timers;
    const std::optional<quint64> m_seen;
    ShellTimers::Id m_end = 0;
    std::unique_ptr<ClipboardRead> m_read;
    static inline QPointer<LateCheckCopyWatch> s_current;
};

// What the check of a paste found.
enum class PasteCheck {
    skipped,        // not checked: nothing asked for a check
    undecided,      // whether the paste replaced the selection could not be told (the user acted
                    // or copied meanwhile, the program did not answer, the focus moved)
    selectionKept,  // the selected text came back: nothing was replaced
    replaced,       // other text came back
    nothingCopied,  // nothing came back
};

struct PasteCheckResult {
    PasteCheck verdict = PasteCheck::skipped;
    // The check emptied the clipboard for its copy.
    bool cleared = false;
    // The taking of the clipboard that was the check's copy.
    std::optional<ClipboardTaking> copy;
};

// What came of waiting for the copy of a paste check.
struct CheckCopy {
    // The taking the wait ended on: the check's copy, or a copy the user's presses came before.
    std::optional<ClipboardTaking> taking;
    bool byUser = false;
    QString text;
};

// Waits for the copy of a paste check to come, after its keystroke went out. Only another
// program's taking of the clipboard after the check emptied it is a copy, and only one that
// brings text; one the user's own presses came before is the user's. Ends once the program has
// handled the keystroke and the grace after that has passed, or at the bound, with no copy.
// Nothing it started outlives it.
QCoro::Task<CheckCopy> awaitCheckCopy(const SelectionServices &services, std::optional<quint64> window,
                                      const UserPresses &presses)
{
    Clipboard &clipboard = services.clipboard;
    ShellTimers &timers = services.timers;
    const SelectionTimings &timings = services.timings;
    bool over = false;
    PendingOperation *wake = nullptr;
    const auto nudge = [&wake] {
        if (wake)
            wake->finish(true);
    };
    QObject context;
    QObject::connect(&clipboard, &Clipboard::changed, &context, nudge);
    const auto end = [&over, &nudge] {
        over = true;
        nudge();
    };
    ShellTimers::Id grace = 0;
    ProgramHandledWatch handled(services.pings, window,
                                [&](ProgramHandledWatch::News) { grace = timers.schedule(timings.checkCopyGrace, end); });
    const ShellTimers::Id bound =
        timers.schedule(handled.takesPings() ? timings.checkCopyBound : timings.checkCopyWithoutPings, end);
    CheckCopy copy;
    quint64 seen = 0;
    for (;;) {
        const std::optional<ClipboardTaking> taking = clipboard.takenSinceOurChange();
        if (taking && taking->serial != seen) {
            seen = taking->serial;
            if (presses.atOrBefore(taking->serverTime)) {
                copy = {taking, true, {}};
                break;
            }
            const ClipboardReadResult read = co_await readClipboard(clipboard.readText(), services.trace);
            // Another taking while it was read: the later one is looked at instead.
            const std::optional<ClipboardTaking> now = clipboard.takenSinceOurChange();
            if (now && now->serial != seen)
                continue;
            const QString text = read.content.text().value_or(QString()).trimmed();
            // A taking that brings no text is no copy: the wait goes on.
            if (!text.isEmpty()) {
                copy = {taking, false, text};
                break;
            }
            continue;
        }
        if (over)
            break;
        PendingOperation woken;
        wake = &woken;
        co_await awaitPending(woken);
        wake = nullptr;
    }
    timers.cancel(bound);
    timers.cancel(grace);
    co_return copy;
}

// Checks that a paste replaced the selection `selected` of `window`, where nothing else can tell:
// once the program has handled the paste (its read was served before; a ping answered since
// means it has inserted what it read), copies the selection again under the copy keystroke's
// rules and compares. Waits for the copy until the program has handled the keystroke and a
// little longer (a web browser's other process copies a while after its answer), at most a
// bound. Where the user pressed keys or buttons of their own since the selection was copied, or
// another program took the clipboard, the check sends nothing (its Control would join the
// user's keys) and cannot tell. Leaves the clipboard holding whatever the check copied, or
// nothing; the caller puts the user's back.
QCoro::Task<PasteCheckResult> checkPasteReplacedSelection(const QString &selected, std::optional<quint64> window,
                                                          const SelectionServices &services, const UserPresses &presses)
{
    TranslationTrace &trace = services.trace;
    const SelectionTimings &timings = services.timings;
    Clipboard &clipboard = services.clipboard;
    PasteCheckResult result{PasteCheck::undecided};
    const auto skipped = [&trace](const QString &why) { trace.mark(QStringLiteral("paste check skipped"), why); };
    // Why nothing can be checked now, if so.
    const auto hindrance = [&]() -> std::optional<QString> {
        if (clipboard.takenSinceOurChange() || !clipboard.ownsContent())
            return QStringLiteral("clipboard changed");
        if (presses.any())
            return QStringLiteral("user acted");
        return std::nullopt;
    };
    if (const auto why = hindrance()) {
        skipped(*why);
        co_return result;
    }
    const ProgramAnswer ready =
        co_await awaitProgramHandled(services.pings, window, services.timers, timings.checkReadyBound);
    if (ready == ProgramAnswer::unanswered || ready == ProgramAnswer::gone) {
        skipped(ready == ProgramAnswer::gone ? QStringLiteral("window gone") : QStringLiteral("program busy"));
        co_return result;
    }
    if (timings.pasteStepReached)
        timings.pasteStepReached(PasteStep::checkReady);
    // The user may have acted while the program was waited for: the last look goes right
    // before the clipboard is emptied.
    if (const auto why = hindrance()) {
        skipped(*why);
        co_return result;
    }
    clipboard.clear();
    result.cleared = true;
    const Posted posted = co_await postKey(services.keys, KeySynth::Command::Copy, trace, window, false);
    if (posted != Posted::sent) {
        skipped(posted == Posted::focusElsewhere ? QStringLiteral("focus moved") : QStringLiteral("copy keystroke not sent"));
        co_return result;
    }
    const qint64 start = services.timers.nowMs();
    if (timings.pasteStepReached)
        timings.pasteStepReached(PasteStep::checkCopyPosted);
    const CheckCopy copy = co_await awaitCheckCopy(services, window, presses);
    const QString took = QStringLiteral(" · ") + QString::number(services.timers.nowMs() - start) + QStringLiteral(" ms");
    if (copy.byUser) {
        trace.mark(QStringLiteral("paste check"), QStringLiteral("the user copied") + took);
    } else if (copy.taking) {
        const bool kept = copy.text == selected;
        result = {kept ? PasteCheck::selectionKept : PasteCheck::replaced, true, copy.taking};
        trace.mark(QStringLiteral("paste check"),
                   (kept ? QStringLiteral("selection still there") : QStringLiteral("other text copied")) + took);
    } else if (presses.any()) {
        trace.mark(QStringLiteral("paste check"), QStringLiteral("nothing copied, the user acted") + took);
    } else {
        result.verdict = PasteCheck::nothingCopied;
        trace.mark(QStringLiteral("paste check"), QStringLiteral("nothing copied") + took);
    }
    co_return result;
}

// The run's timing report goes to the log (debug level, off unless asked for).
void logTrace(const TranslationTrace &trace)
{
    qCDebug(lcTrace).noquote() << trace.report();
}

// The focus left the window of the press before the copy keystroke could reach it: nothing is
// copied from anywhere else, and the run ends with an empty result.
TranslateSelectionResult nothingCopied(TranslationTrace &trace)
{
    trace.mark(QStringLiteral("focus moved"), QStringLiteral("before copy"));
    TranslateSelectionResult result;
    result.focusMoved = true;
    result.diagnostics = trace.report();
    logTrace(trace);
    return result;
}

// The copy keystroke has no keys in the keyboard's layout: nothing can be copied, and the
// user is told why (not that nothing was selected).
TranslationError noKeyForCopy(TranslationTrace &trace)
{
    logTrace(trace);
    return TranslationError::noKeyForCopy();
}

} // namespace

QString outputModeName(TranslateOutputMode mode)
{
    switch (mode) {
    case TranslateOutputMode::automatic:
        return QStringLiteral("auto");
    case TranslateOutputMode::autoAndWindow:
        return QStringLiteral("autoAndWindow");
    case TranslateOutputMode::windowOnly:
        return QStringLiteral("windowOnly");
    }
    return QStringLiteral("auto");
}

SelectionDecision decideSelectionOutcome(TranslateOutputMode mode, bool canPaste)
{
    switch (mode) {
    case TranslateOutputMode::automatic:
        return {canPaste, !canPaste};
    case TranslateOutputMode::autoAndWindow:
        return {canPaste, true};
    case TranslateOutputMode::windowOnly:
        return {false, true};
    }
    return {false, true};
}

const QStringList &staticTextRoles()
{
    // Accessibility role names as the desktop's accessibility layer reports them: static
    // text, headings, images, links, menu items, menu buttons, check boxes, radio buttons.
    static const QStringList roles{
        QStringLiteral("label"),     QStringLiteral("static"),          QStringLiteral("heading"),
        QStringLiteral("image"),     QStringLiteral("link"),            QStringLiteral("menu item"),
        QStringLiteral("push button menu"), QStringLiteral("check box"), QStringLiteral("radio button"),
    };
    return roles;
}

namespace {

// The element can hold the selection just copied: it offers the text interface, or its role
// shows text.
bool holdsText(const FocusedElement &element)
{
    return element.text || staticTextRoles().contains(element.role.trimmed().toLower());
}

} // namespace

// The "editable" state decides whenever the element reports it: the editable-text interface
// alone is no evidence, as a web browser offers it on a whole page (and a toolkit on a
// read-only field) that takes no typed or pasted text. Without the state, the interface says
// editable, else the role tells. Only an element that holds text is ever called static: a
// program's focus may pass through a container without text on its way to a field.
ElementVerdict judgeFocusedElement(const FocusedElement &element)
{
    if (!element.known || !element.present)
        return ElementVerdict::unknown;
    if (element.editable && *element.editable)
        return ElementVerdict::editable;
    if (!holdsText(element))
        return ElementVerdict::unknown;
    if (element.editable)
        return ElementVerdict::staticText;
    if (element.editableText)
        return ElementVerdict::unknown;
    return staticTextRoles().contains(element.role.trimmed().toLower()) ? ElementVerdict::staticText
                                                                         : ElementVerdict::unknown;
}

bool focusedElementIsStatic(const FocusedElement &element)
{
    return judgeFocusedElement(element) == ElementVerdict::staticText;
}

bool focusIsOnItsWay(const FocusedElement &element)
{
    return element.known && element.present && !holdsText(element) && !(element.editable && *element.editable);
}

QCoro::Task<TranslateSelectionResult> translateSelection(LanguagePair pair, TranslateOutputMode mode, bool autoReplace,
                                                         SelectionServices services)
{
    TranslationTrace &trace = services.trace;
    const ProviderCredentials credentials = services.settings.currentCredentials();
    const QString model = credentials.model.isEmpty() ? defaultModel(credentials.provider) : credentials.model;
    trace.start({
        {QStringLiteral("provider"), rawValue(credentials.provider)},
        {QStringLiteral("model"), model},
        {QStringLiteral("pair"), languageShortLabel(pair.source) + QLatin1Char('-') + languageShortLabel(pair.target)},
        {QStringLiteral("mode"), outputModeName(mode)},
        {QStringLiteral("autoReplace"), flag(autoReplace)},
    });

    // A watch for a late copy of the last run's check ends before anything touches the clipboard.
    LateCheckCopyWatch::endCurrent();

    // Permission: without it the clipboard is never touched.
    if (!services.permission.isWorking()) {
        trace.mark(QStringLiteral("accessibility denied"));
        logTrace(trace);
        services.permission.requestPrompt();
        throw TranslationError::accessibilityDenied();
    }
    trace.mark(QStringLiteral("accessibility ok"));

    // The window the hot key was pressed in: the selection is copied from it and from no other.
    const std::optional<quint64> pressWindow = services.focus.focusWindow();
    // The key is read again when the keychain could not be read before: the user may have
    // unlocked it since (the keychain's unlock prompt may open meanwhile, for as long as the
    // user takes). Still unreadable, the press ends here, before the clipboard is touched.
    co_await services.settings.ensureAPIKey();
    const ProviderCredentials read = services.settings.currentCredentials();
    if (read.apiKeyUnreadable) {
        trace.mark(read.keychainMissing ? QStringLiteral("no keychain service") : QStringLiteral("keychain locked"));
        logTrace(trace);
        throw read.keychainMissing ? TranslationError::keychainMissing() : TranslationError::keychainLocked();
    }
    // A prompt that took the keyboard during the read gives it back as it closes: the copy
    // waits for that, so that it reaches the window of the press. Where the focus does not come
    // back (the user went on to another window) nothing is copied from anywhere else: the press
    // ends as when the focus moved before a paste, here with nothing to show.
    if (pressWindow && services.focus.focusWindow() != pressWindow) {
        trace.mark(QStringLiteral("focus away after key read"));
        const qint64 start = services.timers.nowMs();
        while (services.focus.focusWindow() != pressWindow
               && services.timers.nowMs() - start < services.timings.focusReturnWait.count())
            co_await services.timers.sleep(kFocusReturnPoll);
        if (services.focus.focusWindow() != pressWindow)
            co_return nothingCopied(trace);
        trace.mark(QStringLiteral("focus back"), QString::number(services.timers.nowMs() - start) + QStringLiteral(" ms"));
    }
    // A terminal turns the copy and paste keystrokes into input for the program it runs: its
    // translation is never pasted, and where it has no copy keystroke the text it selected
    // is read from it directly.
    const TerminalKind terminal = services.terminals ? services.terminals->focusedTerminal() : TerminalKind::none;

    // Capture. The user's clipboard goes back once the selection is read (at the latest when
    // the translation request is out), so that a quit, a crash or a copy during the
    // translation cannot lose it.
    Clipboard &clipboard = services.clipboard;
    ClipboardSnapshot userClipboard;
    std::optional<quint64> copyWindow;
    std::unique_ptr<PendingOperation> focusQuery;
    QString text;
    // The user's clipboard goes back while the translation request is on its way (sooner
    // when something else must be waited for first); a capture that never touched it has
    // nothing to put back.
    bool restored = false;
    UserPresses capturePresses;
    // The taking of the clipboard whose text was read as the selection.
    std::optional<ClipboardTaking> selectionCopy;
    if (terminal == TerminalKind::selectionOnly) {
        restored = true;
        copyWindow = services.focus.focusWindow();
        if (!services.translate)
            preconnectTranslation(services.settings);
        const ClipboardReadResult selected = co_await readClipboard(services.terminals->readFocusedSelection(), trace);
        text = selected.content.text().value_or(QString()).trimmed();
        trace.mark(QStringLiteral("primary selection read"));
    } else {
        // A keyboard whose layouts have no Latin letters has no copy keystroke: said before the
        // user's clipboard is touched.
        if (!services.keys.hasKeysFor(KeySynth::Command::Copy)) {
            markNoKeys(trace, KeySynth::Command::Copy);
            throw noKeyForCopy(trace);
        }
        const ClipboardReadResult backup = co_await readClipboard(clipboard.readAll(), trace);
        userClipboard = backup.content;
        trace.mark(QStringLiteral("pasteboard backed up"));
        clipboard.clear();
        // The user's own presses from here on may copy something of theirs before their
        // clipboard goes back.
        capturePresses = UserPresses(services.input);
        // The last look at the focus goes with the keystroke itself.
        const Posted copyPosted = co_await postKey(services.keys, KeySynth::Command::Copy, trace, pressWindow);
        if (copyPosted == Posted::focusElsewhere) {
            clipboard.restore(userClipboard);
            co_return nothingCopied(trace);
        }
        if (copyPosted == Posted::noKeys) {
            // The layout changed since the look above.
            clipboard.restore(userClipboard);
            trace.mark(QStringLiteral("pasteboard restored"), QStringLiteral("no copy keystroke"));
            throw noKeyForCopy(trace);
        }
        trace.mark(QStringLiteral("Cmd+C posted"));
        // The copy wait runs from here; meanwhile note the window the selection is copied from
        // (the only one the translation is pasted into), ask which element has the focus, and
        // open the connection the translation request will use.
        const QCoro::Task<void> copyWait = services.timers.sleep(services.timings.copyWait);
        copyWindow = services.focus.focusWindow();
        if (terminal == TerminalKind::none)
            focusQuery = services.focus.query();
        if (!services.translate)
            preconnectTranslation(services.settings);
        co_await copyWait;
        trace.mark(QStringLiteral("Cmd+C wait done"), millisecondsDetail(services.timings.copyWait));
        // Only another program's taking since the clipboard was emptied is the copy: the notice of
        // our own clear may come after the wait.
        if (clipboard.tellsTakings() ? !clipboard.takenSinceOurChange() : clipboard.knownEmpty())
            co_await waitForLateCopy(clipboard, services.timers, services.timings.lateCopyWait, trace);

        selectionCopy = clipboard.takenSinceOurChange();
        const ClipboardReadResult copied = co_await readClipboard(clipboard.readText(), trace);
        text = copied.content.text().value_or(QString()).trimmed();
    }
    const auto restoreUserClipboard = [&] {
        if (std::exchange(restored, true))
            return;
        // A later copy than the selection's, the user's presses coming before it, is theirs.
        const std::optional<ClipboardTaking> taking = clipboard.takenSinceOurChange();
        if (taking && taking != selectionCopy && capturePresses.atOrBefore(taking->serverTime)) {
            trace.mark(QStringLiteral("pasteboard kept"), QStringLiteral("the user copied"));
            return;
        }
        capturePresses.restoreOver(clipboard, userClipboard, selectionCopy);
        trace.mark(QStringLiteral("pasteboard restored"), QStringLiteral("after copy"));
    };
    if (text.isEmpty() || (focusQuery && !focusQuery->isFinished()))
        restoreUserClipboard();
    if (text.isEmpty()) {
        trace.mark(QStringLiteral("selection empty"));
        logTrace(trace);
        throw TranslationError::emptyText();
    }
    const QString chars = QString::number(graphemeCount(text));
    trace.setMeta(QStringLiteral("chars"), chars);
    trace.mark(QStringLiteral("selection read"), chars + QStringLiteral(" chars"));

    bool canPaste = false;
    // Whether a paste that was read is checked: where the element is not known to be editable.
    bool checkPaste = false;
    if (terminal != TerminalKind::none) {
        // A pasted line ending would run a command: the result window shows the translation.
        trace.mark(QStringLiteral("editable detect"), QStringLiteral("terminal"));
    } else {
        if (focusQuery)
            co_await awaitPending(*focusQuery);
        FocusedElement element = services.focus.focusedElement();
        if (focusQuery && focusIsOnItsWay(element)) {
            // The program's focus was on a container without text, on its way to a field (a
            // browser retakes the focus after the hot key's grab, its window's chrome first):
            // the copy wait is over, and the focus has moved on by now.
            trace.mark(QStringLiteral("focus asked again"), element.role);
            restoreUserClipboard();
            focusQuery = services.focus.query();
            co_await awaitPending(*focusQuery);
            element = services.focus.focusedElement();
        }
        const ElementVerdict verdict = judgeFocusedElement(element);
        trace.mark(QStringLiteral("editable detect"), verdict == ElementVerdict::editable     ? QStringLiteral("editable")
                                                      : verdict == ElementVerdict::staticText ? QStringLiteral("static")
                                                                                              : QStringLiteral("unknown"));
        canPaste = autoReplace && verdict != ElementVerdict::staticText;
        checkPaste = verdict != ElementVerdict::editable;
    }

    const SelectionDecision decision = decideSelectionOutcome(mode, canPaste);
    trace.setMeta(QStringLiteral("replaced"), flag(decision.replaced));
    trace.setMeta(QStringLiteral("showWindow"), flag(decision.showWindow));

    trace.mark(QStringLiteral("API begin"));
    // The request starts on the event loop's next turn; the clipboard goes back right after
    // that, while the request is on its way (and at the latest when the translation ends).
    const QCoro::Task<QString> translation =
        services.translate ? services.translate(text, pair) : translateText(text, pair, services.settings);
    QObject restoreContext;
    QMetaObject::invokeMethod(&restoreContext, restoreUserClipboard, Qt::QueuedConnection);
    QString translated;
    try {
        translated = co_await translation;
        restoreUserClipboard();
    } catch (...) {
        restoreUserClipboard();
        trace.mark(QStringLiteral("error"), errorDescription(std::current_exception()));
        logTrace(trace);
        throw;
    }
    trace.mark(QStringLiteral("API end"), charsDetail(translated));

    TranslateSelectionResult result{text, translated, decision.replaced, decision.showWindow, {}};
    const auto reached = [&services](PasteStep step) {
        if (services.timings.pasteStepReached)
            services.timings.pasteStepReached(step);
    };
    // The user went on to another window while the road ran: a paste would land there. The
    // translation shows in the result window instead, without taking the keyboard from them.
    const auto focusStayed = [&] { return !copyWindow || services.focus.focusWindow() == copyWindow; };
    // The translation shows in the result window, not pasted (or not known to be), without
    // taking the keyboard; `why` says which.
    const auto showWithoutKeyboard = [&](bool TranslateSelectionResult::*why) {
        result.replaced = false;
        result.showWindow = true;
        result.*why = true;
        trace.setMeta(QStringLiteral("replaced"), flag(result.replaced));
        trace.setMeta(QStringLiteral("showWindow"), flag(result.showWindow));
    };
    const auto showInstead = [&] {
        trace.mark(QStringLiteral("focus moved"));
        showWithoutKeyboard(&TranslateSelectionResult::focusMoved);
    };
    // Paste-back over a fresh copy of the clipboard, so that whatever the user copied during
    // the translation comes back after the paste.
    ClipboardSnapshot beforePaste;
    if (result.replaced) {
        reached(PasteStep::answered);
        const ClipboardReadResult current = co_await readClipboard(clipboard.readAll(), trace);
        beforePaste = current.content;
        trace.mark(QStringLiteral("pasteboard backed up"), QStringLiteral("before paste"));
        reached(PasteStep::clipboardRead);
        // The translation goes on the clipboard only while the user is still where the press
        // was made: elsewhere it would sit there, through the wait before the keystroke, while
        // they copy and paste in another program. Nothing is awaited between this look and the
        // offer.
        if (!focusStayed())
            showInstead();
    }
    if (!result.replaced) {
        trace.mark(QStringLiteral("done"));
        result.diagnostics = trace.report();
        logTrace(trace);
        co_return result;
    }

    const SelectionTimings &timings = services.timings;
    // The pre-paste wait runs from here, while the offer is made and the server confirms it.
    // The offer is the target's: only its reads of the paste take it.
    const QCoro::Task<void> prePasteWait = services.timers.sleep(timings.prePasteWait);
    std::unique_ptr<PendingOperation> offer = clipboard.setTextForPaste(
        translated,
        {int(timings.pasteTakeTimeout.count()), int(timings.pasteQuietTime.count()), int(timings.pasteAskBound.count())},
        copyWindow);
    reached(PasteStep::offered);
    co_await prePasteWait;
    trace.mark(QStringLiteral("pre-paste wait done"), millisecondsDetail(timings.prePasteWait));
    // Reads of the offer from here on may be the paste's.
    clipboard.pasteKeystrokeGoesOut();
    // The user's own presses since the selection was copied may have moved the selection (a
    // click elsewhere in the same window, where the paste then goes), or copied something of
    // theirs.
    const UserPresses &presses = capturePresses;
    // Somebody copied while the offer waited (the user, in the same program): a paste now would
    // put their copy over the selection. The keystroke does not go out, and their copy stays.
    const bool offerLost = clipboard.takenSinceOurChange() || !clipboard.ownsContent();
    // The last look at the focus goes with the keystroke itself: nothing is awaited between.
    const Posted posted = offerLost ? Posted::failed
                                    : co_await postKey(services.keys, KeySynth::Command::Paste, trace, copyWindow);
    // The translation was offered but reached nothing: it shows in the result window instead,
    // without taking the keyboard from the program the user may be typing in.
    const auto notPasted = [&](const QString &why) {
        trace.mark(QStringLiteral("not pasted"), why);
        showWithoutKeyboard(&TranslateSelectionResult::notPasted);
    };
    if (posted != Posted::sent) {
        // Nothing went out: nobody will read the offer, and the user's clipboard goes back now.
        if (posted == Posted::focusElsewhere)
            showInstead();
        else if (!offerLost)
            trace.mark(QStringLiteral("Cmd+V failed"));
        if (!clipboard.takenSinceOurChange() && clipboard.ownsContent()) {
            presses.restoreOver(clipboard, beforePaste);
            trace.mark(QStringLiteral("pasteboard restored"), QStringLiteral("not pasted"));
        } else {
            trace.mark(QStringLiteral("pasteboard kept"), QStringLiteral("changed before paste"));
        }
        if (offerLost)
            notPasted(QStringLiteral("clipboard changed before paste"));
        else if (posted == Posted::noKeys)
            notPasted(QStringLiteral("no key for the keystroke"));
        else if (posted == Posted::failed)
            notPasted(QStringLiteral("keystroke not sent"));
        trace.mark(QStringLiteral("done"));
        result.diagnostics = trace.report();
        logTrace(trace);
        co_return result;
    }
    trace.mark(QStringLiteral("Cmd+V posted"));
    // The keystroke is at the display server: from here the program's answers tell whether it
    // has handled it.
    PasteHandledWatch handled(services.pings, copyWindow, clipboard, timings, services.timers, trace);
    reached(PasteStep::pasted);
    co_await services.timers.sleep(timings.postPasteWait);
    trace.mark(QStringLiteral("post-paste wait done"), millisecondsDetail(timings.postPasteWait));

    // Put the clipboard back only once the target has taken the translation and stopped
    // asking for it (or the offer timed out), and only while it still holds our offer: a
    // copy made meanwhile stays.
    bool taken = false;
    // How long the target went on reading, with the quiet time after its last read.
    std::chrono::nanoseconds offerWait{0};
    if (offer) {
        const auto waitStart = std::chrono::steady_clock::now();
        taken = co_await awaitPending(*offer);
        offerWait = std::chrono::steady_clock::now() - waitStart;
    }
    const QString offerDetail = QStringLiteral(", offered for ") + nanosecondsDetail(offerWait) + QStringLiteral(" more");
    // A paste that was read may still have replaced nothing (a web browser reads the clipboard
    // for a page's paste event over text nobody can edit): where nothing else tells, the
    // selection is copied again, before the user's clipboard goes back.
    PasteCheckResult check;
    if (taken && checkPaste && translated.trimmed() != text) {
        check = co_await checkPasteReplacedSelection(text, copyWindow, services, presses);
        reached(PasteStep::checked);
    }
    // Whoever took the clipboard since our last change (the offer, or the check's clear).
    const std::optional<ClipboardTaking> taking = clipboard.takenSinceOurChange();
    bool restore = false;
    if (check.cleared) {
        // What the check copied is not the user's; a copy the user's own presses came before is.
        restore = !taking || taking == check.copy || !presses.atOrBefore(taking->serverTime);
    } else if (!taking) {
        restore = clipboard.ownsContent();
        if (!restore) {
            // Nobody took the clipboard either when it is empty now.
            const ClipboardReadResult now = co_await readClipboard(clipboard.readAll(), trace);
            restore = now.content.isEmpty();
        }
    }
    if (restore) {
        presses.restoreOver(clipboard, beforePaste, check.copy);
        trace.mark(QStringLiteral("pasteboard restored"),
                   (taken ? QStringLiteral("taken") : QStringLiteral("not taken")) + offerDetail);
    } else {
        trace.mark(QStringLiteral("pasteboard kept"), QStringLiteral("changed during paste") + offerDetail);
    }
    if (check.verdict == PasteCheck::nothingCopied && restore) {
        new LateCheckCopyWatch(clipboard, text, beforePaste, presses, services.timers, timings.checkLateCopyWatch);
    } else if (check.cleared && check.verdict == PasteCheck::undecided && !restore) {
        // The user copied while the check's keystroke was out: the program's copy of the
        // selection may still come, and must not stay over theirs.
        const ClipboardReadResult users = co_await readClipboard(clipboard.readAll(), trace);
        const std::optional<ClipboardTaking> now = clipboard.takenSinceOurChange();
        if (now && now->serial == taking->serial)
            new LateCheckCopyWatch(clipboard, text, users.content, UserPresses(services.input), services.timers,
                                   timings.checkLateCopyWatch, now->serial);
    }
    // Nobody read the translation in time: a read from now on gets whatever the clipboard
    // holds (the user's own content), and the translation must not be lost without a word.
    if (!taken) {
        notPasted(QStringLiteral("not taken"));
    } else if (check.verdict == PasteCheck::selectionKept) {
        notPasted(QStringLiteral("selection unchanged"));
    } else if (check.verdict == PasteCheck::undecided) {
        // It may have landed or not: the result window shows the translation either way,
        // without taking the keyboard.
        trace.mark(QStringLiteral("paste unconfirmed"));
        showWithoutKeyboard(&TranslateSelectionResult::unconfirmed);
    }
    trace.mark(QStringLiteral("done"));
    result.diagnostics = trace.report();
    logTrace(trace);
    co_return result;
}

} // namespace velarix
