#pragma once

#include <QObject>
#include <memory>

namespace velarix {

class AppDelegate;

// The application: the desktop's seams, the shared settings and the shell, for the life of
// the process.
class VelarixApp final : public QObject {
    Q_OBJECT
public:
    VelarixApp();
    ~VelarixApp() override;

    // Runs the launch steps once the event loop is about to start.
    void start();

    AppDelegate *delegate() const { return m_delegate.get(); }

    // The steps of quitting: SIGTERM and SIGINT end the event loop the orderly way, and when
    // the application quits the shared offline engines stop their servers. Installed once by
    // start(); needs a QCoreApplication.
    static void installQuitSteps();

private:
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace velarix
