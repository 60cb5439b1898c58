#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace velarix {

// Sends `signal` (0: only the check that the process still exists) to a process: through its
// pidfd when `pidfd` >= 0, else by its id, which must be one of our own children that has not
// been reaped yet. Returns whether the signal went out.
using ProcessSignalSender = std::function<bool(qint64 pid, int pidfd, int signal)>;
bool sendProcessSignal(qint64 pid, int pidfd, int signal);

// The user id that owns a process; none when it cannot be read.
using ProcessOwnerLookup = std::function<std::optional<uint>(qint64 pid)>;
std::optional<uint> processOwner(qint64 pid);

// How the offline engines reach other processes; tests observe or replace each part.
struct ProcessSeams final {
    ProcessSignalSender sendSignal; // empty: sendProcessSignal
    ProcessOwnerLookup ownerOf;     // empty: processOwner

    bool send(qint64 pid, int pidfd, int signal) const
    {
        return sendSignal ? sendSignal(pid, pidfd, signal) : sendProcessSignal(pid, pidfd, signal);
    }
    std::optional<uint> owner(qint64 pid) const { return ownerOf ? ownerOf(pid) : processOwner(pid); }
};

} // namespace velarix
