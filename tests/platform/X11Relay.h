#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace velarix::test {

// A display of the test's own (":N") in front of the test's X server ($DISPLAY): a client that
// connects to it reaches the server through a relay on a thread of its own. The relay passes
// everything on at once, unless told to hold back what the clients send for a while, as a link
// to a busy or distant server does: then their requests reach the server late, while those of
// clients connected to the server directly reach it at once. What the server sends is never
// held. The display's number is claimed as an X server claims one (its lock file), so that no
// server started meanwhile takes it.
class X11Relay final {
public:
    X11Relay();
    ~X11Relay();
    X11Relay(const X11Relay &) = delete;
    X11Relay &operator=(const X11Relay &) = delete;

    bool isRunning() const { return m_thread.joinable(); }
    // The display name that leads through the relay.
    QByteArray displayName() const { return m_displayName; }
    // How many clients have connected so far; each connection is known by its place in that
    // order (0: the first).
    int connectionCount() const { return m_connectionCount; }
    // What the relay reads from then on from the client of `connection` reaches the server
    // `delay` from now (all of it then, in the order sent); the other connections go on as
    // they were.
    void holdClientRequests(int connection, std::chrono::milliseconds delay);

private:
    void run();
    void wake();

    QByteArray m_displayName;
    QByteArray m_lockPath;
    QByteArray m_serverDisplay;  // the server's display number
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::mutex m_mutex;
    bool m_stop = false;
    int m_heldConnection = -1;
    std::chrono::steady_clock::time_point m_holdUntil;
    std::atomic<int> m_connectionCount{0};
    std::thread m_thread;
};

} // namespace velarix::test
