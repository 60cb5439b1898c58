#include "VelarixApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velarix"));
    QApplication::setOrganizationDomain(QStringLiteral("quorbel.app"));
    QApplication::setDesktopFileName(QStringLiteral("app.quorbel.velarix"));
    QApplication::setQuitOnLastWindowClosed(false);

    velarix::VelarixApp velarixApp;
    velarixApp.start();
    return app.exec();
}
