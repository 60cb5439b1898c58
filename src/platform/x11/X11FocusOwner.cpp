#include "platform/x11/X11FocusOwner.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11ClientProcess.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

namespace velarix {

namespace {

// Deeper than any real window tree; a bound for the walk up from the focus window.
constexpr int kMaxWindowDepth = 32;

// A single 32-bit value of a property; none when the property is missing or of another form.
std::optional<quint32> cardinal(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 4)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply));
}

} // namespace

X11FocusOwner::X11FocusOwner(const QByteArray &displayName)
{
    m_connection = XcbDisplay::open(displayName, "the focus owner", &m_root);
    if (!m_connection)
        return;
    static const char *const names[] = {"_NET_WM_PID", "WM_STATE", "_NET_ACTIVE_WINDOW"};
    xcb_atom_t atoms[3] = {};
    XcbDisplay::intern(m_connection, names, 3, atoms);
    m_pidAtom = atoms[0];
    m_stateAtom = atoms[1];
    m_activeAtom = atoms[2];
    m_serverTellsProcesses = x11ServerTellsClientProcesses(m_connection);
    if (!m_serverTellsProcesses)
        qCInfo(lcPlatform) << "the X server does not tell its clients' processes; windows name their own";
}

X11FocusOwner::~X11FocusOwner()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<qint64> X11FocusOwner::processId() const
{
    const std::optional<ProgramWindow> program = focusedProgram();
    return program ? processOf(*program) : std::nullopt;
}

std::optional<quint32> X11FocusOwner::window() const
{
    const std::optional<ProgramWindow> program = focusedProgram();
    return program ? std::optional<quint32>(program->window) : std::nullopt;
}

std::optional<X11FocusOwner::ProgramWindow> X11FocusOwner::focusedProgram() const
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return std::nullopt;
    const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(m_connection);
    // Where the focus was last time is asked about in the same round trip: still there, the
    // walk up has its first answers already.
    const xcb_window_t guess = m_lastFocus;
    std::optional<LevelCookies> guessed;
    if (guess != XCB_NONE)
        guessed = askLevel(guess);
    const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(m_connection, focusCookie, nullptr));
    const xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
    const bool ownWindow = window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != m_root;
    std::optional<ProgramWindow> program;
    if (ownWindow && guessed && window == guess) {
        program = programWindowFrom(window, *guessed);
    } else {
        if (guessed) {
            xcb_discard_reply(m_connection, guessed->pid.sequence);
            xcb_discard_reply(m_connection, guessed->state.sequence);
        }
        if (ownWindow)
            program = programWindowAbove(window);
    }
    m_lastFocus = program && program->window == window ? window : XCB_NONE;
    // No window has the focus itself, or it sits on a window of no program (a window
    // manager's frame): the window the window manager calls active.
    if (!program)
        program = programWindowAbove(activeWindow());
    return program;
}

X11FocusOwner::LevelCookies X11FocusOwner::askLevel(xcb_window_t window) const
{
    return {xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            xcb_get_property(m_connection, 0, window, m_stateAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0)};
}

std::optional<X11FocusOwner::ProgramWindow> X11FocusOwner::programWindowAbove(xcb_window_t window) const
{
    if (window == XCB_NONE || window == m_root)
        return std::nullopt;
    return programWindowFrom(window, askLevel(window));
}

std::optional<X11FocusOwner::ProgramWindow> X11FocusOwner::programWindowFrom(xcb_window_t window,
                                                                             const LevelCookies &asked) const
{
    // Windows may vanish while we look: a failed request ends the walk.
    LevelCookies level = asked;
    for (int depth = 0; depth < kMaxWindowDepth; ++depth) {
        const xcb_query_tree_cookie_t tree = xcb_query_tree(m_connection, window);
        const XcbReply<xcb_get_property_reply_t> pidReply(xcb_get_property_reply(m_connection, level.pid, nullptr));
        const XcbReply<xcb_get_property_reply_t> stateReply(xcb_get_property_reply(m_connection, level.state, nullptr));
        const std::optional<quint32> named = cardinal(pidReply.get());
        const bool managed = m_stateAtom != XCB_NONE && stateReply && stateReply->type != XCB_NONE;
        if ((named && *named > 0) || managed) {
            xcb_discard_reply(m_connection, tree.sequence);
            ProgramWindow program{window, std::nullopt};
            if (named && *named > 0)
                program.namedProcess = qint64(*named);
            return program;
        }
        const XcbReply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(m_connection, tree, nullptr));
        if (!treeReply)
            break;
        window = treeReply->parent;
        if (window == XCB_NONE || window == m_root)
            break;
        level = askLevel(window);
    }
    return std::nullopt;
}

std::optional<qint64> X11FocusOwner::processOf(const ProgramWindow &program) const
{
    if (!m_serverTellsProcesses)
        return program.namedProcess;
    // The server knows the client's process from its connection (none for a client on another
    // host).
    return x11ClientProcess(m_connection, program.window);
}

xcb_window_t X11FocusOwner::activeWindow() const
{
    if (m_activeAtom == XCB_NONE)
        return XCB_NONE;
    const XcbReply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return cardinal(active.get()).value_or(XCB_NONE);
}

} // namespace velarix
