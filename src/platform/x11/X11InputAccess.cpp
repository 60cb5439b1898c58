#include "platform/x11/X11InputAccess.h"

#include "platform/InputAccessDialog.h"
#include "platform/PlatformLog.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace velarix {



// A keycode without keysyms (no one can type it, so no one grabs it).
int X11InputAccess::probeKeycode(Display *display)
{
    int minKeycode = 0, maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym *map = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
    int found = maxKeycode;
    if (map) {
        for (int keycode = maxKeycode; keycode >= minKeycode; --keycode) {
            bool empty = true;
            for (int i = 0; i < perKeycode; ++i)
                empty = empty && map[(keycode - minKeycode) * perKeycode + i] == NoSymbol;
            if (empty) {
                found = keycode;
                break;
            }
        }
        XFree(map);
    }
    return found;
}

X11InputAccess::X11InputAccess(std::shared_ptr<X11Connection> connection, TextLookup lookup, QObject *parent)
    : InputAccess(parent), m_connection(std::move(connection)), m_lookup(std::move(lookup))
{
}

X11InputAccess::~X11InputAccess()
{
    if (m_dialog)
        delete m_dialog.data();
}

bool X11InputAccess::isTrusted()
{
    if (!m_connection)
        return false;
    // What the server offers does not change while the connection lives.
    if (!m_hasXTest) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        m_hasXTest = XTestQueryExtension(m_connection->display(), &eventBase, &errorBase, &major, &minor);
    }
    return *m_hasXTest;
}

bool X11InputAccess::probe()
{
    if (!m_connection)
        return false;
    Display *display = m_connection->display();
    if (!m_probeKeycode)
        m_probeKeycode = probeKeycode(display);
    const int keycode = *m_probeKeycode;
    const unsigned modifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    X11ErrorTrap trap(display);
    // Only the grab can fail (letting go of a grab not held is no error): one round trip.
    XGrabKey(display, keycode, modifiers, m_connection->root(), False, GrabModeAsync, GrabModeAsync);
    XUngrabKey(display, keycode, modifiers, m_connection->root());
    const int error = trap.sync();
    if (error)
        qCInfo(lcPlatform) << "grab probe failed, X error" << error;
    return error == 0;
}

void X11InputAccess::requestPrompt()
{
    if (isTrusted())
        return;
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new InputAccessDialog(m_lookup);
    connect(m_dialog, &InputAccessDialog::checkRequested, this, [this] {
        if (state() == InputAccessState::Granted) {
            if (m_dialog)
                m_dialog->accept();
        } else if (m_dialog) {
            m_dialog->showStillUnavailable();
        }
    });
    m_dialog->open();
}

} // namespace velarix
