#pragma once

#include <QProcess>
#include <QProcessEnvironment>

namespace velarix::test {

// A gnome-keyring-daemon of the test's own, with only its secrets component, unlocked with an
// empty password, on the session bus the environment names. Stopped when it goes.
class TestKeyring final {
public:
    TestKeyring() = default;
    ~TestKeyring() { stop(); }
    TestKeyring(const TestKeyring &) = delete;
    TestKeyring &operator=(const TestKeyring &) = delete;

    // True once the daemon owns org.freedesktop.secrets on this process's session bus.
    bool start(const QProcessEnvironment &environment, int timeoutMs);
    void stop();

private:
    QProcess m_process;
};

} // namespace velarix::test
