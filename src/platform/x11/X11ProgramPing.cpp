#include "platform/x11/X11ProgramPing.h"

#include "platform/PlatformLog.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

#include <QDateTime>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace velarix {

namespace {

// A program answers to the root window as toolkits do: Qt with StructureNotify (and
// SubstructureRedirect, which only the window manager may select), GTK and others with
// SubstructureNotify. The event goes to every client that selects any of the masks it names.
constexpr uint32_t kRootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
// Longer than any real WM_PROTOCOLS list, in atoms.
constexpr uint32_t kMaxProtocols = 64;

} // namespace

X11ProgramPing::X11ProgramPing(const QByteArray &displayName, QObject *parent) : ProgramPing(parent)
{
    m_connection = XcbDisplay::open(displayName, "the program ping", &m_root);
    if (!m_connection)
        return;
    static const char *const names[] = {"WM_PROTOCOLS", "_NET_WM_PING"};
    xcb_atom_t atoms[2] = {};
    XcbDisplay::intern(m_connection, names, 2, atoms);
    m_protocolsAtom = atoms[0];
    m_pingAtom = atoms[1];
    // Window managers stamp their pings with the server's time; ours count on from the clock,
    // and each ping has a stamp of its own.
    m_nextStamp = uint32_t(QDateTime::currentMSecsSinceEpoch());
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11ProgramPing::dispatch);
}

X11ProgramPing::~X11ProgramPing()
{
    // Nobody will hear the answers: whoever still waits learns that now.
    for (const Waiting &waiting : std::as_const(m_waiting)) {
        if (waiting.operation)
            waiting.operation->finishLater(false);
    }
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11ProgramPing::takesPings(xcb_window_t window)
{
    xcb_generic_error_t *error = nullptr;
    const XcbReply<xcb_get_property_reply_t> protocols(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_protocolsAtom, XCB_ATOM_ATOM, 0, kMaxProtocols),
        &error));
    std::free(error);  // the window is gone
    if (!protocols || protocols->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(protocols.get()));
    const int count = xcb_get_property_value_length(protocols.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, m_pingAtom) != atoms + count;
}

std::unique_ptr<PendingOperation> X11ProgramPing::ping(quint64 window)
{
    if (!m_connection || xcb_connection_has_error(m_connection) || m_pingAtom == XCB_NONE || window == XCB_NONE
        || window > std::numeric_limits<xcb_window_t>::max())
        return nullptr;
    const auto target = xcb_window_t(window);
    // What the round trips read in is handled once this call is over.
    QMetaObject::invokeMethod(this, &X11ProgramPing::dispatch, Qt::QueuedConnection);
    if (!takesPings(target))
        return nullptr;
    forgetDropped();
    if (++m_nextStamp == XCB_CURRENT_TIME)
        ++m_nextStamp;
    const uint32_t stamp = m_nextStamp;
    // Listening before the ping goes out: the server handles the requests in this order, so
    // no answer and no destruction can come unheard.
    std::optional<xcb_void_cookie_t> follow;
    if (!m_followed.contains(target)) {
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        follow = xcb_change_window_attributes_checked(m_connection, target, XCB_CW_EVENT_MASK, &events);
    }
    if (!m_rootFollowed)
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &kRootEvents);
    m_rootFollowed = true;
    // As a window manager pings: to the window's program alone (no event mask).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = m_protocolsAtom;
    message.data.data32[0] = m_pingAtom;
    message.data.data32[1] = stamp;
    message.data.data32[2] = target;
    // One round trip: once this call returns, the ping is in the program's queue.
    const xcb_void_cookie_t sent = xcb_send_event_checked(m_connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&message));
    xcb_generic_error_t *sendError = xcb_request_check(m_connection, sent);
    xcb_generic_error_t *followError = follow ? xcb_request_check(m_connection, *follow) : nullptr;
    const bool gone = sendError || followError;
    std::free(sendError);
    std::free(followError);
    if (gone) {
        // The window went away after its protocols were read.
        followWaiting();
        return nullptr;
    }
    m_followed.insert(target);
    auto operation = std::make_unique<PendingOperation>();
    connect(operation.get(), &QObject::destroyed, this, &X11ProgramPing::forgetDropped);
    m_waiting.append({operation.get(), target, stamp});
    return operation;
}

void X11ProgramPing::dispatch()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection) && m_notifier->isEnabled()) {
        qCWarning(lcPlatform) << "the program ping lost its X connection";
        m_notifier->setEnabled(false);
        finishWaiting([](const Waiting &) { return true; }, false);
    }
}

void X11ProgramPing::handle(const xcb_generic_event_t *event)
{
    // Errors come from listening no longer on a window that is gone: nothing to do.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->type != m_protocolsAtom || message->format != 32 || message->data.data32[0] != m_pingAtom)
            return;
        // The answer names the pinged window in its data (the event's window is the root).
        const uint32_t stamp = message->data.data32[1];
        const xcb_window_t window = message->data.data32[2];
        finishWaiting([&](const Waiting &waiting) { return waiting.stamp == stamp && waiting.window == window; },
                      true);
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window;
        if (!m_followed.remove(window))
            return;
        finishWaiting([&](const Waiting &waiting) { return waiting.window == window; }, false);
        return;
    }
    default:
        return;
    }
}

template <typename Matches> void X11ProgramPing::finishWaiting(Matches matches, bool ok)
{
    // Taken out first: a caller may ping again, or drop other pings, as it hears the outcome.
    QList<QPointer<PendingOperation>> ended;
    for (qsizetype i = 0; i < m_waiting.size();) {
        if (matches(m_waiting.at(i)))
            ended.append(m_waiting.takeAt(i).operation);
        else
            ++i;
    }
    if (ended.isEmpty())
        return;
    followWaiting();
    for (const QPointer<PendingOperation> &operation : std::as_const(ended)) {
        if (operation)
            operation->finish(ok);
    }
}

void X11ProgramPing::forgetDropped()
{
    const qsizetype before = m_waiting.size();
    m_waiting.removeIf([](const Waiting &waiting) { return !waiting.operation; });
    if (m_waiting.size() != before)
        followWaiting();
}

void X11ProgramPing::followWaiting()
{
    if (!m_connection)
        return;
    QSet<xcb_window_t> needed;
    for (const Waiting &waiting : std::as_const(m_waiting))
        needed.insert(waiting.window);
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    for (auto it = m_followed.begin(); it != m_followed.end();) {
        if (needed.contains(*it)) {
            ++it;
            continue;
        }
        // The window may be gone meanwhile; its error is dropped as it comes in.
        xcb_change_window_attributes(m_connection, *it, XCB_CW_EVENT_MASK, &none);
        it = m_followed.erase(it);
    }
    if (m_waiting.isEmpty() && m_rootFollowed) {
        // No ping waits: window moves elsewhere no longer wake this thread.
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &none);
        m_rootFollowed = false;
    }
    xcb_flush(m_connection);
}

} // namespace velarix
