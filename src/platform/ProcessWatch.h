#pragma once

#include <QtGlobal>
#include <chrono>

namespace velarix {

// Waits, blocking and bounded, for another process to end: a relaunched Velarix waits so for
// the instance that started it before it grabs the hot keys that instance still holds.
class ProcessWatch final {
public:
    enum class Method {
        best,    // a process descriptor (pidfd) where the kernel offers one, else polling
        polling, // a look at the process every few milliseconds
    };
    static constexpr std::chrono::milliseconds pollInterval{20};

    // True once the process has ended (a zombie left for its parent to collect counts as
    // ended), at once when there is no such process; false when it still runs at the timeout.
    static bool waitForEnd(qint64 pid, std::chrono::milliseconds timeout, Method method = Method::best);
};

} // namespace velarix
