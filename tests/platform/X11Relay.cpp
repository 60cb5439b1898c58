/*
 * Implements the relay behind a display of the test's own. The constructor claims the first free
 * number from 150 to 400 with an X-style lock file and an abstract listening socket, then starts
 * run() on its own thread. run() polls an eventfd, the listening socket and both ends of every
 * link; each accepted client gets its own connection to $DISPLAY's server, and bytes are copied
 * between them through per-link buffers. The hold (connection number and deadline) and the stop
 * flag are shared with the caller's thread under m_mutex, and each change is followed by wake() so
 * that a blocked poll rereads them.
 */
#include "X11Relay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace velarix::test {

namespace {

// Display numbers tried for the relay: above those the test sessions' servers take.
constexpr int kFirstDisplay = 150;
constexpr int kLastDisplay = 400;
// Read no more from a side while this much waits to be written to the other.
constexpr qsizetype kMaxPending = 4 * 1024 * 1024;

// An X server's socket in the abstract namespace (as X servers on Linux listen, and clients
// look first), or its file.
sockaddr_un serverAddress(const QByteArray &display, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = "/tmp/.X11-unix/X" + display;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), size_t(path.size()));
    return address;
}

socklen_t addressLength(const sockaddr_un &address, bool abstract)
{
    // An abstract name is not NUL-terminated, so the length must count exactly the leading zero
    // byte plus the path: for display "0" that is 1 + 17 bytes of "/tmp/.X11-unix/X0".
    const size_t path = abstract ? 1 + std::strlen(address.sun_path + 1) : std::strlen(address.sun_path);
    return socklen_t(offsetof(sockaddr_un, sun_path) + path);
}

int connectToServer(const QByteArray &display)
{
    // The abstract socket is tried first, then the file; O_NONBLOCK is set only after connect
    // succeeds, so the connect itself blocks.
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = serverAddress(display, abstract);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), addressLength(address, abstract)) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            return fd;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // run() closes the client it accepted when this fails, so that client sees its connection end
    // at once.
    return -1;
}

// One client's connection and the relay's own to the server.
struct Link {
    // The order of acceptance, compared with m_heldConnection to find the held link.
    int number = 0;
    int client = -1;
    int server = -1;
    QByteArray toServer;
    QByteArray held;  // read from the client while requests are held back
    QByteArray toClient;
    // Set after a failed read or write; the link's two descriptors are closed and it is erased at
    // the start of the next turn.
    bool closed = false;
};

// Reads what `fd` has into `into`; false at its end or on an error.
bool readInto(int fd, QByteArray &into)
{
    // Reads in 64 KiB chunks until the socket is drained, but stops once `into` reaches
    // kMaxPending; what is left stays in the socket and poll reports it again.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
            if (into.size() >= kMaxPending)
                return true;
            continue;
        }
        if (n == 0)
            return false;
        // EAGAIN means drained and EINTR means try later, so neither ends the link; only end of
        // stream or another error does.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}

// Writes what it can of `from`; false on an error.
bool writeFrom(int fd, QByteArray &from)
{
    while (!from.isEmpty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(fd, from.constData(), size_t(from.size()), MSG_NOSIGNAL);
        if (n > 0) {
            from.remove(0, n);
            continue;
        }
        // On EAGAIN the rest stays in `from` for the next POLLOUT; a zero-byte send or any other
        // error ends the link.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
    return true;
}

} // namespace

X11Relay::X11Relay()
{
    const QByteArray display = qgetenv("DISPLAY");
    // ":0.0" and "host:12.1" give "0" and "12"; with no colon no display is claimed, no thread
    // starts and isRunning() is false.
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return;
    m_serverDisplay = display.mid(colon + 1).split('.').value(0);
    for (int number = kFirstDisplay; number <= kLastDisplay && m_listenFd < 0; ++number) {
        const QByteArray name = QByteArray::number(number);
        // As an X server claims its display: a lock file naming a running process.
        const QByteArray lock = "/tmp/.X" + name + "-lock";
        // O_EXCL makes the claim atomic: a lock already held by another process fails the open and
        // the next number is tried.
        const int lockFd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (lockFd < 0)
            continue;
        char pid[16];
        // The pid right-aligned in ten characters plus a newline, eleven bytes, as the lock format
        // X servers use.
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(::getpid()));
        const bool written = ::write(lockFd, pid, size_t(length)) == length;
        ::close(lockFd);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const sockaddr_un address = serverAddress(name, true);
        if (written && fd >= 0
            && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), addressLength(address, true)) == 0
            && ::listen(fd, 16) == 0) {
            m_listenFd = fd;
            m_lockPath = lock;
            m_displayName = ':' + name;
            break;
        }
        // On any failure the socket is closed and the lock removed, giving the number back before
        // the next is tried.
        if (fd >= 0)
            ::close(fd);
        ::unlink(lock.constData());
    }
    if (m_listenFd < 0)
        return;
    // Without the eventfd no thread starts, but the socket and lock stay claimed until the
    // destructor.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return;
    m_thread = std::thread([this] { run(); });
}

X11Relay::~X11Relay()
{
    {
        // The flag alone would not do: poll may block without a timeout, so wake() is needed for
        // the thread to see it and for join() to return.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (!m_lockPath.isEmpty())
        ::unlink(m_lockPath.constData());
}

// A later call replaces the earlier hold, so at most one connection is held at a time.
void X11Relay::holdClientRequests(int connection, std::chrono::milliseconds delay)
{
    {
        const std::lock_guard lock(m_mutex);
        m_heldConnection = connection;
        m_holdUntil = std::chrono::steady_clock::now() + delay;
    }
    wake();
}

void X11Relay::wake()
{
    if (m_wakeFd < 0)
        return;
    // Any write makes the eventfd readable; run() reads it back to zero. A failed write is
    // ignored.
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

void X11Relay::run()
{
    std::vector<Link> links;
    std::vector<pollfd> polled;
    for (;;) {
        // A default time_point lies in the past, so nothing is held until holdClientRequests() is
        // called.
        std::chrono::steady_clock::time_point holdUntil;
        int heldConnection = -1;
        {
            const std::lock_guard lock(m_mutex);
            if (m_stop)
                break;
            holdUntil = m_holdUntil;
            heldConnection = m_heldConnection;
        }
        const auto now = std::chrono::steady_clock::now();
        const bool holding = now < holdUntil;
        // Once a hold has ended, its held bytes go after what toServer already has, keeping the
        // client's order.
        for (Link &link : links) {
            if (holding && link.number == heldConnection)
                continue;
            link.toServer.append(link.held);
            link.held.clear();
        }
        // Closed links are removed before the poll set is built, so polled entries 2 + 2k and 3 +
        // 2k match links[k].
        std::erase_if(links, [](const Link &link) {
            if (!link.closed)
                return false;
            ::close(link.client);
            ::close(link.server);
            return true;
        });
        polled.clear();
        polled.push_back({m_wakeFd, POLLIN, 0});
        polled.push_back({m_listenFd, POLLIN, 0});
        for (const Link &link : links) {
            // Stops reading a side once 4 MiB wait for the other (held bytes included); the peer's
            // socket then fills and it blocks.
            const short fromClient = link.toServer.size() + link.held.size() < kMaxPending ? POLLIN : 0;
            const short fromServer = link.toClient.size() < kMaxPending ? POLLIN : 0;
            // POLLOUT is asked for only when bytes wait, otherwise poll would return at once every
            // turn.
            polled.push_back({link.client, short(fromClient | (link.toClient.isEmpty() ? 0 : POLLOUT)), 0});
            polled.push_back({link.server, short(fromServer | (link.toServer.isEmpty() ? 0 : POLLOUT)), 0});
        }
        int timeoutMs = -1;
        if (holding) {
            // Rounded up and at least 1 ms, so poll wakes when the hold ends even without traffic:
            // 2.3 ms left gives 3 ms.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(holdUntil - now);
            timeoutMs = int(std::max<qint64>(1, left.count()));
        }
        if (::poll(polled.data(), nfds_t(polled.size()), timeoutMs) < 0 && errno != EINTR)
            break;
        if (polled[0].revents & POLLIN) {
            uint64_t count = 0;
            (void)!::read(m_wakeFd, &count, sizeof count);
        }
        if (polled[1].revents & POLLIN) {
            // The new client's numbers come from m_connectionCount, which connectionCount() reads
            // from another thread.
            const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client >= 0) {
                const int server = connectToServer(m_serverDisplay);
                if (server >= 0)
                    links.push_back({m_connectionCount++, client, server});
                else
                    ::close(client);
            }
        }
        // The links polled: a link accepted just now comes next time.
        const size_t polledLinks = (polled.size() - 2) / 2;
        for (size_t k = 0; k < polledLinks; ++k) {
            Link &link = links[k];
            const pollfd &client = polled[2 + 2 * k];
            const pollfd &server = polled[3 + 2 * k];
            bool open = true;
            // POLLHUP and POLLERR lead to a read too, which then returns end of stream or an error
            // and closes the link.
            if (client.revents & (POLLIN | POLLHUP | POLLERR)) {
                // Held when read while its requests are held back.
                bool nowHolding = false;
                {
                    const std::lock_guard lock(m_mutex);
                    // Checked again under the mutex when reading, since a hold may have started or
                    // ended after the turn's snapshot.
                    nowHolding = link.number == m_heldConnection && std::chrono::steady_clock::now() < m_holdUntil;
                }
                if (!nowHolding) {
                    // The hold may have ended since this turn began: what it held goes first.
                    link.toServer.append(link.held);
                    link.held.clear();
                }
                // ANDing with `open` keeps an earlier failure in this turn from being overwritten.
                open = readInto(link.client, nowHolding ? link.held : link.toServer) && open;
            }
            // The server's bytes always go straight to toClient; they are never held.
            if (server.revents & (POLLIN | POLLHUP | POLLERR))
                open = readInto(link.server, link.toClient) && open;
            if (server.revents & POLLOUT)
                open = writeFrom(link.server, link.toServer) && open;
            if (client.revents & POLLOUT)
                open = writeFrom(link.client, link.toClient) && open;
            // Either side gone: the other side's connection ends too.
            link.closed = !open;
        }
    }
    // On stop, links still open are closed and any bytes still buffered or held are dropped.
    for (const Link &link : links) {
        ::close(link.client);
        ::close(link.server);
    }
}

} // namespace velarix::test
