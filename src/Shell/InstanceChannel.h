#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

class QLocalServer;

namespace velarix {

// One Velarix per user: a later launch hands a reopen request to the running instance over a
// local socket that only this user can reach, and exits. After a relaunch the new instance
// takes the socket over from the one that is quitting.
class InstanceChannel final : public QObject {
    Q_OBJECT
public:
    // "--relaunched=<pid>" names the instance that is quitting; plain "--relaunched" names none.
    static constexpr const char *relaunchedArgument = "--relaunched";
    static constexpr std::chrono::milliseconds handOverTimeout{1000};
    // How long a relaunched instance waits for the one that started it to end (that one may
    // spend a few seconds handing its clipboard to a clipboard manager).
    static constexpr std::chrono::milliseconds quittingInstanceTimeout{10000};

    // The arguments of a new instance that replaces the one with process id `quittingPid`:
    // `arguments` without an earlier relaunch mark, then "--relaunched=<quittingPid>".
    static QStringList relaunchArguments(QStringList arguments, qint64 quittingPid);
    // Whether `arguments` (without the program) mark a relaunch.
    static bool isRelaunch(const QStringList &arguments);
    // Called once at start-up, before anything is grabbed or listened on: when the arguments
    // mark a relaunch that names the quitting instance, blocks until that process has ended
    // (it holds the global hot keys and this channel until then), at most `timeout`. Returns
    // whether the arguments mark a relaunch.
    static bool waitForQuittingInstance(const QStringList &arguments,
                                        std::chrono::milliseconds timeout = quittingInstanceTimeout);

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
