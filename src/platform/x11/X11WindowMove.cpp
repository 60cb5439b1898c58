#include "platform/x11/X11WindowMove.h"

#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>

namespace velarix {

namespace {
constexpr long kMoveResizeCancel = 11; // _NET_WM_MOVERESIZE_CANCEL
}

void cancelWindowManagerMove(QWindow *window)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || !window || !window->handle())
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window->winId());
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[2] = kMoveResizeCancel;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // a normal application's request
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace velarix
