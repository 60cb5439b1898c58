#include "VelarixApp.h"

#include "Models/Localization.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QSystemTrayIcon>

namespace velarix {

namespace {
Q_LOGGING_CATEGORY(lcApp, "app.quorbel.velarix.app")
}

VelarixApp::VelarixApp() = default;
VelarixApp::~VelarixApp() = default;

void VelarixApp::start()
{
    m_trayMenu = std::make_unique<QMenu>();
    QAction *quit = m_trayMenu->addAction(L("Quit"));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/MenuBarIcon.svg")), this);
    m_tray->setToolTip(QStringLiteral("Velarix"));
    m_tray->setContextMenu(m_trayMenu.get());
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    else
        qCInfo(lcApp) << "no system tray is available; Velarix keeps running without a tray icon";
}

} // namespace velarix
