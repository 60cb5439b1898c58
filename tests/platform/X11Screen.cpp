/*
 * Helpers that change or query the test's X server: runProgram runs setxkbmap, xdotool or xrandr
 * and counts only a normal exit with status 0 within kStateWaitMs as success, while the
 * keyboard-group queries open a short Xlib connection on $DISPLAY and close it again.
 * UsKeyboardAfter and HeldButton put keyboard or pointer state back in their destructors.
 */
#include "X11Screen.h"
#include "support/StateWait.h"

#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace velarix::test {

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;

} // namespace

bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that is not found, does not finish in time or crashes gives false; a QProcess
    // still running when destroyed is killed.
    return process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool setKeyboardLayout(const QStringList &arguments)
{
    return runProgram(QStringLiteral("setxkbmap"), arguments);
}

int activeKeyboardGroup()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    XkbStateRec state{};
    const int group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? int(state.group) : -1;
    XCloseDisplay(display);
    return group;
}

UsKeyboardAfter::~UsKeyboardAfter()
{
    if (Display *display = XOpenDisplay(nullptr)) {
        // Group 0 is locked before the layout is reset, so the US layout's first group is active
        // even if a case locked another.
        XkbLockGroup(display, XkbUseCoreKbd, 0);
        XCloseDisplay(display);  // flushes the lock
    }
    setKeyboardLayout({QStringLiteral("-layout"), QStringLiteral("us")});
}

HeldButton::~HeldButton()
{
    if (m_down)
        release();
}

bool HeldButton::press(const QStringList &arguments)
{
    // Set before xdotool runs, so a press that fails partway is still released by the destructor.
    m_down = true;
    return runProgram(QStringLiteral("xdotool"), arguments);
}

bool HeldButton::release(const QStringList &then)
{
    m_down = false;
    // The release and `then` run in one xdotool call, in that order.
    return runProgram(QStringLiteral("xdotool"), QStringList{QStringLiteral("mouseup"), QStringLiteral("1")} + then);
}

QRect serverGeometry(quint64 window)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0)
        return {};
    QRect geometry;
    // The --shell output is KEY=VALUE lines: "WIDTH=640" sets the width to 640; lines without
    // exactly one '=' are skipped.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair.at(1).toInt();
        if (pair.at(0) == "X")
            geometry.moveLeft(value);
        else if (pair.at(0) == "Y")
            geometry.moveTop(value);
        else if (pair.at(0) == "WIDTH")
            geometry.setWidth(value);
        else if (pair.at(0) == "HEIGHT")
            geometry.setHeight(value);
    }
    return geometry;
}

bool setScreenSize(QSize size)
{
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // For 800x600 the modeline is clock 60, horizontal 800 808 816 824 and vertical 600 601 602
    // 603.
    const int w = size.width();
    const int h = size.height();
    const auto number = [](int value) { return QString::number(value); };
    // Fails harmlessly for a mode the server knows already.
    runProgram(QStringLiteral("xrandr"), {QStringLiteral("--newmode"), name, QStringLiteral("60"), number(w),
                                          number(w + 8), number(w + 16), number(w + 24), number(h), number(h + 1),
                                          number(h + 2), number(h + 3)});
    // Its result is ignored too; only switching the output to the mode decides the result.
    runProgram(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), QStringLiteral("screen"), name});
    return runProgram(QStringLiteral("xrandr"),
                      {QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), name});
}

} // namespace velarix::test
