#pragma once

#include <QtGlobal>
#include <optional>

namespace velarix {

// The stored key code (macOS virtual key code, US ANSI position) of a key press that Qt
// reports. On X11 the physical key (the event's native scan code, an X key code) decides,
// whatever layout the user types with; without one the Qt key is read as a key of the US
// layout, shifted symbols included ("!" is the 1 key). None for keys a chord cannot name.
std::optional<quint32> macKeyCodeForKeyEvent(quint32 nativeScanCode, int qtKey);

// True for the keys that only modify others (Shift, Control, Alt, Super, AltGr, the locks):
// pressed alone they make no chord and change nothing.
bool isModifierOnlyKey(int qtKey);

} // namespace velarix
