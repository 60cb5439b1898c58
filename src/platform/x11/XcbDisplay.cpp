#include "platform/x11/XcbDisplay.h"

#include "platform/PlatformLog.h"
#include "platform/x11/XcbReply.h"

#include <QVarLengthArray>

#include <cstring>

namespace velarix {

xcb_connection_t *XcbDisplay::open(const QByteArray &displayName, const char *user, xcb_window_t *root)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        qCWarning(lcPlatform) << user << "cannot open the X display" << displayName;
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    *root = screens.data ? screens.data->root : XCB_NONE;
    return connection;
}

void XcbDisplay::intern(xcb_connection_t *connection, const char *const names[], int count, xcb_atom_t atoms[])
{
    QVarLengthArray<xcb_intern_atom_cookie_t, 32> cookies;
    for (int i = 0; i < count; ++i)
        cookies.append(xcb_intern_atom(connection, 0, uint16_t(strlen(names[i])), names[i]));
    for (int i = 0; i < count; ++i) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : XCB_NONE;
    }
}

} // namespace velarix
