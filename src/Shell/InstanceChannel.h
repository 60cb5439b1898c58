#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

class QSocketNotifier;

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
    // How long a connection may take to send its message; then it is closed, so connections
    // that send nothing do not pile up.
    static constexpr std::chrono::milliseconds messageTimeout{2000};
    // How long the channel waits before taking a connection again when it could not (no
    // descriptor or memory left); the connection waits in the queue meanwhile.
    static constexpr std::chrono::milliseconds acceptRetryDelay{200};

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
    // Only an instance of this user is told: a channel whose folder, socket file or listening
    // process belongs to someone else (or whose folder others may write to) is left alone.
    // Called once at start-up, before the event loop runs.
    bool handOverToRunningInstance(std::chrono::milliseconds timeout = handOverTimeout);
    // Listens for later launches. `takeOver` replaces the socket of an instance still running
    // (the one that relaunched us); otherwise only a stale socket left by a crash is replaced.
    // Once listening, the channel keeps listening until it is destroyed, whatever a
    // connection does or fails to do. The folder is made (private) when missing; a folder that
    // is not this user's alone is not listened in.
    bool listen(bool takeOver);
    void setMessageTimeout(std::chrono::milliseconds timeout) { m_messageTimeout = timeout; }

    QString name() const { return m_name; }

    // $XDG_RUNTIME_DIR/app.quorbel.velarix.instance when that folder is ours alone, else
    // "instance" in a folder of this user's own inside the temporary folder.
    static QString defaultName();

Q_SIGNALS:
    void reopenRequested();

private:
    // Binds a listening socket to the name, only this user may connect; errno on failure.
    int bindListener(bool replaceExisting);
    void closeListener();
    void acceptPending();
    void serve(int descriptor);

    QString m_name;
    int m_listener = -1;
    // The socket file this channel made (device and inode), so it removes no one else's.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    bool m_acceptFailing = false;
    std::chrono::milliseconds m_messageTimeout = messageTimeout;
};

} // namespace velarix
