/*
 * Shows, unminimizes, raises and then asks activation of a window in that order; starts a detached
 * copy of the running executable with the given arguments; and reports whether Qt finds a system
 * tray.
 */
#include "platform/qt/QtDesktop.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QWindow>

namespace velarix {

void QtDesktop::raiseAndActivate(QWindow *window)
{
    if (!window)
        return;
    if (!window->isVisible())
        window->show();
    // Clears only the minimized bit, so a maximized or full-screen state comes back with the
    // window.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}

bool QtDesktop::relaunch(const QStringList &arguments)
{
    const QString program = QCoreApplication::applicationFilePath();
    const bool started = QProcess::startDetached(program, arguments);
    if (!started)
        qCWarning(lcPlatform) << "could not start a new instance of" << program;
    return started;
}

bool QtDesktop::isSystemTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace velarix
