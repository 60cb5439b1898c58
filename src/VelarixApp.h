#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

class QSystemTrayIcon;

namespace velarix {

class AppDelegate;

// The application: the desktop's seams, the shared settings and the shell, for the life of
// the process.
class VelarixApp final : public QObject {
    Q_OBJECT
public:
    VelarixApp();
    ~VelarixApp() override;

    // Runs the launch steps once the event loop is about to start: the tray icon at once, the
    // shell and its first window once the desktop's colour scheme is known (see
    // firstSchemeAnswerBound).
    void start();

    // Null until the shell is built.
    AppDelegate *delegate() const { return m_delegate.get(); }

    // How long the first window waits for the desktop's light or dark preference: the portal
    // answers within milliseconds where it runs, and a missing one answers at once.
    static constexpr std::chrono::milliseconds firstSchemeAnswerBound{500};

public Q_SLOTS:
    // Launched again while running: the shell's reopen steps, once it is built.
    void reopen();

    // The steps of quitting: SIGTERM and SIGINT end the event loop the orderly way, and when
    // the application quits the shared offline engines stop their servers. Installed once by
    // start(); needs a QCoreApplication.
    static void installQuitSteps();

private:
    QCoro::Task<void> launch(std::unique_ptr<QSystemTrayIcon> icon);

    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace velarix
