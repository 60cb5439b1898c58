#pragma once

#include "platform/KeySynth.h"

#include <QList>
#include <QString>
#include <Qt>
#include <utility>

namespace velarix {

// One synthetic keystroke: a key pressed with modifiers.
struct KeyStroke final {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const KeyStroke &) const = default;
};

// True for the window classes (WM_CLASS name or class, any case) of terminal emulators that
// copy and paste with Control+Shift+C / Control+Shift+V; in them Control+C would interrupt the
// running program.
bool isTerminalWindowClass(const QString &windowClass);

// The keystroke that performs `command` in a window of that class: Control+C / Control+V, or
// the Control+Shift chords in terminals.
KeyStroke keyStrokeFor(KeySynth::Command command, const QString &windowClass);

// Every keystroke that copy and paste may send, in any window. A hot key on one of these
// chords would catch Velarix's own keystroke and take the chord from every application.
QList<KeyStroke> everyKeyStroke();

// The stored modifier mask (CarbonMask) of a keystroke's modifiers.
quint32 carbonModifiersOf(Qt::KeyboardModifiers modifiers);

// The chords (stored key position, CarbonMask) of everyKeyStroke() on a US layout, where the
// letters lie on their own positions: what a display without a layout of its own sends.
QList<std::pair<quint32, quint32>> usLayoutKeyStrokeChords();

} // namespace velarix
