// The platform seams without a display: the pure tables of the X11 backend, the in-memory
// backends the application tests run on, and the X11 backends when no X server is there.

#include "Models/AppLanguage.h"
#include "Models/Localization.h"
#include "platform/CarbonMask.h"
#include "platform/InputAccessDialog.h"
#include "platform/KeyStroke.h"
#include "platform/PasteOfferClock.h"
#include "platform/PlatformServices.h"
#include "platform/PreciseTimer.h"
#include "platform/ProcessWatch.h"
#include "platform/ProcessNames.h"
#include "platform/SandboxLookup.h"
#include "platform/ScreenCoordinates.h"
#include "platform/memory/MemoryClipboard.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "platform/memory/MemoryInputAccess.h"
#include "platform/memory/MemoryKeySynth.h"
#include "platform/memory/MemoryPointerHook.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11InputAccess.h"
#include "platform/x11/X11KeySynth.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11PointerHook.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/X.h>
#include <X11/keysym.h>

using namespace velarix;

Q_DECLARE_METATYPE(velarix::ClipboardSnapshot)
Q_DECLARE_METATYPE(velarix::ProcessWatch::Method)
Q_DECLARE_METATYPE(velarix::TerminalKind)

namespace {

// A child process of the test that lives `lifetime` milliseconds, then ends (and stays a zombie
// until collected). The child only sleeps and exits: safe in a threaded parent.
pid_t childLiving(int lifetimeMs)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const timespec lifetime{lifetimeMs / 1000, long(lifetimeMs % 1000) * 1'000'000L};
        ::nanosleep(&lifetime, nullptr);
        ::_exit(0);
    }
    return pid;
}

} // namespace

class SeamsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyTableIsConsistentBothWays();
    void keyTableKnownPositions_data();
    void keyTableKnownPositions();
    void modifierMapping_data();
    void modifierMapping();
    void terminalChords_data();
    void terminalChords();
    void terminalPrograms_data();
    void terminalPrograms();
    void processNamesAreRead_data();
    void processNamesAreRead();
    void logicalCoordinates_data();
    void logicalCoordinates();
    void pendingOperationFinishesFromTheEventLoop();
    void preciseTimerFiresOnceOnTime();
    void processWatchWaitsForTheEnd_data();
    void processWatchWaitsForTheEnd();
    void sandboxInstanceIsReadSafely_data();
    void sandboxInstanceIsReadSafely();
    void pasteOfferClockTimings_data();
    void pasteOfferClockTimings();
    void pasteOfferClockStopsAndRestarts();
    void memoryHotKeysRefuseConflicts();
    void memoryHotKeysDeliverPresses();
    void memoryClipboardPasteOffer_data();
    void memoryClipboardPasteOffer();
    void memoryClipboardTimeToTakeCountsFromTheKeystroke();
    void memoryClipboardSnapshotRoundTrip();
    void memoryKeySynthPlaysTheFocusedApplication();
    void memoryPointerHook();
    void inputAccessStates_data();
    void inputAccessStates();
    void activationPolicySignalsChangesOnly();
    void factoryPicksMemoryBackend();
    void x11BackendsWithoutDisplay();
    void explanatoryDialogIsTranslated_data();
    void explanatoryDialogIsTranslated();
};

void SeamsTest::keyTableIsConsistentBothWays()
{
    QSet<quint32> macCodes;
    QSet<QByteArray> names;
    QSet<unsigned long> keysyms;
    for (const auto &row : x11KeyTable()) {
        QVERIFY2(!macCodes.contains(row.macKeyCode), qPrintable(QString::number(row.macKeyCode)));
        QVERIFY2(!names.contains(row.xkbName), row.xkbName);
        QVERIFY2(!keysyms.contains(row.keysym), row.xkbName);
        macCodes.insert(row.macKeyCode);
        names.insert(row.xkbName);
        keysyms.insert(row.keysym);
        QCOMPARE(macKeyForXkbName(row.xkbName), std::optional<quint32>(row.macKeyCode));
        QCOMPARE(macKeyForKeysym(row.keysym), std::optional<quint32>(row.macKeyCode));
        QCOMPARE(x11KeyRowForMacKey(row.macKeyCode)->keysym, row.keysym);
    }
    // The modifier keys themselves (54 to 63) are never hot-key keys.
    for (quint32 code = 54; code <= 63; ++code)
        QVERIFY(!x11KeyRowForMacKey(code));
}

void SeamsTest::keyTableKnownPositions_data()
{
    QTest::addColumn<quint32>("macKeyCode");
    QTest::addColumn<QByteArray>("xkbName");
    QTest::addColumn<quint64>("keysym");
    QTest::addColumn<quint64>("shiftedKeysym");
    QTest::newRow("A") << 0u << QByteArray("AC01") << quint64(XK_a) << quint64(XK_A);
    QTest::newRow("C") << 8u << QByteArray("AB03") << quint64(XK_c) << quint64(XK_C);
    QTest::newRow("T") << 17u << QByteArray("AD05") << quint64(XK_t) << quint64(XK_T);
    QTest::newRow("6 before 5") << 22u << QByteArray("AE06") << quint64(XK_6) << quint64(XK_6);
    QTest::newRow("return") << 36u << QByteArray("RTRN") << quint64(XK_Return) << quint64(XK_Return);
    QTest::newRow("F1") << 122u << QByteArray("FK01") << quint64(XK_F1) << quint64(XK_F1);
    QTest::newRow("F5") << 96u << QByteArray("FK05") << quint64(XK_F5) << quint64(XK_F5);
    QTest::newRow("left arrow") << 123u << QByteArray("LEFT") << quint64(XK_Left) << quint64(XK_Left);
    QTest::newRow("grave") << 50u << QByteArray("TLDE") << quint64(XK_grave) << quint64(XK_grave);
    QTest::newRow("keypad 8 after 7") << 91u << QByteArray("KP8") << quint64(XK_KP_8) << quint64(XK_KP_8);
}

void SeamsTest::keyTableKnownPositions()
{
    QFETCH(quint32, macKeyCode);
    QFETCH(QByteArray, xkbName);
    QFETCH(quint64, keysym);
    QFETCH(quint64, shiftedKeysym);
    const auto row = x11KeyRowForMacKey(macKeyCode);
    QVERIFY(row);
    QCOMPARE(QByteArray(row->xkbName), xkbName);
    QCOMPARE(quint64(row->keysym), keysym);
    QCOMPARE(macKeyForKeysym(shiftedKeysym), std::optional<quint32>(macKeyCode));
    QCOMPARE(macKeyForXkbName(xkbName), std::optional<quint32>(macKeyCode));
}

void SeamsTest::modifierMapping_data()
{
    QTest::addColumn<quint32>("carbon");
    QTest::addColumn<uint>("x11");
    QTest::newRow("none") << 0u << 0u;
    QTest::newRow("command is Super") << CarbonMask::command << uint(Mod4Mask);
    QTest::newRow("option is Alt") << CarbonMask::option << uint(Mod1Mask);
    QTest::newRow("control") << CarbonMask::control << uint(ControlMask);
    QTest::newRow("shift") << CarbonMask::shift << uint(ShiftMask);
    QTest::newRow("all four") << CarbonMask::all << uint(Mod4Mask | Mod1Mask | ControlMask | ShiftMask);
    QTest::newRow("control option") << (CarbonMask::control | CarbonMask::option) << uint(ControlMask | Mod1Mask);
}

void SeamsTest::modifierMapping()
{
    QFETCH(quint32, carbon);
    QFETCH(uint, x11);
    QCOMPARE(x11ModifiersFromCarbon(carbon), x11);
    QCOMPARE(carbonModifiersFromX11(x11), carbon);
    // Lock modifiers and bits of neither side are dropped.
    QCOMPARE(carbonModifiersFromX11(x11 | LockMask | Mod2Mask | Mod5Mask), carbon);
    QCOMPARE(x11ModifiersFromCarbon(carbon | 0x0001 | 0x0400), x11);
}

void SeamsTest::terminalChords_data()
{
    QTest::addColumn<QStringList>("windowClass");  // WM_CLASS as a window sets it: instance, class
    QTest::addColumn<TerminalKind>("kind");
    const TerminalKind chord = TerminalKind::copyChord;
    const TerminalKind selection = TerminalKind::selectionOnly;
    QTest::newRow("no window") << QStringList() << TerminalKind::none;
    QTest::newRow("text editor") << QStringList{"gedit", "Gedit"} << TerminalKind::none;
    QTest::newRow("browser") << QStringList{"Navigator", "firefox"} << TerminalKind::none;
    QTest::newRow("name containing kitty") << QStringList{"kittycat-viewer"} << TerminalKind::none;
    QTest::newRow("name containing st") << QStringList{"steam", "Steam"} << TerminalKind::none;
    // Each as the program sets it, and as it answers Control+Shift+C: copies it, or hands the
    // program a byte (xterm: 0x03, the interrupt; urxvt: a byte of its own).
    QTest::newRow("xterm") << QStringList{"xterm", "XTerm"} << selection;
    QTest::newRow("uxterm") << QStringList{"xterm", "UXTerm"} << selection;
    QTest::newRow("urxvt") << QStringList{"urxvt", "URxvt"} << selection;
    QTest::newRow("rxvt-unicode") << QStringList{"rxvt-unicode", "URxvt"} << selection;
    QTest::newRow("rxvt") << QStringList{"rxvt", "URxvt"} << selection;
    QTest::newRow("st") << QStringList{"st-256color", "st-256color"} << chord;
    QTest::newRow("kitty") << QStringList{"kitty", "kitty"} << chord;
    QTest::newRow("alacritty") << QStringList{"Alacritty", "Alacritty"} << chord;
    QTest::newRow("lxterminal") << QStringList{"lxterminal", "Lxterminal"} << chord;
    QTest::newRow("xfce4-terminal") << QStringList{"xfce4-terminal", "Xfce4-terminal"} << chord;
    QTest::newRow("konsole") << QStringList{"konsole", "konsole"} << chord;
    QTest::newRow("gnome-terminal") << QStringList{"gnome-terminal-server", "Gnome-terminal"} << chord;
    QTest::newRow("tilix") << QStringList{"tilix", "Tilix"} << chord;
    QTest::newRow("terminator") << QStringList{"terminator", "Terminator"} << chord;
    QTest::newRow("qterminal") << QStringList{"qterminal", "qterminal"} << chord;
    QTest::newRow("mate-terminal") << QStringList{"mate-terminal", "Mate-terminal"} << chord;
    QTest::newRow("sakura") << QStringList{"sakura", "Sakura"} << chord;
    QTest::newRow("guake") << QStringList{"guake", "Guake"} << chord;
    QTest::newRow("tilda") << QStringList{"tilda", "Tilda"} << chord;
    QTest::newRow("gnome console") << QStringList{"kgx", "kgx"} << chord;
    QTest::newRow("cool-retro-term") << QStringList{"cool-retro-term", "cool-retro-term"} << chord;
    QTest::newRow("terminology") << QStringList{"main", "terminology"} << selection;
    QTest::newRow("eterm") << QStringList{"Eterm", "Eterm"} << selection;
    QTest::newRow("wezterm") << QStringList{"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"} << selection;
    // A terminal by its name alone: no keystroke at all.
    QTest::newRow("unknown terminal") << QStringList{"someterminal", "SomeTerminal"} << selection;
    // One name of a copy-chord terminal and one without: the careful one.
    QTest::newRow("mixed names") << QStringList{"kitty", "XTerm"} << selection;
}

void SeamsTest::terminalChords()
{
    QFETCH(QStringList, windowClass);
    QFETCH(TerminalKind, kind);
    QCOMPARE(terminalKindOf(windowClass), kind);
    const std::optional<KeyStroke> copy = keyStrokeFor(KeySynth::Command::Copy, kind);
    const std::optional<KeyStroke> paste = keyStrokeFor(KeySynth::Command::Paste, kind);
    switch (kind) {
    case TerminalKind::none:
        QCOMPARE(copy, std::optional(KeyStroke{Qt::Key_C, Qt::ControlModifier}));
        QCOMPARE(paste, std::optional(KeyStroke{Qt::Key_V, Qt::ControlModifier}));
        break;
    case TerminalKind::copyChord:
        QCOMPARE(copy, std::optional(KeyStroke{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}));
        QCOMPARE(paste, std::nullopt);
        break;
    case TerminalKind::selectionOnly:
        QCOMPARE(copy, std::nullopt);
        QCOMPARE(paste, std::nullopt);
        break;
    }
    // Every keystroke a window may get is among the chords refused as hot keys.
    for (const std::optional<KeyStroke> &stroke : {copy, paste}) {
        if (stroke)
            QVERIFY(everyKeyStroke().contains(*stroke));
    }
}

void SeamsTest::terminalPrograms_data()
{
    QTest::addColumn<QStringList>("names");  // a process's own name, then its executable's
    QTest::addColumn<TerminalKind>("kind");
    const TerminalKind chord = TerminalKind::copyChord;
    const TerminalKind selection = TerminalKind::selectionOnly;
    QTest::newRow("xterm") << QStringList{"xterm"} << selection;
    QTest::newRow("urxvt's daemon") << QStringList{"urxvtd"} << selection;
    QTest::newRow("st by its Debian name") << QStringList{"stterm", "st"} << chord;
    QTest::newRow("Eterm") << QStringList{"Eterm"} << selection;
    QTest::newRow("wezterm's window program") << QStringList{"wezterm-gui"} << selection;
    // The kernel keeps 15 characters of a process's own name.
    QTest::newRow("gnome-terminal-server, its name cut") << QStringList{"gnome-terminal-", "gnome-terminal-server"} << chord;
    QTest::newRow("gnome-terminal-server, only its cut name") << QStringList{"gnome-terminal-"} << chord;
    QTest::newRow("cut name no known one starts with") << QStringList{"xfce4-terminalx"} << TerminalKind::none;
    QTest::newRow("uncut name a known one starts with") << QStringList{"gnome-terminal"} << TerminalKind::none;
    QTest::newRow("a few first letters") << QStringList{"xte"} << TerminalKind::none;
    // Started through a link of another name (the alternatives' x-terminal-emulator).
    QTest::newRow("through a link") << QStringList{"x-terminal-emul", "xterm"} << selection;
    // A terminal written as a script runs an interpreter, under the script's name.
    QTest::newRow("script") << QStringList{"terminator", "python3.11"} << chord;
    QTest::newRow("interpreter") << QStringList{"python3.11"} << TerminalKind::none;
    // Only the known programs: a name that looks like a terminal's is not one.
    QTest::newRow("shell") << QStringList{"bash"} << TerminalKind::none;
    QTest::newRow("unknown terminal") << QStringList{"someterminal"} << TerminalKind::none;
    QTest::newRow("name starting with a known one") << QStringList{"kittycat"} << TerminalKind::none;
    QTest::newRow("no names") << QStringList() << TerminalKind::none;
    QTest::newRow("mixed names") << QStringList{"kitty", "xterm"} << selection;
}

void SeamsTest::terminalPrograms()
{
    QFETCH(QStringList, names);
    QFETCH(TerminalKind, kind);
    QCOMPARE(terminalKindOfProgram(names), kind);
}

void SeamsTest::processNamesAreRead_data()
{
    QTest::addColumn<QByteArray>("ownName");     // the process folder's "comm"; none: not there
    QTest::addColumn<QString>("executable");     // where its "exe" link leads; none: not readable
    QTest::addColumn<QStringList>("names");
    QTest::newRow("both the same") << QByteArray("xterm\n") << QStringLiteral("/usr/bin/xterm") << QStringList{"xterm"};
    QTest::newRow("started through a link") << QByteArray("x-terminal-emul\n") << QStringLiteral("/usr/bin/xterm")
                                            << QStringList{"x-terminal-emul", "xterm"};
    QTest::newRow("executable replaced since")
        << QByteArray("x-terminal-emul\n") << QStringLiteral("/usr/bin/xterm (deleted)")
        << QStringList{"x-terminal-emul", "xterm"};
    // Another user's setgid program keeps its executable to itself.
    QTest::newRow("executable unreadable") << QByteArray("urxvt\n") << QString() << QStringList{"urxvt"};
    QTest::newRow("longer than any name") << QByteArray(200, 'x') << QStringLiteral("/usr/bin/st") << QStringList{"st"};
    QTest::newRow("no such process") << QByteArray() << QString() << QStringList();
}

void SeamsTest::processNamesAreRead()
{
    QFETCH(QByteArray, ownName);
    QFETCH(QString, executable);
    QFETCH(QStringList, names);
    QTemporaryDir processes;
    QVERIFY(processes.isValid());
    const QString folder = processes.filePath(QStringLiteral("4242"));
    if (!ownName.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QFile comm(folder + QStringLiteral("/comm"));
        QVERIFY(comm.open(QIODevice::WriteOnly) && comm.write(ownName) == ownName.size());
    }
    if (!executable.isEmpty())
        QVERIFY(QFile::link(executable, folder + QStringLiteral("/exe")));
    QCOMPARE(ProcessNames(processes.path()).of(4242), names);
}

void SeamsTest::logicalCoordinates_data()
{
    QTest::addColumn<QList<ScreenLayout>>("screens");
    QTest::addColumn<QPoint>("native");
    QTest::addColumn<QPoint>("logical");
    const QList<ScreenLayout> single{{QRect(0, 0, 1280, 800), 1.0}};
    const QList<ScreenLayout> hidpi{{QRect(0, 0, 1280, 800), 2.0}};
    // A normal screen on the left, a doubled one (2560 x 1600 pixels) to its right.
    const QList<ScreenLayout> mixed{{QRect(0, 0, 1920, 1080), 1.0}, {QRect(1920, 0, 1280, 800), 2.0}};
    QTest::newRow("unscaled") << single << QPoint(300, 250) << QPoint(300, 250);
    QTest::newRow("doubled") << hidpi << QPoint(600, 400) << QPoint(300, 200);
    QTest::newRow("doubled odd pixel") << hidpi << QPoint(601, 401) << QPoint(300, 200);
    QTest::newRow("first of two") << mixed << QPoint(1000, 500) << QPoint(1000, 500);
    QTest::newRow("second of two") << mixed << QPoint(1920 + 1000, 600) << QPoint(1920 + 500, 300);
    QTest::newRow("far corner of the second") << mixed << QPoint(1920 + 2559, 1599) << QPoint(1920 + 1279, 799);
    QTest::newRow("no screens") << QList<ScreenLayout>() << QPoint(5, 7) << QPoint(5, 7);
}

void SeamsTest::logicalCoordinates()
{
    QFETCH(QList<ScreenLayout>, screens);
    QFETCH(QPoint, native);
    QFETCH(QPoint, logical);
    QCOMPARE(logicalFromNative(native, screens), logical);
}

void SeamsTest::preciseTimerFiresOnceOnTime()
{
    using namespace std::chrono_literals;
    PreciseTimer timer;
    QSignalSpy fired(&timer, &PreciseTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    timer.start(30ms);
    QVERIFY(timer.isActive());
    QVERIFY(fired.wait(test::kStateWaitMs));
    QVERIFY2(clock.nsecsElapsed() >= 30'000'000, qPrintable(QString::number(clock.nsecsElapsed())));
    QVERIFY(!timer.isActive());
    QTest::qWait(40);
    QCOMPARE(fired.count(), 1);  // once

    // Stopped after it came due but before the event loop saw it: it never fires.
    timer.start(1ms);
    QThread::msleep(5);
    timer.stop();
    QTest::qWait(30);
    QCOMPARE(fired.count(), 1);

    // Started again after such an expiry: it fires at the new time, not at once.
    timer.start(1ms);
    QThread::msleep(5);
    clock.restart();
    timer.start(40ms);
    QVERIFY(fired.wait(test::kStateWaitMs));
    QVERIFY2(clock.nsecsElapsed() >= 40'000'000, qPrintable(QString::number(clock.nsecsElapsed())));
    QCOMPARE(fired.count(), 2);
}

void SeamsTest::processWatchWaitsForTheEnd_data()
{
    QTest::addColumn<ProcessWatch::Method>("method");
    QTest::addColumn<int>("lifetimeMs");   // of the watched child; -1: already collected
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("minWaitMs");
    QTest::addColumn<int>("maxWaitMs");

    for (const auto method : {ProcessWatch::Method::best, ProcessWatch::Method::polling}) {
        const QByteArray name = method == ProcessWatch::Method::best ? "best: " : "polling: ";
        QTest::newRow(name + "ends within the bound") << method << 400 << 10000 << true << 400 << 5000;
        QTest::newRow(name + "still runs at the bound") << method << 60000 << 300 << false << 300 << 5000;
        QTest::newRow(name + "ended, not collected") << method << 0 << 10000 << true << 0 << 1000;
        QTest::newRow(name + "gone") << method << -1 << 10000 << true << 0 << 1000;
    }
}

void SeamsTest::processWatchWaitsForTheEnd()
{
    QFETCH(ProcessWatch::Method, method);
    QFETCH(int, lifetimeMs);
    QFETCH(int, timeoutMs);
    QFETCH(bool, ended);
    QFETCH(int, minWaitMs);
    QFETCH(int, maxWaitMs);

    QElapsedTimer clock;
    clock.start();
    const pid_t child = childLiving(std::max(lifetimeMs, 0));
    QVERIFY(child > 0);
    const auto collect = qScopeGuard([&] {
        if (lifetimeMs >= 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    if (lifetimeMs < 0) {
        QCOMPARE(::waitpid(child, nullptr, 0), child);
    } else if (lifetimeMs == 0) {
        // Ended but left for its parent to collect: a zombie.
        const auto exited = [child] {
            siginfo_t info{};
            return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
        };
        QTRY_VERIFY_WITH_TIMEOUT(exited(), test::kStateWaitMs);
        QCOMPARE(::kill(child, 0), 0);
        clock.restart();
    }

    QCOMPARE(ProcessWatch::waitForEnd(child, std::chrono::milliseconds(timeoutMs), method), ended);
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= minWaitMs && waited < maxWaitMs, qPrintable(QString::number(waited)));
}

void SeamsTest::sandboxInstanceIsReadSafely_data()
{
    QTest::addColumn<QString>("kind");  // of the note: file, link (to a file), pipe, folder, none
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("instance");
    const QByteArray note = "[Application]\nname=org.example.Reader\n\n[Instance]\ninstance-id=1946215863\n"
                            "session-bus-proxy=true\n";
    QTest::newRow("note of a sandbox") << QStringLiteral("file") << note << QStringLiteral("1946215863");
    QTest::newRow("instance id in another section")
        << QStringLiteral("file") << QByteArray("[Application]\ninstance-id=5\n[Instance]\nsession-bus-proxy=true\n")
        << QString();
    QTest::newRow("no note") << QStringLiteral("none") << QByteArray() << QString();
    // The folder belongs to another process, which may put anything there.
    QTest::newRow("link to a note") << QStringLiteral("link") << note << QString();
    QTest::newRow("pipe that never answers") << QStringLiteral("pipe") << QByteArray() << QString();
    QTest::newRow("folder") << QStringLiteral("folder") << QByteArray() << QString();
    QTest::newRow("larger than any note") << QStringLiteral("file") << note + QByteArray(100 * 1024, '#') << QString();
}

void SeamsTest::sandboxInstanceIsReadSafely()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, instance);
    constexpr qint64 kProcess = 4242;
    QTemporaryDir processes;
    QVERIFY(processes.isValid());
    const QString root = processes.filePath(QStringLiteral("4242/root"));
    QVERIFY(QDir().mkpath(root));
    const QString path = root + QStringLiteral("/.flatpak-info");
    const auto write = [&content](const QString &file) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    };
    if (kind == QLatin1String("file")) {
        QVERIFY(write(path));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(write(processes.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(processes.filePath(QStringLiteral("elsewhere")), path));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    const SandboxLookup lookup(processes.path());
    QCOMPARE(lookup.instanceOf(kProcess), instance);
}

void SeamsTest::pendingOperationFinishesFromTheEventLoop()
{
    PendingOperation operation;
    QSignalSpy spy(&operation, &PendingOperation::finished);
    operation.finishLater(true);
    operation.finishLater(false);  // the first outcome stands
    QVERIFY(!operation.isFinished());
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(test::kStateWaitMs));
    QVERIFY(operation.isFinished());
    QVERIFY(operation.succeeded());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QTest::qWait(0);
    QCOMPARE(spy.count(), 1);
}

namespace {

// Times for the paste offer's clock: one that runs out within the test, one that never does.
constexpr int kSoonMs = 20;
constexpr int kNeverMs = 3'600'000;

} // namespace

void SeamsTest::pasteOfferClockTimings_data()
{
    QTest::addColumn<int>("takeMs");
    QTest::addColumn<int>("quietMs");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<bool>("asked");
    // When the paste keystroke goes out: -1 never; 0 right after the start, before the read;
    // later, this long after the start (after the read, when there is one).
    QTest::addColumn<int>("keystrokeMs");
    QTest::addColumn<PasteOfferClock::End>("end");
    QTest::addColumn<bool>("atOnce");  // ended inside the read that took it

    using End = PasteOfferClock::End;
    QTest::newRow("nobody takes it in time") << kSoonMs << kNeverMs << kNeverMs << false << -1 << End::NotTaken
                                             << false;
    QTest::newRow("taken, then quiet") << kNeverMs << kSoonMs << kNeverMs << true << -1 << End::Taken << false;
    QTest::newRow("no quiet time: over at the first read") << kNeverMs << 0 << kNeverMs << true << -1 << End::Taken
                                                           << true;
    QTest::newRow("still asked at the bound") << kNeverMs << kNeverMs << kSoonMs << true << -1 << End::AtBound << false;
    // Once taken, the time to take it no longer counts; without a bound only the quiet time ends it.
    QTest::newRow("no bound") << kSoonMs << 10 * kSoonMs << 0 << true << -1 << End::Taken << false;
    QTest::newRow("negative bound: none") << kSoonMs << 10 * kSoonMs << -1 << true << -1 << End::Taken << false;
    // The time to take it runs again from the keystroke: a program answers the keystroke, not
    // the offer.
    QTest::newRow("nobody takes it after a late keystroke")
        << 10 * kSoonMs << kNeverMs << kNeverMs << false << 4 * kSoonMs << End::NotTaken << false;
    QTest::newRow("keystroke, then taken and quiet") << kSoonMs << kSoonMs << kNeverMs << true << 0 << End::Taken
                                                     << false;
    // A keystroke after the read that took it gives no new time to take it.
    QTest::newRow("keystroke once taken: the bound stands")
        << kNeverMs << kNeverMs << 5 * kSoonMs << true << kSoonMs << End::AtBound << false;
}

void SeamsTest::pasteOfferClockTimings()
{
    QFETCH(int, takeMs);
    QFETCH(int, quietMs);
    QFETCH(int, boundMs);
    QFETCH(bool, asked);
    QFETCH(int, keystrokeMs);
    QFETCH(PasteOfferClock::End, end);
    QFETCH(bool, atOnce);
    PasteOfferClock clock;
    QSignalSpy ended(&clock, &PasteOfferClock::ended);
    QElapsedTimer sinceStart;
    qint64 keystrokeAt = -1;
    qint64 endedAt = -1;
    connect(&clock, &PasteOfferClock::ended, &clock, [&] { endedAt = sinceStart.elapsed(); });
    const auto keystroke = [&] {
        keystrokeAt = sinceStart.elapsed();
        clock.keystrokeGoesOut();
    };
    sinceStart.start();
    clock.start({takeMs, quietMs, boundMs});
    QVERIFY(!clock.taken());
    if (keystrokeMs == 0)
        keystroke();
    if (asked) {
        clock.asked();
        QCOMPARE(clock.taken(), !atOnce);
    }
    if (keystrokeMs > 0)
        QTimer::singleShot(keystrokeMs, Qt::PreciseTimer, &clock, keystroke);
    QCOMPARE(ended.count(), atOnce ? 1 : 0);
    if (!atOnce)
        QVERIFY(ended.wait(test::kStateWaitMs));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).value<PasteOfferClock::End>(), end);
    if (end == PasteOfferClock::End::NotTaken && keystrokeAt >= 0) {
        // Not before the whole time to take it has passed since the keystroke (a coarse timer
        // may fire a little early).
        QVERIFY2(endedAt - keystrokeAt >= takeMs * 9 / 10,
                 qPrintable(QStringLiteral("keystroke at %1 ms, ended at %2 ms").arg(keystrokeAt).arg(endedAt)));
    }
    QVERIFY(!clock.taken());
    clock.asked();  // a read once it is over is nothing
    clock.keystrokeGoesOut();  // ... and so is a keystroke
    QCOMPARE(ended.count(), 1);
}

void SeamsTest::pasteOfferClockStopsAndRestarts()
{
    using End = PasteOfferClock::End;
    PasteOfferClock stopped;
    QSignalSpy stoppedEnded(&stopped, &PasteOfferClock::ended);
    stopped.asked();  // before any offer: nothing
    QVERIFY(!stopped.taken());
    stopped.start({kSoonMs, kSoonMs, kSoonMs});
    stopped.asked();
    QVERIFY(stopped.taken());
    stopped.stop();
    QVERIFY(!stopped.taken());

    // A receiver may start the next offer from the signal that ended the last one.
    PasteOfferClock clock;
    QList<End> ends;
    connect(&clock, &PasteOfferClock::ended, &clock, [&](End end) {
        ends.append(end);
        if (ends.size() == 1)
            clock.start({kSoonMs, kNeverMs, kNeverMs});
    });
    clock.start({kSoonMs, kNeverMs, kNeverMs});
    QTRY_COMPARE(ends.size(), 2);
    QCOMPARE(ends, (QList<End>{End::NotTaken, End::NotTaken}));
    // The stopped clock's times, as short, had come due by now: it stayed silent.
    QCOMPARE(stoppedEnded.count(), 0);
}

void SeamsTest::memoryHotKeysRefuseConflicts()
{
    MemoryHotKeyGrabber grabber;
    const quint32 ctrlAlt = CarbonMask::control | CarbonMask::option;
    QCOMPARE(grabber.registerChord(3, 17, ctrlAlt), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registerChord(4, 17, ctrlAlt), HotKeyGrabber::Result::ChordInUse);
    QCOMPARE(grabber.registerChord(3, 18, ctrlAlt), HotKeyGrabber::Result::IdInUse);
    QCOMPARE(grabber.registerChord(5, 17, 0), HotKeyGrabber::Result::NoModifier);
    grabber.holdByOther(40, CarbonMask::command);
    QCOMPARE(grabber.registerChord(6, 40, CarbonMask::command), HotKeyGrabber::Result::TakenByOther);
    // Another modifier set is another chord.
    QCOMPARE(grabber.registerChord(10001, 17, ctrlAlt | CarbonMask::shift), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registeredIds(), (QList<quint32>{3, 10001}));
    QVERIFY(grabber.unregisterChord(3));
    QVERIFY(!grabber.unregisterChord(3));
    QCOMPARE(grabber.registerChord(4, 17, ctrlAlt), HotKeyGrabber::Result::Ok);
    grabber.unregisterAll();
    QVERIFY(grabber.registeredIds().isEmpty());
}

void SeamsTest::memoryHotKeysDeliverPresses()
{
    MemoryHotKeyGrabber grabber;
    QSignalSpy spy(&grabber, &HotKeyGrabber::pressed);
    QCOMPARE(grabber.registerChord(2, 17, CarbonMask::control), HotKeyGrabber::Result::Ok);
    QCOMPARE(grabber.registerChord(10001, 46, CarbonMask::command), HotKeyGrabber::Result::Ok);
    QVERIFY(grabber.pressChord(46, CarbonMask::command));
    QVERIFY(!grabber.press(7));
    QCOMPARE(spy.count(), 0);  // delivered later, like a real press
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<quint32>(), 10001u);
    QVERIFY(grabber.press(2));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<quint32>(), 2u);
}

void SeamsTest::memoryClipboardPasteOffer_data()
{
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<bool>("taken");
    QTest::newRow("pasting application reads the text") << QStringLiteral("reads") << true;
    QTest::newRow("another owner replaces it") << QStringLiteral("replaces") << false;
    QTest::newRow("we restore before anyone read") << QStringLiteral("restore") << false;
    QTest::newRow("nobody comes") << QStringLiteral("timeout") << false;
    QTest::newRow("the offer marker is not the text") << QStringLiteral("reads-marker") << false;
    // Only the paste takes it: the target's read before the keystroke, or another program's
    // read after it (a clipboard history), does not.
    QTest::newRow("target reads before the keystroke") << QStringLiteral("reads-early") << false;
    QTest::newRow("another program reads after the keystroke") << QStringLiteral("other-reads") << false;
}

void SeamsTest::memoryClipboardPasteOffer()
{
    QFETCH(QString, receiver);
    QFETCH(bool, taken);
    constexpr quint64 target = 7;
    MemoryClipboard clipboard;
    auto offer = clipboard.setTextForPaste(QStringLiteral("Hallo Welt"), 200, target);
    QSignalSpy spy(offer.get(), &PendingOperation::finished);
    QVERIFY(clipboard.ownsContent());
    QCOMPARE(clipboard.text(), std::optional<QString>(QStringLiteral("Hallo Welt")));
    // Clipboard managers are told not to record it.
    QCOMPARE(clipboard.readAsOther(QStringLiteral("x-kde-passwordManagerHint")),
             std::optional<QByteArray>("secret"));
    if (receiver == QLatin1String("reads-early"))
        QCOMPARE(clipboard.readAsOther(QStringLiteral("text/plain"), target), std::optional<QByteArray>("Hallo Welt"));
    clipboard.pasteKeystrokeGoesOut();
    if (receiver == QLatin1String("reads"))
        QCOMPARE(clipboard.readAsOther(QStringLiteral("text/plain"), target), std::optional<QByteArray>("Hallo Welt"));
    else if (receiver == QLatin1String("other-reads"))
        QCOMPARE(clipboard.readAsOther(QStringLiteral("text/plain"), target + 1), std::optional<QByteArray>("Hallo Welt"));
    else if (receiver == QLatin1String("replaces"))
        clipboard.writeAsOther({{{QStringLiteral("text/plain"), "other"}}});
    else if (receiver == QLatin1String("restore"))
        clipboard.restore({});
    QVERIFY(spy.wait(test::kStateWaitMs));
    QCOMPARE(offer->succeeded(), taken);
    QCOMPARE(spy.count(), 1);
}

void SeamsTest::memoryClipboardTimeToTakeCountsFromTheKeystroke()
{
    // The keystroke goes out a while after the offer, and the target reads later after it
    // than the time to take the offer leaves counted from the offer: it takes the offer.
    constexpr int takeMs = 1000;
    constexpr int keystrokeMs = 500;  // after the offer
    constexpr int readMs = 700;       // after the keystroke
    constexpr quint64 target = 7;
    MemoryClipboard clipboard;
    auto offer = clipboard.setTextForPaste(QStringLiteral("Hallo Welt"), takeMs, target);
    QSignalSpy spy(offer.get(), &PendingOperation::finished);
    std::optional<QByteArray> read;
    QTimer::singleShot(keystrokeMs, Qt::PreciseTimer, &clipboard, [&] {
        clipboard.pasteKeystrokeGoesOut();
        QTimer::singleShot(readMs, Qt::PreciseTimer, &clipboard,
                           [&] { read = clipboard.readAsOther(QStringLiteral("text/plain"), target); });
    });
    QVERIFY(spy.wait(test::kStateWaitMs));
    QCOMPARE(read, std::optional<QByteArray>("Hallo Welt"));
    QVERIFY(offer->succeeded());
}

void SeamsTest::memoryClipboardSnapshotRoundTrip()
{
    MemoryClipboard clipboard;
    QVERIFY(clipboard.snapshot().isEmpty());
    QCOMPARE(clipboard.text(), std::nullopt);
    const ClipboardSnapshot content{{{QStringLiteral("image/png"), QByteArray("\x89PNG\0\1", 6)},
                                     {QStringLiteral("text/plain;charset=utf-8"), "caf\xc3\xa9"}}};
    clipboard.writeAsOther(content);
    QVERIFY(!clipboard.ownsContent());
    QCOMPARE(clipboard.text(), std::optional<QString>(QStringLiteral("café")));
    const ClipboardSnapshot saved = clipboard.snapshot();
    clipboard.clear();
    QVERIFY(clipboard.snapshot().isEmpty());
    clipboard.restore(saved);
    QCOMPARE(clipboard.snapshot(), content);
    QVERIFY(clipboard.ownsContent());
}

void SeamsTest::memoryKeySynthPlaysTheFocusedApplication()
{
    MemoryKeySynth synth;
    MemoryClipboard clipboard;
    synth.setFocusedWindowClass(QStringLiteral("konsole"));
    synth.setReaction([&](const MemoryKeySynth::Posted &posted) {
        if (posted.command == KeySynth::Command::Copy)
            clipboard.writeAsOther({{{QStringLiteral("text/plain"), "selected"}}});
    });
    auto copy = synth.post(KeySynth::Command::Copy);
    QSignalSpy spy(copy.get(), &PendingOperation::finished);
    QVERIFY(spy.wait(test::kStateWaitMs));
    QVERIFY(copy->succeeded());
    QCOMPARE(clipboard.text(), std::optional<QString>(QStringLiteral("selected")));
    QCOMPARE(synth.posted().size(), 1);
    QCOMPARE(synth.posted().at(0).stroke, (KeyStroke{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}));

    synth.setFailing(true);
    auto paste = synth.post(KeySynth::Command::Paste);
    QSignalSpy failed(paste.get(), &PendingOperation::finished);
    QVERIFY(failed.wait(test::kStateWaitMs));
    QVERIFY(!paste->succeeded());
    QCOMPARE(synth.posted().size(), 1);
}

void SeamsTest::memoryPointerHook()
{
    MemoryPointerHook hook;
    QSignalSpy spy(&hook, &PointerHook::altRightClicked);
    QVERIFY(!hook.altRightClick(QPoint(1, 2)));  // not started: the click is not ours
    hook.setTakenByOther(true);
    QCOMPARE(hook.start(), PointerHook::Result::TakenByOther);
    QVERIFY(!hook.isActive());
    hook.setTakenByOther(false);
    QCOMPARE(hook.start(), PointerHook::Result::Ok);
    QCOMPARE(hook.start(), PointerHook::Result::Ok);
    QVERIFY(hook.altRightClick(QPoint(40, 50)));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(40, 50));
    // Stopped between the click and its report: nothing is reported.
    QVERIFY(hook.altRightClick(QPoint(1, 1)));
    hook.stop();
    QTest::qWait(10);
    QCOMPARE(spy.count(), 1);
}

void SeamsTest::inputAccessStates_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("probe");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("granted") << true << true << int(InputAccessState::Granted) << QByteArray("granted");
    QTest::newRow("stale") << true << false << int(InputAccessState::Stale) << QByteArray("stale");
    QTest::newRow("denied, probe ignored") << false << true << int(InputAccessState::Denied) << QByteArray("denied");
    QTest::newRow("denied") << false << false << int(InputAccessState::Denied) << QByteArray("denied");
}

void SeamsTest::inputAccessStates()
{
    QFETCH(bool, trusted);
    QFETCH(bool, probe);
    QFETCH(int, state);
    QFETCH(QByteArray, name);
    MemoryInputAccess access;
    QSignalSpy spy(&access, &InputAccess::stateChanged);
    QCOMPARE(access.state(), InputAccessState::Granted);
    access.setTrusted(trusted);
    access.setProbeSucceeds(probe);
    QCOMPARE(int(access.state()), state);
    QCOMPARE(QByteArray(inputAccessStateName(InputAccessState(state))), name);
    // One signal per change, none for the same state computed again.
    QCOMPARE(spy.count(), state == int(InputAccessState::Granted) ? 0 : 1);
    access.state();
    QCOMPARE(spy.count(), state == int(InputAccessState::Granted) ? 0 : 1);
    access.requestPrompt();
    QCOMPARE(access.promptsShown(), trusted ? 0 : 1);
}

void SeamsTest::activationPolicySignalsChangesOnly()
{
    MemoryDesktop desktop;
    QSignalSpy spy(&desktop, &Desktop::activationPolicyChanged);
    QCOMPARE(desktop.activationPolicy(), ActivationPolicy::Accessory);
    desktop.setActivationPolicy(ActivationPolicy::Accessory);
    desktop.setActivationPolicy(ActivationPolicy::Regular);
    desktop.setActivationPolicy(ActivationPolicy::Regular);
    desktop.setActivationPolicy(ActivationPolicy::Accessory);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<ActivationPolicy>(), ActivationPolicy::Regular);
    QCOMPARE(spy.at(1).at(0).value<ActivationPolicy>(), ActivationPolicy::Accessory);

    QWindow window;
    desktop.raiseAndActivate(&window);
    QVERIFY(window.isVisible());
    desktop.setRelaunchSucceeds(false);
    QVERIFY(!desktop.relaunch({QStringLiteral("--after-relaunch")}));
    QCOMPARE(desktop.relaunches(), (QList<QStringList>{{QStringLiteral("--after-relaunch")}}));
}

void SeamsTest::factoryPicksMemoryBackend()
{
    QCOMPARE(selectedPlatformBackend(), PlatformBackend::Memory);
    const PlatformServices services = PlatformServices::create();
    QCOMPARE(services.backend, PlatformBackend::Memory);
    QVERIFY(dynamic_cast<MemoryHotKeyGrabber *>(services.hotKeys.get()));
    QVERIFY(dynamic_cast<MemoryKeySynth *>(services.keySynth.get()));
    QVERIFY(dynamic_cast<MemoryClipboard *>(services.clipboard.get()));
    QVERIFY(dynamic_cast<MemoryPointerHook *>(services.pointerHook.get()));
    QVERIFY(services.focusProbe);
    QVERIFY(dynamic_cast<MemoryInputAccess *>(services.inputAccess.get()));
    QVERIFY(dynamic_cast<MemoryDesktop *>(services.desktop.get()));
}

void SeamsTest::x11BackendsWithoutDisplay()
{
    // What the application gets on a session without X11: every input feature says so.
    const PlatformServices services = PlatformServices::create(PlatformBackend::Unsupported);
    QCOMPARE(services.hotKeys->registerChord(1, 17, CarbonMask::control), HotKeyGrabber::Result::Unavailable);
    QVERIFY(services.hotKeys->registeredIds().isEmpty());
    QCOMPARE(services.pointerHook->start(), PointerHook::Result::Unavailable);
    QVERIFY(!services.pointerHook->isActive());
    QCOMPARE(services.inputAccess->state(), InputAccessState::Denied);
    QVERIFY(!services.programPing);
    auto posted = services.keySynth->post(KeySynth::Command::Copy);
    QSignalSpy spy(posted.get(), &PendingOperation::finished);
    QVERIFY(spy.wait(test::kStateWaitMs));
    QVERIFY(!posted->succeeded());
}

void SeamsTest::explanatoryDialogIsTranslated_data()
{
    QTest::addColumn<int>("languageValue");
    QTest::addColumn<QString>("checkAgain");
    QTest::newRow("english") << int(AppLanguage::english) << QStringLiteral("Check Again");
    QTest::newRow("german") << int(AppLanguage::german) << QStringLiteral("Erneut prüfen");
    QTest::newRow("russian") << int(AppLanguage::russian) << QStringLiteral("Проверить снова");
}

void SeamsTest::explanatoryDialogIsTranslated()
{
    QFETCH(int, languageValue);
    QFETCH(QString, checkAgain);
    const auto language = AppLanguage(languageValue);
    X11InputAccess access(nullptr, [language](const QString &english) { return localizedText(language, english); });
    QSignalSpy changes(&access, &InputAccess::stateChanged);
    QCOMPARE(access.state(), InputAccessState::Denied);
    access.requestPrompt();
    InputAccessDialog *dialog = access.dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *check = dialog->findChild<QPushButton *>(QStringLiteral("checkAgain"));
    QVERIFY(check);
    QCOMPARE(check->text(), checkAgain);
    // A second request raises the same dialog.
    access.requestPrompt();
    QCOMPARE(access.dialog(), dialog);
    // Checking again without a display leaves the dialog open with a note.
    check->click();
    auto *note = dialog->findChild<QLabel *>(QStringLiteral("note"));
    QVERIFY(note && !note->isHidden() && !note->text().isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(changes.count(), 0);
    InputAccessDialog untranslated({});
    QCOMPARE(dialog->explanation() == untranslated.explanation(), language == AppLanguage::english);
    dialog->findChild<QPushButton *>(QStringLiteral("close"))->click();
    QTRY_VERIFY(!access.dialog());
}

QTEST_MAIN(SeamsTest)
#include "tst_seams.moc"
