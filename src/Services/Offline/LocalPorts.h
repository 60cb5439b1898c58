#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace velarix {

// The port range of the local servers.
inline constexpr int kLocalServerPortFirst = 49152;
inline constexpr int kLocalServerPortLast = 60000;
// Random draws of a free port before giving up.
inline constexpr int kFreePortDraws = 32;

// True when nothing listens on 127.0.0.1:port (we could bind it ourselves just now).
bool isLoopbackPortFree(int port);
// A random port of the range that is free right now; none when every draw was taken.
// `draw` gives a random number in 0...(last - first); empty: the system's random source.
std::optional<int> pickFreeLocalServerPort(const std::function<int(int bound)> &draw = {});
// True when the process `pid` holds a socket listening on TCP `port` (from /proc), so that an
// answer on that port comes from our own child and not from a stranger.
bool isPortListenedByProcess(qint64 pid, int port);

} // namespace velarix
