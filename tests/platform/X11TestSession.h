#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include <sys/types.h>

// A private desktop session for one test executable: an Xvfb server on a free display and a
// D-Bus session bus of its own (without service activation, so that the accessibility bus
// runs only when a test starts it). The environment of the process (DISPLAY,
// DBUS_SESSION_BUS_ADDRESS) points at them. Every process started here is ended once this
// process has exited.
class X11TestSession final {
public:
    X11TestSession();
    ~X11TestSession();
    X11TestSession(const X11TestSession &) = delete;
    X11TestSession &operator=(const X11TestSession &) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    QByteArray display() const { return m_display; }

    // Starts another Xvfb, with `extraArguments` after the usual ones; its display name (":N"),
    // empty when it did not start. It ends with the session.
    QByteArray startDisplay(const std::vector<std::string> &extraArguments = {});
    // Starts at-spi-bus-launcher on the session bus, unless it runs already, and waits until
    // it answers; false when it is not installed or does not answer.
    bool startAccessibilityBus();

private:
    pid_t spawn(const std::vector<std::string> &argv, int keepFd);
    // Runs a command to its end, its output dropped; its exit status (-1: it did not run).
    static int runQuietly(const std::vector<std::string> &argv);
    void startWatcher();
    static void stopChildren(const std::vector<pid_t> &children);
    bool readLine(int fd, int timeoutMs, QByteArray &line);

    bool m_running = false;
    QString m_error;
    QByteArray m_display;
    QByteArray m_configPath;
    // The watcher's pipe: each process the session starts is written to it.
    int m_watchFd = -1;
};
