#include "platform/x11/X11ClientProcess.h"

#include "platform/ProcessNames.h"
#include "platform/x11/XcbReply.h"

#include <X11/Xmd.h>
#include <X11/extensions/XResproto.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>

namespace velarix {

namespace {

// One instance: xcb keeps what it learnt of an extension by its address.
xcb_extension_t xresExtension = {XRES_NAME, 0};

struct ClientIdsRequest {
    xXResQueryClientIdsReq header;
    xXResClientIdSpec spec;
};
static_assert(sizeof(xXResQueryClientIdsReq) == sz_xXResQueryClientIdsReq);
static_assert(sizeof(xXResClientIdSpec) == sz_xXResClientIdSpec);
static_assert(sizeof(ClientIdsRequest) == sz_xXResQueryClientIdsReq + sz_xXResClientIdSpec);
static_assert(sizeof(xXResQueryClientIdsReply) == sz_xXResQueryClientIdsReply);
static_assert(sizeof(xXResQueryVersionReq) == sz_xXResQueryVersionReq);
static_assert(sizeof(xXResQueryVersionReply) == sz_xXResQueryVersionReply);

// The first version whose servers name their clients' processes.
constexpr CARD8 kProcessMajor = 1;
constexpr CARD8 kProcessMinor = 2;

// Sends an X Resource request of `size` bytes (its header filled in by xcb) and waits for its
// reply; null when the server answered with an error.
XcbReply<void> ask(xcb_connection_t *connection, uint8_t opcode, void *request, size_t size)
{
    iovec parts[3] = {};
    parts[2].iov_base = request;
    parts[2].iov_len = size;
    const xcb_protocol_request_t info{1, &xresExtension, opcode, 0};
    const unsigned sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &info);
    xcb_generic_error_t *error = nullptr;
    XcbReply<void> reply(xcb_wait_for_reply(connection, sequence, &error));
    std::free(error);
    return reply;
}

bool extensionPresent(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *xres = xcb_get_extension_data(connection, &xresExtension);
    return xres && xres->present;
}

} // namespace

void x11PrefetchClientProcess(xcb_connection_t *connection)
{
    if (connection)
        xcb_prefetch_extension_data(connection, &xresExtension);
}

bool x11ServerTellsClientProcesses(xcb_connection_t *connection)
{
    if (!connection || !extensionPresent(connection))
        return false;
    xXResQueryVersionReq request{};
    request.client_major = kProcessMajor;
    request.client_minor = kProcessMinor;
    const XcbReply<void> reply = ask(connection, X_XResQueryVersion, &request, sizeof request);
    if (!reply)
        return false;
    xXResQueryVersionReply version;
    std::memcpy(&version, reply.get(), sizeof version);
    return version.server_major > kProcessMajor
        || (version.server_major == kProcessMajor && version.server_minor >= kProcessMinor);
}

std::optional<qint64> x11ClientProcess(xcb_connection_t *connection, xcb_window_t window)
{
    if (!connection || window == XCB_NONE || !extensionPresent(connection))
        return std::nullopt;
    // QueryClientIds, as the protocol lays it out: the client that owns the window, and its
    // process. A server older than 1.2 answers with an error, which gives no reply.
    ClientIdsRequest request{};
    request.header.numSpecs = 1;
    request.spec.client = window;
    request.spec.mask = X_XResLocalClientPIDMask;
    const XcbReply<void> reply = ask(connection, X_XResQueryClientIds, &request, sizeof request);
    if (!reply)
        return std::nullopt;
    // The reply and its ids: each a spec, a length in bytes and that many bytes of value.
    const auto *bytes = static_cast<const uint8_t *>(reply.get());
    xXResQueryClientIdsReply header;
    std::memcpy(&header, bytes, sizeof header);
    const size_t size = sizeof header + size_t(header.length) * 4;
    size_t offset = sizeof header;
    for (CARD32 i = 0; i < header.numIds && offset + sizeof(xXResClientIdValue) <= size; ++i) {
        xXResClientIdValue value;
        std::memcpy(&value, bytes + offset, sizeof value);
        offset += sizeof value;
        if (value.length > size - offset)
            break;
        if ((value.spec.mask & X_XResLocalClientPIDMask) && value.length == 4) {
            CARD32 process = 0;
            std::memcpy(&process, bytes + offset, sizeof process);
            if (process > 0)
                return qint64(process);
        }
        offset += value.length;
    }
    return std::nullopt;
}

TerminalKind x11TerminalProgramOf(xcb_connection_t *connection, xcb_window_t window)
{
    const std::optional<qint64> process = x11ClientProcess(connection, window);
    return process ? terminalKindOfProgram(ProcessNames().of(*process)) : TerminalKind::none;
}

} // namespace velarix
