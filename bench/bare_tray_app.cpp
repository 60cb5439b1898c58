// The yardstick for Velarix's start-up: a bare Qt Widgets program that shows a tray icon
// (Velarix's own icon file) and nothing else; run by tray_startup_probe beside velarix.
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon tray(QIcon(QStringLiteral(VELARIX_TRAY_ICON_FILE)));
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();
    return app.exec();
}
