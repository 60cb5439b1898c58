#pragma once

#include "platform/PendingOperation.h"

#include <QObject>
#include <memory>

namespace velarix {

// Asks a program whether it has handled what the display server sent it, through the window
// manager's ping protocol: a program answers a ping only as its event loop reads its queue past
// everything the server had sent it before the ping (a keystroke posted before among them).
// A busy or stopped program answers late or never; nothing here waits for it.
class ProgramPing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Pings the program that made `window` (a top-level window as FocusProbe::focusWindow()
    // names it) once. The ping reaches the server after every keystroke whose post has finished.
    // The operation succeeds when the program answers; it fails when the ping could not go out
    // or the window went away before an answer. An unanswered ping stays pending: the caller
    // bounds its wait. Null when the window does not take pings (its program does not list the
    // protocol, or the window is gone) or there is no display: asked of the display server at
    // once, never of the program.
    virtual std::unique_ptr<PendingOperation> ping(quint64 window) = 0;
};

} // namespace velarix
