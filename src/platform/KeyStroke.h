#pragma once

#include "platform/KeySynth.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <utility>

namespace velarix {

// One synthetic keystroke: a key pressed with modifiers.
struct KeyStroke final {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const KeyStroke &) const = default;
};

// How a window gives the text selected in it, by its class. A terminal emulator turns the
// usual copy and paste keystrokes into input for the program it runs (Control+C interrupts
// it); some have a copy chord of their own, others (xterm's family) none at all.
enum class TerminalKind {
    none,           // not a terminal: Control+C / Control+V
    copyChord,      // copies with Control+Shift+C, which it never passes to its program
    selectionOnly,  // no keystroke copies: its selection is on the primary selection
};

// The kind of a window by one of its WM_CLASS names (instance or class, any case). A name
// that says "terminal" without being one of the known ones is taken as a terminal without a
// copy chord: no keystroke goes to it.
TerminalKind terminalKindOf(const QString &windowClass);
// The kind of a window by all its WM_CLASS names: the most careful one any of them names.
TerminalKind terminalKindOf(const QStringList &windowClassNames);
bool isTerminalWindowClass(const QString &windowClass);
// The kind of a window by the names of the program that made it (a process's own name, which
// the kernel cuts to 15 characters, and its executable's file name), for a terminal started
// under a class of the user's choosing: the known terminals' programs only.
TerminalKind terminalKindOfProgram(const QStringList &programNames);

// The keystroke that performs `command` in a window of that kind: Control+C / Control+V, the
// terminal's own copy chord, or none where no keystroke may go (a paste into any terminal, a
// copy in a terminal without a copy chord).
std::optional<KeyStroke> keyStrokeFor(KeySynth::Command command, TerminalKind kind);
std::optional<KeyStroke> keyStrokeFor(KeySynth::Command command, const QString &windowClass);

// Every keystroke that copy and paste use, in any window, the terminals' own chords included.
// A hot key on one of these chords would catch Velarix's own keystroke or take copy or paste
// from every application.
QList<KeyStroke> everyKeyStroke();

// The stored modifier mask (CarbonMask) of a keystroke's modifiers.
quint32 carbonModifiersOf(Qt::KeyboardModifiers modifiers);

// The chords (stored key position, CarbonMask) of everyKeyStroke() on a US layout, where the
// letters lie on their own positions: what a display without a layout of its own sends.
QList<std::pair<quint32, quint32>> usLayoutKeyStrokeChords();

} // namespace velarix
