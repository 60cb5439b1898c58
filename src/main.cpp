#include "Shell/AppDelegate.h"
#include "Shell/InstanceChannel.h"
#include "VelarixApp.h"
#include "platform/ApplicationColorScheme.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velarix"));
    QApplication::setOrganizationDomain(QStringLiteral("quorbel.app"));
    QApplication::setDesktopFileName(QStringLiteral("app.quorbel.velarix"));
    // Every window carries the application's icon: the installed theme's, else the built-in one.
    // The theme lookup reads the icon themes' folders, so it waits until the event loop runs
    // (before any window opens) instead of holding the tray icon back.
    QTimer::singleShot(0, &app, [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("app.quorbel.velarix"),
                                                     QIcon(QStringLiteral(":/icons/app.quorbel.velarix.svg"))));
    });
    QApplication::setQuitOnLastWindowClosed(false);

    // Relaunched: the quitting instance holds the global hot keys and the instance channel until
    // it has ended, so wait for it (bounded) before taking either. Launched again while Velarix
    // runs: the running instance fronts its window instead.
    const bool relaunched = velarix::InstanceChannel::waitForQuittingInstance(QApplication::arguments().mid(1));
    velarix::InstanceChannel instances;
    if (!relaunched && instances.handOverToRunningInstance())
        return 0;
    instances.listen(relaunched);

    // The desktop's light or dark scheme, before the first window exists (the launch waits,
    // bounded, for the desktop's first answer).
    velarix::ApplicationColorScheme::install();
    velarix::VelarixApp velarixApp;
    velarixApp.start();
    QObject::connect(&instances, &velarix::InstanceChannel::reopenRequested, &velarixApp,
                     &velarix::VelarixApp::reopen);
    return app.exec();
}
