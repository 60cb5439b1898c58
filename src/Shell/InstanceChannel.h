#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QLocalServer;

namespace velarix {

// One Velarix per user: a later launch hands a reopen request to the running instance over a
// local socket that only this user can reach, and exits. After a relaunch the new instance
// takes the socket over from the one that is quitting.
class InstanceChannel final : public QObject {
    Q_OBJECT
public:
    static constexpr const char *relaunchedArgument = "--relaunched";
    static constexpr std::chrono::milliseconds handOverTimeout{1000};

    explicit InstanceChannel(QString name = defaultName(), QObject *parent = nullptr);
    ~InstanceChannel() override;

    // True when a running instance took the reopen request; this process then has nothing to do.
    // Called once at start-up, before the event loop runs.
    bool handOverToRunningInstance(std::chrono::milliseconds timeout = handOverTimeout);
    // Listens for later launches. `takeOver` replaces the socket of an instance still running
    // (the one that relaunched us); otherwise only a stale socket left by a crash is replaced.
    bool listen(bool takeOver);

    QString name() const { return m_name; }

    // $XDG_RUNTIME_DIR/app.quorbel.velarix.instance, else a per-user name in the temporary folder.
    static QString defaultName();

Q_SIGNALS:
    void reopenRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace velarix
