#pragma once

#include <cstdlib>
#include <memory>

namespace velarix {

// An xcb reply, freed with the handle.
struct XcbReplyFree {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbReplyFree>;

} // namespace velarix
