/*
 * Asks windows to close by exact title: xdotool lists the matching window ids, then one X
 * connection sends each window a WM_PROTOCOLS client message naming WM_DELETE_WINDOW, and the
 * count is of the sends Xlib accepted.
 */
#include "WindowManagerClose.h"

#include "TargetApp.h"

#include <QProcess>

#include <X11/Xlib.h>

namespace velarix::test {

int closeWindowsTitled(const QString &title)
{
    QProcess search;
    // Anchored with ^ and $, so "Velarix Settings" matches only that title and not a longer one.
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                             QLatin1Char('^') + title + QLatin1Char('$')});
    // If xdotool does not finish within TargetApp::kWaitMs, no window is asked and 0 is returned.
    if (!search.waitForFinished(TargetApp::kWaitMs))
        return 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int asked = 0;
    for (const QByteArray &line : search.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const Window window = line.trimmed().toULong(&ok);
        // Lines that are not numbers, such as the empty one after the final newline, are skipped.
        if (!ok)
            continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        if (XSendEvent(display, window, False, NoEventMask, &event))
            ++asked;
    }
    XFlush(display);
    XCloseDisplay(display);
    return asked;
}

} // namespace velarix::test
