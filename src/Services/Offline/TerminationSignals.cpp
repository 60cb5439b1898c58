/*
 * Turns SIGTERM and SIGINT into an orderly QCoreApplication::quit through a socket pair: the
 * handler writes the signal number as one byte into one end, and a QSocketNotifier on the other
 * end wakes the event loop, which reads the byte, logs it and quits.
 */
#include "Services/Offline/TerminationSignals.h"

#include "Services/Offline/OfflineLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace velarix {

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    const char byte = char(signal);
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void installQuitOnTerminationSignals()
{
    auto *app = QCoreApplication::instance();
    // An open pair marks an earlier installation, so the notifier and handlers are set up at most
    // once; without an application object there is no event loop to deliver the quit.
    if (!app || signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        qCWarning(lcOffline) << "termination signals: no socket pair";
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char byte = 0;
        if (::read(signalPipe[1], &byte, 1) == 1) {
            qCInfo(lcOffline) << "signal" << int(byte) << "received; quitting";
            QCoreApplication::quit();
        }
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls the signal interrupts instead of letting them fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace velarix
