#pragma once

#include "platform/UserInput.h"

namespace velarix {

// The display server's clock of the in-memory seams: every event that happens on it (a change of
// the clipboard's owner, a press of the user's) takes the next tick, so that their order shows.
inline ServerTime nextMemoryServerTime()
{
    static ServerTime now = 1000;
    return ++now;
}

} // namespace velarix
