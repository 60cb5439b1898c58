// Timed command: the paste road walked in a real program on the display it is started on.
//
// Velarix's shell runs in this process on the X11 seams of $DISPLAY (it does not start an X
// server of its own: the programs are the user's, or those of a session set up for the walk)
// and joins the accessibility bus when the session has one. An OpenAI-compatible fake on
// 127.0.0.1 answers at once from a thread of its own ("Uebersetzung-N", N counting the
// requests); the windows are a stand-in that notes when the shell asks for the result window.
// The hot key Ctrl+Alt+T is bound to an English → German pair, replacing the selection.
//
// For each press the walk waits until a window of the program to test (--class) has the
// keyboard focus, selects text in it (--select: xdotool's arguments), puts a known user
// clipboard up (its text "USERCLIP-N" and a private format, held by an X client of this
// process on a connection and thread of its own, as another program would), presses the hot
// key through xdotool and waits for the run's end. It notes:
//   window   press → the shell asked for the result window (none: not shown);
//   clip     press → the user's clipboard back: the trace's last "pasteboard restored" (or
//            "pasteboard kept"), else the run's end;
//   user ok  the clipboard holds the user's text and private format again after the run (when
//            not, the marks tell what it holds: clipboard at end · …);
//   outcome  the status line's outcome (Done / Not pasted / Translated / Error);
//   doc      with --read-back, the program's text read back through the clipboard after the
//            run: whether it holds this press's translation (T) and whether a user clipboard
//            ever landed in it (U!);
//   marks    the trace's marks of the paste: editable detect (editable, static or unknown, with
//            the focused element the accessibility layer named for it: role, editable or not),
//            focus asked again · role, program handled Cmd+V · N ms, program takes no pings,
//            paste check · … (the selection copied again after the paste), paste check skipped ·
//            …, not pasted · …, the restore's detail.
// With --user-copies, the user copies something of their own while the paste is under way: in
// each press, at the next of the delays after the hot key, the walk (through xdotool, as the
// user's own input) double-clicks a word outside the selection (--user-copy) and presses Ctrl+C
// (the double-click starts --user-click-lead-ms earlier). Before the first press it copies that
// word once to know it. The selection is copied before each press, to know it too. After the
// run, the user's Ctrl+C and a settle of 1.5 s, a second line tells:
//   where    the translation: in the window, in the document (read back), both, or LOST;
//   end      what the clipboard holds: the user's copy (the word), the old clipboard (the
//            user's from before the press), the selection, the translation, empty, or other;
//   old in doc  whether the old clipboard was pasted into the document.
// Then a table, and the medians and ranges.
//
// "press" is the moment the xdotool that presses the hot key is started: its own start-up
// (a few ms, more on a loaded machine) counts in every figure.
//
// Run (on a display with the program in front, the focus where --select expects it):
//   build/bench/paste_road_walk --class mousepad --select "key Home shift+End"
//       --read-back "key ctrl+a ctrl+c" [--presses 5] [--stop-target-ms 7000] [--trace]
//   (one command line)
//   build/bench/paste_road_walk --class firefox --select "mousemove 400 300 click --repeat 3 1"
//   (a triple click on a paragraph of the page; the pointer's place is the screen's)
//   build/bench/paste_road_walk --class firefox --select "mousemove 300 300 click --repeat 3 1"
//       --read-back "key ctrl+a ctrl+c" --user-copy "mousemove 180 700 click --repeat 2 --delay 80 1"
//       --user-copies 300,450,600,1000
//   (one press per delay: the user double-clicks a word lower on the page and copies it)
// Options:
//   --presses N          presses (5; with --user-copies, one per delay)
//   --class NAME         part of the WM_CLASS of the program to test (required)
//   --select "ARGS"      xdotool arguments that select the text (run before each press)
//   --read-back "ARGS"   xdotool arguments that copy the program's whole text after each press
//                        (e.g. "key ctrl+a ctrl+c"); the text is read from the clipboard
//   --stop-target-ms MS  stops the focused program's process (SIGSTOP) as the translation is
//                        offered and continues it MS after the paste keystroke
//   --settle-ms MS       wait after the selection before the press (300)
//   --gap-ms MS          wait after each press before the next one (700)
//   --trace              prints each press's trace
//   --user-copies MS[,MS...]  in each press the user copies a word of their own MS after the
//                        hot key (the delays taken in turn)
//   --user-copy "ARGS"   xdotool arguments of the user's double-click on a word outside the
//                        selection (required with --user-copies)
//   --user-click-lead-ms MS  the double-click starts MS before the user's Ctrl+C (150)
// Needs xdotool. Ctrl+Alt+T must be free on the display (the desktop grabs it in some sessions).
// Not run by the tests.

#include "FakeSelectionOwner.h"
#include "HotKeyRoad.h"
#include "ServerThread.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/ShellWindows.h"
#include "Shell/TranslateSelection.h"
#include "platform/FocusProbe.h"
#include "platform/PlatformServices.h"
#include "platform/x11/X11FocusOwner.h"
#include "platform/x11/X11WindowClass.h"
#include "support/TestStores.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <signal.h>

using namespace velarix;
using namespace velarix::test;

namespace {

const QByteArray kUserFormat = QByteArrayLiteral("application/x-velarix-walk-user");

qint64 nowNs()
{
    // The trace's clock.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// The windows: nothing opens; the moment the shell asks for the result window is noted.
class RecordingWindows final : public ShellWindows {
public:
    std::optional<qint64> shownAt;
    std::optional<QString> error;

    void showResultWindow(const QString &, const QString &, const QString &) override { shownAt = nowNs(); }
    void showManualWindow() override { }
    void showOnboardingWindow() override { }
    bool bringManualWindowToFrontIfVisible() override { return false; }
    bool bringOnboardingToFrontIfVisible() override { return false; }
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override { }
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool) override
    {
        error = description;
        co_return TranslationAlertChoice::dismissed;
    }
};

void pause(int timeoutMs)
{
    bench::runUntil([] { return false; }, timeoutMs, 50);
}

// Runs xdotool with `arguments` (the event loop goes on meanwhile); true when it succeeded.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(5000))
        return false;
    bench::runUntil([&] { return process.state() == QProcess::NotRunning; }, 10000);
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The program that has the keyboard focus, when its window's class contains the one asked for.
struct FocusedProgram {
    quint32 window = 0;
    std::optional<qint64> pid;
    QString className;
};

class FocusWatch {
public:
    FocusWatch()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~FocusWatch() { xcb_disconnect(m_connection); }

    std::optional<FocusedProgram> focused(const QString &wanted) const
    {
        const std::optional<quint32> window = m_owner.window();
        if (!window || m_root == XCB_NONE)
            return std::nullopt;
        const QStringList names = x11ClassAbove(m_connection, *window, m_root);
        for (const QString &name : names) {
            if (name.contains(wanted, Qt::CaseInsensitive))
                return FocusedProgram { *window, m_owner.processId(), names.join(QLatin1Char('/')) };
        }
        return std::nullopt;
    }

private:
    X11FocusOwner m_owner;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_NONE;
};

struct ClipboardNow {
    QString text;
    QByteArray userFormat;
};

ClipboardNow readClipboard()
{
    ClipboardNow now;
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        now.text = data->text();
        now.userFormat = data->data(QString::fromLatin1(kUserFormat));
    }
    return now;
}

QByteArray userFormatData(int press)
{
    return QByteArrayLiteral("\x01\x02walk-") + QByteArray::number(press);
}

// Copies with xdotool `arguments` over a marker the walk puts on the clipboard first; the text
// copied, once a copy replaced the marker (none: nothing came within 3 s).
std::optional<QString> copyThrough(const QStringList &arguments)
{
    const QByteArray marker = QByteArrayLiteral("WALK-MARKER");
    FakeSelectionOwner owner({ { "UTF8_STRING", "UTF8_STRING", marker },
        { "text/plain;charset=utf-8", "text/plain;charset=utf-8", marker } });
    if (!owner.takeOwnership()
        || !bench::runUntil([&] { return readClipboard().text == QLatin1String(marker); }, 3000, 20))
        return std::nullopt;
    if (!xdotool(arguments))
        return std::nullopt;
    QString text;
    if (!bench::runUntil(
            [&] {
                text = readClipboard().text;
                return text != QLatin1String(marker);
            },
            3000, 50))
        return std::nullopt;
    return text;
}

struct Press {
    int number = 0;
    bool ran = false;
    std::optional<double> window;
    double clipBack = 0;
    QString clipMark;
    bool userBack = false;
    QString outcome;
    QString doc; // "T" or "no T", with " U!"; "-": not read back; "?": nothing was copied
    bool userLanded = false;
    QStringList marks;
    // With --user-copies: the delay, the moments of the user's double-click and Ctrl+C (ms
    // after the press), where the translation went and what the clipboard held at the end.
    std::optional<int> userDelay;
    double userClickAt = 0;
    double userCopyFrom = 0;
    double userCopyTo = 0;
    QString where;
    QString clipboardEnd;
    bool oldPasted = false; // this press's user clipboard is in the document
};

void printFigure(const char *name, const QList<double> &values, int of)
{
    if (values.isEmpty()) {
        printf("%-22s none of %d\n", name, of);
        return;
    }
    printf("%-22s median %8.1f ms   range %8.1f – %8.1f ms   (%lld of %d)\n", name, bench::median(values),
        *std::min_element(values.cbegin(), values.cend()), *std::max_element(values.cbegin(), values.cend()),
        static_cast<long long>(values.size()), of);
}

// The focused element the accessibility layer told of, as the press's look found it: " (role,
// editable or not)"; empty when nothing was known.
QString elementDescription(const FocusedElement &element)
{
    if (!element.known)
        return {};
    if (!element.present)
        return QStringLiteral(" (no focused element)");
    const QString editable = !element.editable ? QStringLiteral("no states")
        : *element.editable                    ? QStringLiteral("editable")
                                               : QStringLiteral("not editable");
    return QStringLiteral(" (%1, %2%3)")
        .arg(element.role, editable, element.editableText ? QStringLiteral(", editable text") : QString());
}

QString accessibilityBus()
{
    QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QDBusConnection::sessionBus());
    if (!bus.isValid())
        return QStringLiteral("none");
    const QDBusReply<QString> address = bus.call(QStringLiteral("GetAddress"));
    return address.isValid() ? address.value() : QStringLiteral("none");
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Walks the paste road in a real program on $DISPLAY."));
    parser.addHelpOption();
    const QCommandLineOption pressesOption(
        QStringLiteral("presses"), QStringLiteral("Presses (5)."), QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption classOption(
        QStringLiteral("class"), QStringLiteral("Part of the program's WM_CLASS."), QStringLiteral("NAME"));
    const QCommandLineOption selectOption(
        QStringLiteral("select"), QStringLiteral("xdotool arguments that select."), QStringLiteral("ARGS"));
    const QCommandLineOption readBackOption(QStringLiteral("read-back"),
        QStringLiteral("xdotool arguments that copy the whole text."), QStringLiteral("ARGS"));
    const QCommandLineOption stopOption(QStringLiteral("stop-target-ms"),
        QStringLiteral("Stop the program from the offer to MS after the paste."), QStringLiteral("MS"),
        QStringLiteral("0"));
    const QCommandLineOption settleOption(QStringLiteral("settle-ms"), QStringLiteral("Wait after selecting (300)."),
        QStringLiteral("MS"), QStringLiteral("300"));
    const QCommandLineOption gapOption(QStringLiteral("gap-ms"), QStringLiteral("Wait after each press (700)."),
        QStringLiteral("MS"), QStringLiteral("700"));
    const QCommandLineOption traceOption(QStringLiteral("trace"), QStringLiteral("Print each press's trace."));
    const QCommandLineOption userCopiesOption(QStringLiteral("user-copies"),
        QStringLiteral("The user copies a word of their own MS after the hot key, the delays in turn."),
        QStringLiteral("MS[,MS...]"));
    const QCommandLineOption userCopyOption(QStringLiteral("user-copy"),
        QStringLiteral("xdotool arguments of the user's double-click on a word outside the selection."),
        QStringLiteral("ARGS"));
    const QCommandLineOption userLeadOption(QStringLiteral("user-click-lead-ms"),
        QStringLiteral("The double-click starts MS before the user's Ctrl+C (150)."), QStringLiteral("MS"),
        QStringLiteral("150"));
    parser.addOptions({ pressesOption, classOption, selectOption, readBackOption, stopOption, settleOption, gapOption,
        traceOption, userCopiesOption, userCopyOption, userLeadOption });
    // Read before the application starts: the help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments)) {
        fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        printf("%s", qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), arguments.first())));
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "no X display: DISPLAY is not set\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QList<int> userDelays;
    for (const QString &delay : parser.value(userCopiesOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
        userDelays.append(std::max(0, delay.trimmed().toInt()));
    const QStringList userCopy = parser.value(userCopyOption).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int userLeadMs = std::max(0, parser.value(userLeadOption).toInt());
    if (!userDelays.isEmpty() && userCopy.isEmpty()) {
        fprintf(stderr, "--user-copies needs --user-copy\n");
        return 1;
    }
    const int presses = std::max(1,
        parser.isSet(pressesOption) || userDelays.isEmpty() ? parser.value(pressesOption).toInt()
                                                            : int(userDelays.size()));
    const QString wantedClass = parser.value(classOption);
    const QStringList select = parser.value(selectOption).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList readBack = parser.value(readBackOption).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int stopMs = parser.value(stopOption).toInt();
    const int settleMs = parser.value(settleOption).toInt();
    const int gapMs = parser.value(gapOption).toInt();
    const bool printTraces = parser.isSet(traceOption);
    if (wantedClass.isEmpty()) {
        fprintf(stderr, "--class is required\n");
        return 1;
    }
    printf("display %s, accessibility bus: %s\n", qgetenv("DISPLAY").constData(), qPrintable(accessibilityBus()));

    TestStores stores;

    // The provider, on a thread of its own.
    std::atomic<int> requests { 0 };
    QUrl providerUrl;
    const bench::ServerThread provider([&](FakeHttpServer &server) {
        providerUrl = server.baseUrl();
        server.setHandler([&requests](const RecordedRequest &) -> std::optional<FakeResponse> {
            const QString text = QStringLiteral("Uebersetzung-%1").arg(++requests);
            const QJsonObject message { { "role", "assistant" }, { "content", text } };
            const QJsonObject reply { { "choices",
                QJsonArray { QJsonObject { { "index", 0 }, { "message", message } } } } };
            return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        });
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", providerUrl.toString().toUtf8());

    bench::setUpHotKeyRoad(AppSettings::shared());

    RecordingWindows *windows = nullptr;
    ShellViews views;
    views.windows = [&windows](AppDelegate &) -> std::unique_ptr<ShellWindows> {
        auto made = std::make_unique<RecordingWindows>();
        windows = made.get();
        return made;
    };
    auto delegate = std::make_unique<AppDelegate>(PlatformServices::create(PlatformBackend::X11), std::move(views));
    delegate->applicationDidFinishLaunching();
    AppModel *model = delegate->model();
    if (!model || !windows
        || !bench::runUntil([&] { return model->status() == QStringLiteral("Alt‑menu: active"); }, 10000)) {
        fprintf(stderr, "the hot key was not registered (status: %s)\n", model ? qPrintable(model->status()) : "none");
        return 1;
    }

    // The stopped program goes on at the latest when the walk ends.
    std::optional<qint64> stoppedPid;
    const auto continueTarget = [&stoppedPid] {
        if (stoppedPid)
            ::kill(pid_t(*stoppedPid), SIGCONT);
        stoppedPid.reset();
    };
    const auto continueAtEnd = qScopeGuard(continueTarget);
    std::optional<qint64> pressPid;
    QObject continueContext;
    if (stopMs > 0) {
        SelectionTimings timings;
        timings.pasteStepReached = [&](PasteStep step) {
            if (step == PasteStep::offered && pressPid && ::kill(pid_t(*pressPid), SIGSTOP) == 0)
                stoppedPid = pressPid;
            else if (step == PasteStep::pasted && stoppedPid)
                QTimer::singleShot(stopMs, Qt::PreciseTimer, &continueContext, continueTarget);
        };
        delegate->setSelectionTimings(timings);
    }

    FocusWatch focus;
    QList<Press> results;
    QString userWord;
    std::unique_ptr<FakeSelectionOwner> userOwner;
    for (int i = 1; i <= presses; ++i) {
        Press press;
        press.number = i;
        std::optional<FocusedProgram> program = focus.focused(wantedClass);
        if (!program) {
            printf(
                "press %d: waiting for a window of \"%s\" to have the keyboard focus…\n", i, qPrintable(wantedClass));
            fflush(stdout);
            bench::runUntil([&] { return (program = focus.focused(wantedClass)).has_value(); }, 120000, 100);
            if (!program) {
                fprintf(stderr, "no window of \"%s\" took the keyboard focus\n", qPrintable(wantedClass));
                break;
            }
        }
        if (i == 1)
            printf("program: %s, window 0x%x, process %lld\n", qPrintable(program->className), program->window,
                static_cast<long long>(program->pid.value_or(0)));
        if (i == 1 && !userDelays.isEmpty()) {
            // What the user's double-click and Ctrl+C copy.
            const std::optional<QString> word = copyThrough(userCopy + QStringList { "key", "ctrl+c" });
            if (!word || word->trimmed().isEmpty()) {
                fprintf(stderr, "the user's copy copied nothing\n");
                return 1;
            }
            userWord = word->trimmed();
            printf("user's copy: \"%s\"\n", qPrintable(userWord));
        }
        pressPid = program->pid;
        if (!select.isEmpty() && !xdotool(select))
            fprintf(stderr, "press %d: the selection command failed\n", i);
        pause(settleMs);
        QString selected;
        if (!userDelays.isEmpty()) {
            // The selection, to tell it on the clipboard at the end.
            selected = copyThrough({ QStringLiteral("key"), QStringLiteral("ctrl+c") }).value_or(QString()).trimmed();
            if (printTraces)
                printf("  selection: %s\n", qPrintable(selected.left(80)));
        }

        // The user's clipboard: another X client holds its text and a private format.
        const QString userText = QStringLiteral("USERCLIP-%1").arg(i);
        userOwner = std::make_unique<FakeSelectionOwner>(QList<FakeSelectionOwner::Format> {
            { "UTF8_STRING", "UTF8_STRING", userText.toUtf8() },
            { "text/plain;charset=utf-8", "text/plain;charset=utf-8", userText.toUtf8() },
            { kUserFormat, kUserFormat, userFormatData(i) },
        });
        const auto userClipboardUp = [&] {
            const ClipboardNow now = readClipboard();
            return now.text == userText && now.userFormat == userFormatData(i);
        };
        if (!userOwner->takeOwnership() || !bench::runUntil(userClipboardUp, 3000, 20)) {
            fprintf(stderr, "press %d: the user's clipboard did not go up\n", i);
            return 1;
        }

        const quint64 runBefore = TranslationTrace::shared().runNumber();
        const int requestsBefore = requests;
        windows->shownAt.reset();
        windows->error.reset();
        const qint64 pressedAt = nowNs();
        QProcess key;
        key.start(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("ctrl+alt+t") });
        // The user's own double-click and Ctrl+C, at their moments after the press.
        QProcess userClick;
        QProcess userKey;
        std::optional<qint64> userKeyDone;
        QObject userContext; // goes first: its timers end with the press
        if (!userDelays.isEmpty()) {
            const int delay = userDelays.at((i - 1) % userDelays.size());
            press.userDelay = delay;
            const auto after = [&](int at) { return std::max(0, at - int(ms(nowNs() - pressedAt))); };
            QTimer::singleShot(after(delay - userLeadMs), Qt::PreciseTimer, &userContext, [&] {
                press.userClickAt = ms(nowNs() - pressedAt);
                userClick.start(QStringLiteral("xdotool"), userCopy);
            });
            QTimer::singleShot(after(delay), Qt::PreciseTimer, &userContext, [&] {
                press.userCopyFrom = ms(nowNs() - pressedAt);
                userKey.start(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("ctrl+c") });
            });
            QObject::connect(&userKey, &QProcess::finished, &userContext, [&] { userKeyDone = nowNs(); });
        }
        // A program stopped across the paste is waited for up to 30 s after it goes on.
        press.ran = bench::runUntil([&] { return TranslationTrace::shared().runNumber() > runBefore; }, 5000)
            && bench::runUntil([&] { return !model->isBusy(); }, 60000 + stopMs);
        key.waitForFinished(5000);
        if (press.userDelay) {
            // The user's copy is made, and whatever the run left behind has settled.
            if (!bench::runUntil([&] { return userKeyDone.has_value(); }, *press.userDelay + 15000, 20))
                fprintf(stderr, "press %d: the user's Ctrl+C did not end\n", i);
            userClick.waitForFinished(5000);
            if (userKeyDone)
                press.userCopyTo = ms(*userKeyDone - pressedAt);
            pause(1500);
        }
        if (stoppedPid && !press.ran)
            continueTarget();
        if (!press.ran) {
            press.outcome = QStringLiteral("no run");
            results.append(press);
            printf("press %d: no run ended (status: %s)\n", i, qPrintable(model->status()));
            continue;
        }
        const qint64 endedAt = nowNs();
        const QList<TraceEvent> events = TranslationTrace::shared().events();
        if (windows->shownAt)
            press.window = ms(*windows->shownAt - pressedAt);
        press.clipBack = ms(endedAt - pressedAt);
        press.clipMark = QStringLiteral("run end");
        for (const TraceEvent &event : events) {
            const QString detail = event.detail.value_or(QString());
            if (event.label == QLatin1String("pasteboard restored")
                || event.label == QLatin1String("pasteboard kept")) {
                press.clipBack = ms(event.atNanoseconds - pressedAt);
                press.clipMark
                    = event.label == QLatin1String("pasteboard kept") ? QStringLiteral("kept: ") + detail : detail;
                press.clipMark = press.clipMark.section(QLatin1Char(','), 0, 0);
            }
            if (event.label == QLatin1String("editable detect"))
                press.marks.append(detail + elementDescription(delegate->platform().focusProbe->focusedElement()));
            else if (event.label == QLatin1String("program handled Cmd+V"))
                press.marks.append(QStringLiteral("handled ") + detail);
            else if (event.label.startsWith(QLatin1String("program ")) || event.label == QLatin1String("not pasted")
                || event.label == QLatin1String("focus moved") || event.label == QLatin1String("error")
                || event.label == QLatin1String("selection empty")
                || event.label == QLatin1String("Cmd+C late wait done")
                || event.label == QLatin1String("focus asked again")
                || event.label.startsWith(QLatin1String("paste check")))
                press.marks.append(detail.isEmpty() ? event.label : event.label + QStringLiteral(" · ") + detail);
            else if (event.label == QLatin1String("pasteboard restored") && detail.contains(QLatin1String("offered")))
                press.marks.append(detail);
        }
        press.outcome = model->status().section(QStringLiteral(" · "), 0, 0);
        if (windows->error)
            press.marks.append(QStringLiteral("alert: ") + *windows->error);
        press.userBack = press.userDelay ? userClipboardUp() : bench::runUntil(userClipboardUp, 1000, 20);
        if (press.userDelay || !press.userBack) {
            // What the clipboard holds instead (without a user copy, the selection is not known:
            // its text shows as other).
            const ClipboardNow now = readClipboard();
            const QString text = now.text.trimmed();
            const QString translation = QStringLiteral("Uebersetzung-%1").arg(requests.load());
            press.clipboardEnd = now.userFormat == userFormatData(i) || text == userText ? QStringLiteral("old clipboard")
                : text.isEmpty()                                                         ? QStringLiteral("empty")
                : !userWord.isEmpty() && text == userWord                                ? QStringLiteral("user's copy")
                : requests > requestsBefore && text == translation                       ? QStringLiteral("translation")
                : !selected.isEmpty() && text == selected                                ? QStringLiteral("selection")
                    : QStringLiteral("other: ") + text.left(30).replace(QLatin1Char('\n'), u'⏎');
            if (!press.userDelay)
                press.marks.append(QStringLiteral("clipboard at end: ") + press.clipboardEnd);
        }

        // A program stopped across the paste goes on before its text is read: it takes up the
        // paste keystroke first, and its read of the clipboard is answered a moment later.
        if (stoppedPid) {
            bench::runUntil([&] { return !stoppedPid; }, stopMs + 1000, 20);
            continueTarget();
            pause(1000);
        }
        // The program's text, read back through the clipboard.
        press.doc = QStringLiteral("-");
        if (!readBack.isEmpty()) {
            if (const std::optional<QString> copied = copyThrough(readBack)) {
                const QString document = *copied;
                const QString translation = QStringLiteral("Uebersetzung-%1").arg(requests.load());
                const bool translated = requests > requestsBefore && document.contains(translation);
                press.userLanded = document.contains(QLatin1String("USERCLIP-"));
                press.oldPasted = document.contains(QRegularExpression(QStringLiteral("USERCLIP-%1(?!\\d)").arg(i)));
                press.doc = translated ? QStringLiteral("T") : QStringLiteral("no T");
                if (press.userLanded)
                    press.doc += QStringLiteral(" U!");
                if (printTraces)
                    printf("  read back: %s\n", qPrintable(document.left(200).replace(QLatin1Char('\n'), u'⏎')));
            } else {
                press.doc = QStringLiteral("?");
            }
        }
        if (press.userDelay) {
            const bool inDocument = press.doc.startsWith(QLatin1Char('T'));
            press.where = press.window && inDocument ? QStringLiteral("both")
                : press.window                       ? QStringLiteral("window")
                : inDocument                         ? QStringLiteral("document")
                : press.doc == QLatin1String("?")    ? QStringLiteral("not in the window, document unread")
                                                     : QStringLiteral("LOST");
        }
        results.append(press);
        printf("press %d: window %s, clipboard back %.1f ms (%s), user's clipboard %s, %s, doc %s · %s\n", i,
            press.window ? qPrintable(QString::number(*press.window, 'f', 1) + QStringLiteral(" ms")) : "none",
            press.clipBack, qPrintable(press.clipMark), press.userBack ? "back" : "NOT BACK", qPrintable(press.outcome),
            qPrintable(press.doc), qPrintable(press.marks.join(QStringLiteral("; "))));
        if (press.userDelay)
            printf("  user copy at %d ms: double-click %.1f ms, Ctrl+C %.1f–%.1f ms · translation %s · clipboard at end: "
                   "%s · old clipboard in doc: %s\n",
                *press.userDelay, press.userClickAt, press.userCopyFrom, press.userCopyTo, qPrintable(press.where),
                qPrintable(press.clipboardEnd), press.oldPasted ? "YES" : "no");
        if (printTraces) {
            const qint64 start = events.isEmpty() ? pressedAt : events.first().atNanoseconds;
            printf("    %8.1f ms  press (xdotool started)\n", ms(pressedAt - start));
            for (const TraceEvent &event : events)
                printf("    %8.1f ms  %s%s\n", ms(event.atNanoseconds - start), qPrintable(event.label),
                    event.detail ? qPrintable(QStringLiteral(" · ") + *event.detail) : "");
        }
        fflush(stdout);
        pause(gapMs);
    }

    printf("\n press  window ms  clip back ms  (mark)                 user ok  outcome      doc      marks\n");
    QList<double> windowTimes;
    QList<double> clipTimes;
    int userBack = 0;
    int landed = 0;
    QMap<QString, int> outcomes;
    for (const Press &press : std::as_const(results)) {
        printf(" %5d  %9s  %12.1f  %-22s %-7s  %-11s  %-7s  %s\n", press.number,
            press.window ? qPrintable(QString::number(*press.window, 'f', 1)) : "-", press.clipBack,
            qPrintable(press.clipMark.left(22)), press.userBack ? "yes" : "NO", qPrintable(press.outcome),
            qPrintable(press.doc), qPrintable(press.marks.join(QStringLiteral("; "))));
        if (press.window)
            windowTimes.append(*press.window);
        if (press.ran)
            clipTimes.append(press.clipBack);
        userBack += press.userBack ? 1 : 0;
        landed += press.userLanded ? 1 : 0;
        ++outcomes[press.outcome];
    }
    printf("\n");
    printFigure("press → window", windowTimes, int(results.size()));
    printFigure("press → clipboard back", clipTimes, int(results.size()));
    QStringList tally;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        tally.append(QStringLiteral("%1 × %2").arg(it.value()).arg(it.key()));
    printf("outcomes: %s; user's clipboard back after %d of %lld; user's clipboard landed in the text: %d\n",
        qPrintable(tally.join(QStringLiteral(", "))), userBack, static_cast<long long>(results.size()), landed);
    delegate.reset();
    return 0;
}
