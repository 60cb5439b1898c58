#include "platform/x11/X11WindowClass.h"

#include "platform/x11/XcbReply.h"

#include <QByteArray>

namespace velarix {

QStringList x11ClassNames(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    const QList<QByteArray> parts = value.split('\0');
    QStringList names;
    if (parts.size() > 1 && !parts[1].isEmpty())
        names.append(QString::fromLocal8Bit(parts[1]));
    if (!parts.isEmpty() && !parts[0].isEmpty())
        names.append(QString::fromLocal8Bit(parts[0]));
    return names;
}

QStringList x11ClassAbove(xcb_connection_t *connection, xcb_window_t window, xcb_window_t root, xcb_window_t *holder)
{
    for (int depth = 0; window != XCB_NONE && window != root && depth < kMaxWindowClassDepth; ++depth) {
        // Both asked at once: one round trip a level.
        const xcb_get_property_cookie_t classCookie =
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
        const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, window);
        const XcbReply<xcb_get_property_reply_t> names(xcb_get_property_reply(connection, classCookie, nullptr));
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeCookie, nullptr));
        if (QStringList found = x11ClassNames(names.get()); !found.isEmpty()) {
            if (holder)
                *holder = window;
            return found;
        }
        if (!tree)
            break;
        window = tree->parent;
    }
    return {};
}

} // namespace velarix
