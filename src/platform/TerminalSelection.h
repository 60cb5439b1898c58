#pragma once

#include "platform/Clipboard.h"
#include "platform/KeyStroke.h"

#include <QObject>
#include <memory>

namespace velarix {

// The terminal emulator that holds the keyboard focus, and the text selected in it. A
// terminal turns the copy and paste keystrokes of other programs into input for the program
// it runs; where it has no copy keystroke at all (xterm's family), what the user selected in
// it is on the primary selection.
class TerminalSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The kind of the window that holds the keyboard focus now (none when it is no terminal,
    // or nothing has the focus), asked of the display server at once.
    virtual TerminalKind focusedTerminal() = 0;

    // Starts reading the plain text selected in the window that holds the keyboard focus: the
    // primary selection while that window's program holds it. Text that another program
    // selected is never the answer: the read then gives nothing.
    virtual std::unique_ptr<ClipboardRead> readFocusedSelection() = 0;
};

} // namespace velarix
