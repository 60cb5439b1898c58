#pragma once

#include "Services/Offline/ProcessSignals.h"

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace velarix {

// Finds and ends servers of one engine that an earlier run left behind. A process counts as
// such a server only when it belongs to our own user, is no child of this process (a server
// of this run, also one launched while the search runs) and its executable (/proc/<pid>/exe)
// is exactly the engine's server executable; command lines are never read. Signals go through a
// pidfd taken after the match and checked again, so a process id that has been reused by
// another process is never signalled.
class StrayServerReaper final {
public:
    // The matching process ids, without ids below 2 and without `ownPid`.
    static QList<qint64> find(const QString &executablePath, std::optional<qint64> ownPid,
                              const ProcessSeams &seams = {});

    // Sends SIGTERM to every match now and SIGKILL `grace` later to those still alive. Blocks
    // only for the search (run it off the main thread); the delayed SIGKILL runs on a pool
    // thread. Returns the number of servers signalled.
    static int killOrphanedServers(const QString &executablePath, std::optional<qint64> ownPid,
                                   std::chrono::milliseconds grace, const ProcessSeams &seams = {});

    // The form /proc shows for the executable: its canonical path when it exists.
    static QString canonicalExecutablePath(const QString &executablePath);
};

} // namespace velarix
