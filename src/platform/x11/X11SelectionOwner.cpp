#include "platform/x11/X11SelectionOwner.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11ClientProcess.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace velarix {

namespace {

using Clock = std::chrono::steady_clock;

// Names interned once per connection.
enum AtomName {
    CLIPBOARD,
    CLIPBOARD_MANAGER,
    TARGETS,
    TIMESTAMP,
    SAVE_TARGETS,
    INCR,
    UTF8_STRING,
    TEXT,
    TEXT_PLAIN,
    TEXT_PLAIN_UTF8,
    CHANGE_MARK,
    SAVE_LIST,
    AtomNameCount
};

const char *const kAtomNames[AtomNameCount] = {
    "CLIPBOARD",
    "CLIPBOARD_MANAGER",
    "TARGETS",
    "TIMESTAMP",
    "SAVE_TARGETS",
    "INCR",
    "UTF8_STRING",
    "TEXT",
    "text/plain",
    "text/plain;charset=utf-8",
    "_VELARIX_SELECTION_CHANGE",
    "_VELARIX_SELECTION_SAVE",
};

// How long the first taking of the selection may wait for the thread's connection.
constexpr auto kConnectWait = std::chrono::seconds(5);
// Room left for the request header when a chunk fills the largest request.
constexpr qint64 kRequestHeaderBytes = 64;

const QString kPlainText = QStringLiteral("text/plain");

void notify(xcb_connection_t *connection, const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event {};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
}

} // namespace

// Runs on its own thread and serves the selection; the GUI thread only writes the requests
// that take or leave it, on the same connection.
class X11SelectionOwner::Worker final {
public:
    struct Reports {
        std::function<void(quint64, bool, bool, bool)> requested;
        std::function<void(quint64)> lost;
        std::function<void()> ownerChanged;
    };

    Worker(QByteArray displayName, Limits limits, Reports reports)
        : m_displayName(std::move(displayName))
        , m_limits(limits)
        , m_reports(std::move(reports))
    {
        m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        m_thread = std::thread([this] { run(); });
    }

    bool knownEmpty() const { return m_ownerKnown.load() && m_clipboardOwner.load() == XCB_NONE; }

    bool followsOwner() const { return m_ownerKnown.load(); }

    std::optional<ClipboardTaking> takenSince(quint64 change) const
    {
        std::lock_guard lock(m_mutex);
        if (m_taking && m_takingAfterChange == change)
            return m_taking;
        return std::nullopt;
    }

    // From the GUI thread: whether the server names the owner's window as the clipboard's
    // owner now.
    bool holdsNow()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_connectDone || !m_connection)
                return false;
        }
        const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_atoms[CLIPBOARD]), nullptr));
        wake(); // events read along with the reply wait in the queue for the thread
        return owner && owner->owner == m_window;
    }

    // From the GUI thread: one round trip on the connection the changes went out on.
    void settle()
    {
        xcb_connection_t *connection = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait_for(lock, kConnectWait, [this] { return m_connectDone; });
            connection = m_connection;
        }
        if (!connection)
            return;
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        // Events that came before the reply (the server telling of the new owner among them)
        // were read into the connection's queue here, while the thread waits on the socket
        // for more: wake it to take them up.
        wake();
    }

    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        wake();
        m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
    }

    // From the GUI thread: takes the selection with `content`, or leaves it without owner.
    // The change is marked on the owner's window right before, so that the thread takes it
    // up in the server's order of events, before any request that follows it.
    // With `unlessTakenSince`, the selection is taken only where no other client took it at or
    // after that server time: the request carries a time just before it (or our own last
    // change's, if later), which the server refuses where the selection changed since.
    quint64 change(bool owned, const ClipboardSnapshot &content, bool reportText, std::optional<quint64> target,
        std::optional<ServerTime> unlessTakenSince = std::nullopt)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, kConnectWait, [this] { return m_connectDone; });
        if (!m_connection)
            return 0;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        // Only once the server has told the time of our own last change: a time before it would
        // be refused.
        if (unlessTakenSince && m_ownChangeTime && m_ownChangeTimeOf == m_lastChange) {
            const ServerTime before = *unlessTakenSince - 1;
            time = serverTimeAtOrBefore(before, *m_ownChangeTime) ? *m_ownChangeTime : before;
        }
        const quint64 id = ++m_lastChange;
        m_changes.push_back({ id, owned, reportText, false, content, xcb_window_t(target.value_or(XCB_NONE)),
            time != XCB_CURRENT_TIME });
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_atoms[CHANGE_MARK], XCB_ATOM_INTEGER, 8, 0,
            nullptr);
        xcb_set_selection_owner(m_connection, owned ? m_window : XCB_NONE, m_atoms[CLIPBOARD], time);
        xcb_flush(m_connection);
        return id;
    }

    // From the GUI thread: marks the keystroke in the server's order of requests, like a
    // change.
    void markKeystroke()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, kConnectWait, [this] { return m_connectDone; });
        if (!m_connection)
            return;
        m_changes.push_back({ 0, false, false, true, {}, XCB_NONE });
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_atoms[CHANGE_MARK], XCB_ATOM_INTEGER, 8, 0,
            nullptr);
        xcb_flush(m_connection);
    }

private:
    struct Change {
        quint64 id = 0;
        bool owned = false;
        bool reportText = false;
        bool keystroke = false; // not a change of owner: the mark of a keystroke
        ClipboardSnapshot content;
        xcb_window_t target = XCB_NONE; // whose requests are the target's; none: anyone's
        bool conditional = false; // the server may refuse it (it carries a time)
    };

    // One target the content is offered as.
    struct Offer {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        QByteArray data;
        bool text = false;
    };

    // What the server currently knows of us, as far as its events have told.
    struct Served {
        quint64 id = 0;
        bool owned = false;
        bool reportText = false;
        bool afterKeystroke = false;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        QList<Offer> offers;
        // The window of the program whose requests are the target's (none: anyone's), and
        // that program's process when the server tells it.
        xcb_window_t target = XCB_NONE;
        std::optional<qint64> targetProcess;
        // The processes of the clients that asked, by the client's bits of their windows' ids.
        QHash<quint32, std::optional<qint64>> requestorProcesses;
    };

    // A format going to a requestor in chunks.
    struct Transfer {
        xcb_window_t requestor = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        QByteArray data;
        qsizetype offset = 0;
        Clock::time_point deadline;
    };

    void wake()
    {
        if (m_wakeFd < 0)
            return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
    }

    bool stopping()
    {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

    void run()
    {
        xcb_connection_t *connection = connect();
        {
            std::lock_guard lock(m_mutex);
            m_connection = connection;
            m_connectDone = true;
        }
        m_ready.notify_all();
        if (!connection)
            return;

        bool handingOver = false;
        Clock::time_point handOverDeadline;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                handle(event);
                std::free(event);
            }
            if (xcb_connection_has_error(m_connection))
                return;
            const Clock::time_point now = Clock::now();
            if (!handingOver && stopping()) {
                if (!startHandOver())
                    return;
                handingOver = true;
                handOverDeadline = now + m_limits.managerTimeout;
                continue; // what arrived meanwhile is handled first
            }
            if (handingOver && (m_handedOver || now >= handOverDeadline)) {
                if (!m_handedOver)
                    qCInfo(lcPlatform) << "the clipboard manager did not take the clipboard in time";
                return;
            }
            dropStalledTransfers(now);

            std::optional<Clock::time_point> until;
            if (handingOver)
                until = handOverDeadline;
            for (const Transfer &transfer : std::as_const(m_transfers))
                until = until ? std::min(*until, transfer.deadline) : transfer.deadline;
            int timeoutMs = -1;
            if (until)
                timeoutMs = int(std::chrono::ceil<std::chrono::milliseconds>(*until - now).count()) + 1;
            pollfd descriptors[2] = { { xcb_get_file_descriptor(m_connection), POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
            ::poll(descriptors, m_wakeFd >= 0 ? 2 : 1, timeoutMs);
            if (m_wakeFd >= 0 && (descriptors[1].revents & POLLIN)) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(m_wakeFd, &count, sizeof count);
            }
        }
    }

    xcb_connection_t *connect()
    {
        xcb_window_t root = XCB_NONE;
        xcb_connection_t *connection = XcbDisplay::open(m_displayName, "the clipboard owner", &root);
        if (!connection)
            return nullptr;
        XcbDisplay::intern(connection, kAtomNames, AtomNameCount, m_atoms);
        // Property changes on the window mark the GUI thread's changes, with the server's time.
        m_window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
            XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        followOwner(connection);
        x11PrefetchClientProcess(connection);
        m_clientBits = ~xcb_get_setup(connection)->resource_id_mask;
        const qint64 largestRequest = qint64(xcb_get_maximum_request_length(connection)) * 4;
        m_chunkBytes = m_limits.chunkBytes > 0 ? m_limits.chunkBytes
                                               : std::max<qint64>(4096, largestRequest - kRequestHeaderBytes);
        xcb_flush(connection);
        return connection;
    }

    // Asks the server to tell every change of the clipboard's owner, then who owns it now.
    void followOwner(xcb_connection_t *connection)
    {
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return;
        const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        if (!version)
            return;
        xcb_xfixes_select_selection_input(connection, m_window, m_atoms[CLIPBOARD],
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, m_atoms[CLIPBOARD]), nullptr));
        if (!owner)
            return;
        m_ownerNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        m_clipboardOwner = owner->owner;
        m_ownerKnown = true;
    }

    void handle(const xcb_generic_event_t *event)
    {
        if (m_ownerNotifyEvent && (event->response_type & 0x7f) == m_ownerNotifyEvent) {
            const auto *change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
            if (change->selection == m_atoms[CLIPBOARD]) {
                m_clipboardOwner = change->owner; // none when the owner's window or client went
                if (m_ownChangeAwaited && (change->owner == m_window || change->owner == XCB_NONE)) {
                    // The server's time of the last of our changes the thread has seen.
                    std::lock_guard lock(m_mutex);
                    m_ownChangeTime = change->selection_timestamp;
                    m_ownChangeTimeOf = m_served.id;
                    m_ownChangeAwaited = false;
                }
                if (change->owner != XCB_NONE && change->owner != m_window) {
                    // Another client took it after the last of our changes the thread has seen:
                    // the server tells of our changes and of others' in the order it made them.
                    std::lock_guard lock(m_mutex);
                    m_taking = ClipboardTaking { ++m_takings, change->timestamp };
                    m_takingAfterChange = m_served.id;
                }
                m_reports.ownerChanged();
            }
            return;
        }
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            propertyChanged(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
            break;
        case XCB_SELECTION_CLEAR: {
            const auto *clear = reinterpret_cast<const xcb_selection_clear_event_t *>(event);
            if (clear->owner == m_window && clear->selection == m_atoms[CLIPBOARD] && m_served.owned) {
                m_served.owned = false;
                m_reports.lost(m_served.id);
            }
            break;
        }
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t *>(event));
            break;
        case XCB_SELECTION_NOTIFY: {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor == m_window && notify->selection == m_atoms[CLIPBOARD_MANAGER]) {
                m_handedOver = true;
                if (notify->property == XCB_NONE)
                    qCInfo(lcPlatform) << "the clipboard manager refused to keep the clipboard";
            }
            break;
        }
        default:
            break; // errors of requests to windows that went away meanwhile among them
        }
    }

    void propertyChanged(const xcb_property_notify_event_t &change)
    {
        if (change.window == m_window && change.atom == m_atoms[CHANGE_MARK]) {
            Change next;
            {
                std::lock_guard lock(m_mutex);
                if (m_changes.empty())
                    return;
                next = std::move(m_changes.front());
                m_changes.pop_front();
            }
            if (next.keystroke) {
                m_served.afterKeystroke = true;
                return;
            }
            m_served = {};
            m_served.id = next.id;
            m_served.owned = next.owned;
            m_ownChangeAwaited = true;
            if (next.conditional && next.owned) {
                // Asked after the change on the same connection: the server answers as it left it.
                const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
                    m_connection, xcb_get_selection_owner(m_connection, m_atoms[CLIPBOARD]), nullptr));
                if (owner && owner->owner != m_window) {
                    qCInfo(lcPlatform) << "the clipboard was taken since the time given: it was not taken back";
                    m_served.owned = false;
                    m_ownChangeAwaited = false;
                    m_reports.lost(next.id);
                    return;
                }
            }
            m_served.reportText = next.reportText;
            m_served.time = change.time;
            if (next.owned)
                m_served.offers = offersFor(next.content);
            if (next.owned && next.reportText && next.target != XCB_NONE) {
                // Asked once for the offer, while the press's window is surely there.
                m_served.target = next.target;
                m_served.targetProcess = x11ClientProcess(m_connection, next.target);
            }
            return;
        }
        if (change.state == XCB_PROPERTY_DELETE)
            continueTransfer(change.window, change.atom);
    }

    // The targets `content` is offered as: each format under its own name, the plain text
    // under every name text goes by.
    QList<Offer> offersFor(const ClipboardSnapshot &content)
    {
        QStringList names;
        for (const auto &format : content.formats) {
            if (format.mimeType != kPlainText)
                names.append(format.mimeType);
        }
        internFormats(names);
        QList<Offer> offers;
        const auto add = [&offers](xcb_atom_t target, xcb_atom_t type, const QByteArray &data, bool text) {
            const bool offered = std::any_of(
                offers.cbegin(), offers.cend(), [target](const Offer &offer) { return offer.target == target; });
            if (target != XCB_NONE && !offered)
                offers.append({ target, type, data, text });
        };
        for (const auto &format : content.formats) {
            if (format.mimeType == kPlainText) {
                add(m_atoms[UTF8_STRING], m_atoms[UTF8_STRING], format.data, true);
                add(m_atoms[TEXT_PLAIN_UTF8], m_atoms[TEXT_PLAIN_UTF8], format.data, true);
                add(m_atoms[TEXT_PLAIN], m_atoms[TEXT_PLAIN], format.data, true);
                add(XCB_ATOM_STRING, XCB_ATOM_STRING, QString::fromUtf8(format.data).toLatin1(), true);
                add(m_atoms[TEXT], m_atoms[UTF8_STRING], format.data, true);
            } else {
                const xcb_atom_t atom = m_formatAtoms.value(format.mimeType, XCB_NONE);
                add(atom, atom, format.data, false);
            }
        }
        return offers;
    }

    // Names the formats not named yet, in one round trip.
    void internFormats(const QStringList &names)
    {
        QList<std::pair<QString, xcb_intern_atom_cookie_t>> cookies;
        for (const QString &name : names) {
            if (name.isEmpty() || m_formatAtoms.contains(name))
                continue;
            const QByteArray latin1 = name.toLatin1();
            cookies.append({ name, xcb_intern_atom(m_connection, 0, uint16_t(latin1.size()), latin1.constData()) });
        }
        for (const auto &[name, cookie] : std::as_const(cookies)) {
            const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
            m_formatAtoms.insert(name, reply ? reply->atom : XCB_NONE);
        }
    }

    void answer(const xcb_selection_request_event_t &request)
    {
        // Obsolete requestors name no property: the target is used for it.
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        bool ok = false;
        if (request.owner == m_window && request.selection == m_atoms[CLIPBOARD] && m_served.owned) {
            if (request.target == m_atoms[TARGETS]) {
                QList<xcb_atom_t> targets { m_atoms[TARGETS], m_atoms[TIMESTAMP] };
                for (const Offer &offer : std::as_const(m_served.offers))
                    targets.append(offer.target);
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                    uint32_t(targets.size()), targets.constData());
                ok = true;
            } else if (request.target == m_atoms[TIMESTAMP]) {
                const uint32_t time = m_served.time;
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER,
                    32, 1, &time);
                ok = true;
            } else {
                for (const Offer &offer : std::as_const(m_served.offers)) {
                    if (offer.target != request.target)
                        continue;
                    send(request.requestor, property, offer);
                    ok = true;
                    if (m_served.reportText)
                        m_reports.requested(m_served.id, offer.text, byTarget(request.requestor), m_served.afterKeystroke);
                    break;
                }
            }
            if (ok && m_served.reportText && (request.target == m_atoms[TARGETS] || request.target == m_atoms[TIMESTAMP]))
                m_reports.requested(m_served.id, false, byTarget(request.requestor), m_served.afterKeystroke);
        }
        notify(m_connection, request, ok ? property : XCB_NONE);
        xcb_flush(m_connection);
    }

    // Whether `requestor` is a window of the target's program. Asked before the requestor is
    // told that its answer is there: until then its window is there too, waiting. One round
    // trip to the server for each client that asks (none for the target's own client).
    bool byTarget(xcb_window_t requestor)
    {
        if (m_served.target == XCB_NONE)
            return true;
        const quint32 client = requestor & m_clientBits;
        if (client == (m_served.target & m_clientBits))
            return true;
        if (!m_served.targetProcess)
            return false;
        auto known = m_served.requestorProcesses.constFind(client);
        if (known == m_served.requestorProcesses.cend())
            known = m_served.requestorProcesses.insert(client, x11ClientProcess(m_connection, requestor));
        return *known == m_served.targetProcess;
    }

    void send(xcb_window_t requestor, xcb_atom_t property, const Offer &offer)
    {
        if (offer.data.size() <= m_chunkBytes) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, offer.type, 8,
                uint32_t(offer.data.size()), offer.data.constData());
            return;
        }
        // Too large for one request: the requestor takes it in chunks, deleting the property
        // after each one.
        const uint32_t size = uint32_t(std::min<qint64>(offer.data.size(), UINT32_MAX));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, m_atoms[INCR], 32, 1, &size);
        if (!watches(requestor))
            watch(requestor, true);
        m_transfers.append({ requestor, property, offer.type, offer.data, 0, Clock::now() + m_limits.transferTimeout });
    }

    void continueTransfer(xcb_window_t window, xcb_atom_t property)
    {
        for (qsizetype i = 0; i < m_transfers.size(); ++i) {
            Transfer &transfer = m_transfers[i];
            if (transfer.requestor != window || transfer.property != property)
                continue;
            const qsizetype length = std::min<qint64>(m_chunkBytes, transfer.data.size() - transfer.offset);
            xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, window, property, transfer.type, 8, uint32_t(length),
                transfer.data.constData() + transfer.offset);
            transfer.offset += length;
            transfer.deadline = Clock::now() + m_limits.transferTimeout;
            if (length == 0) // the empty chunk ends the transfer
                endTransfer(i);
            xcb_flush(m_connection);
            return;
        }
    }

    void dropStalledTransfers(Clock::time_point now)
    {
        bool dropped = false;
        for (qsizetype i = m_transfers.size() - 1; i >= 0; --i) {
            if (m_transfers[i].deadline <= now) {
                qCInfo(lcPlatform) << "an application stopped taking a large clipboard format";
                endTransfer(i);
                dropped = true;
            }
        }
        if (dropped)
            xcb_flush(m_connection);
    }

    void endTransfer(qsizetype index)
    {
        const xcb_window_t requestor = m_transfers.takeAt(index).requestor;
        if (!watches(requestor))
            watch(requestor, false);
    }

    bool watches(xcb_window_t requestor) const
    {
        return std::any_of(m_transfers.cbegin(), m_transfers.cend(),
            [requestor](const Transfer &transfer) { return transfer.requestor == requestor; });
    }

    void watch(xcb_window_t requestor, bool on)
    {
        const uint32_t events = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, &events);
    }

    // Asks the desktop's clipboard manager, if there is one, to keep what we still own; false
    // when there is nothing to hand over or nobody to take it.
    bool startHandOver()
    {
        // The GUI thread's last changes are marked before this round trip's answer.
        const XcbReply<xcb_get_selection_owner_reply_t> manager(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_atoms[CLIPBOARD_MANAGER]), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(event);
            std::free(event);
        }
        if (!m_served.owned || !manager || manager->owner == XCB_NONE)
            return false;
        QList<xcb_atom_t> targets;
        for (const Offer &offer : std::as_const(m_served.offers))
            targets.append(offer.target);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_atoms[SAVE_LIST], XCB_ATOM_ATOM, 32,
            uint32_t(targets.size()), targets.constData());
        xcb_convert_selection(m_connection, m_window, m_atoms[CLIPBOARD_MANAGER], m_atoms[SAVE_TARGETS],
            m_atoms[SAVE_LIST], XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        return true;
    }

    const QByteArray m_displayName;
    const Limits m_limits;
    const Reports m_reports;

    // Set by the thread before `m_connectDone`, read-only afterwards.
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_atoms[AtomNameCount] = {};
    qint64 m_chunkBytes = 0;
    quint32 m_clientBits = 0;
    uint8_t m_ownerNotifyEvent = 0; // 0 without XFixes

    // Who owns the clipboard, as the server's notifications told the thread.
    std::atomic<bool> m_ownerKnown { false };
    std::atomic<xcb_window_t> m_clipboardOwner { XCB_NONE };

    // The thread's own.
    Served m_served;
    QHash<QString, xcb_atom_t> m_formatAtoms;
    QList<Transfer> m_transfers;
    bool m_handedOver = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_connectDone = false;
    bool m_stop = false;
    quint64 m_lastChange = 0;
    std::deque<Change> m_changes; // marked, not yet seen by the thread
    // The server's time of our own change `m_ownChangeTimeOf`, once told.
    std::optional<ServerTime> m_ownChangeTime;
    quint64 m_ownChangeTimeOf = 0;
    bool m_ownChangeAwaited = false; // the thread's own
    // The latest taking by another client, and the last of our changes the thread had seen then.
    std::optional<ClipboardTaking> m_taking;
    quint64 m_takingAfterChange = 0;
    quint64 m_takings = 0;
    int m_wakeFd = -1;
    std::thread m_thread;
};

X11SelectionOwner::X11SelectionOwner(const QByteArray &displayName, QObject *parent)
    : X11SelectionOwner(displayName, Limits {}, parent)
{
}

X11SelectionOwner::X11SelectionOwner(const QByteArray &displayName, Limits limits, QObject *parent)
    : QObject(parent)
{
    // Reports go back to this object's thread, and are dropped with the object.
    Worker::Reports reports;
    reports.requested = [this](quint64 id, bool text, bool byTarget, bool afterKeystroke) {
        QMetaObject::invokeMethod(
            this, [this, id, text, byTarget, afterKeystroke] { Q_EMIT requested(id, text, byTarget, afterKeystroke); },
            Qt::QueuedConnection);
    };
    reports.lost = [this](quint64 id) {
        QMetaObject::invokeMethod(this, [this, id] { Q_EMIT lost(id); }, Qt::QueuedConnection);
    };
    reports.ownerChanged = [this] {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT ownerChanged(); }, Qt::QueuedConnection);
    };
    m_worker = std::make_unique<Worker>(displayName, limits, std::move(reports));
}

X11SelectionOwner::~X11SelectionOwner()
{
    m_worker.reset(); // hands over and joins the thread before the object goes
}

quint64 X11SelectionOwner::own(const ClipboardSnapshot &content, bool reportTextRequests, std::optional<quint64> target)
{
    return m_worker->change(true, content, reportTextRequests, target);
}

quint64 X11SelectionOwner::ownUnlessTakenSince(const ClipboardSnapshot &content, ServerTime since)
{
    return m_worker->change(!content.isEmpty(), content, false, std::nullopt, since);
}

quint64 X11SelectionOwner::clear()
{
    return m_worker->change(false, {}, false, std::nullopt);
}

bool X11SelectionOwner::followsOwner() const
{
    return m_worker->followsOwner();
}

std::optional<ClipboardTaking> X11SelectionOwner::takenSince(quint64 change) const
{
    return m_worker->takenSince(change);
}

void X11SelectionOwner::markKeystroke()
{
    m_worker->markKeystroke();
}

void X11SelectionOwner::settle()
{
    m_worker->settle();
}

bool X11SelectionOwner::knownEmpty() const
{
    return m_worker->knownEmpty();
}

bool X11SelectionOwner::holdsNow() const
{
    return m_worker->holdsNow();
}

} // namespace velarix
