/*
 * Probes whether another X client holds a Control+Alt key chord by trying its own passive grab on
 * the root window and catching any BadAccess refusal with a temporary error handler.
 */
#include "GrabProbe.h"

#include <X11/Xlib.h>

namespace {

int g_grabError = 0;

int recordGrabError(Display *, XErrorEvent *event)
{
    g_grabError = event->error_code;
    return 0;
}

} // namespace

bool chordHeldByOtherClient(const char *keysymName)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const unsigned modifiers = ControlMask | Mod1Mask;
    const int keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    g_grabError = 0;
    XErrorHandler previous = XSetErrorHandler(&recordGrabError);
    XGrabKey(display, keycode, modifiers, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    // The round trip delivers a refusal to recordGrabError before g_grabError is read.
    XSync(display, False);
    const bool held = g_grabError == BadAccess;
    if (!held)
        XUngrabKey(display, keycode, modifiers, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return held;
}
