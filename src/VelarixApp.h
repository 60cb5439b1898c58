#pragma once

#include <QObject>
#include <memory>

class QSystemTrayIcon;
class QMenu;

namespace velarix {

// The application: holds the shared state and the tray item for the life of the process.
class VelarixApp final : public QObject {
    Q_OBJECT
public:
    VelarixApp();
    ~VelarixApp() override;

    void start();

private:
    std::unique_ptr<QMenu> m_trayMenu;
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace velarix
