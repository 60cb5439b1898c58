#pragma once

#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/FocusProbe.h"
#include "platform/HotKeyGrabber.h"
#include "platform/InputAccess.h"
#include "platform/KeySynth.h"
#include "platform/PointerHook.h"
#include "platform/ProgramPing.h"
#include "platform/TerminalSelection.h"
#include "platform/TextLookup.h"
#include "platform/UserInput.h"

#include <memory>

namespace velarix {

enum class PlatformBackend {
    X11,      // the X11 session Qt runs on
    Memory,   // in-memory stand-ins (VELARIX_PLATFORM=memory), for tests
    Unsupported,  // Qt runs on another windowing system: input features report unavailable
};

// The backend to use: Memory when VELARIX_PLATFORM=memory, X11 when Qt's platform is
// "xcb", Unsupported otherwise. Needs a QGuiApplication for the last two.
PlatformBackend selectedPlatformBackend();

// One set of desktop seams. The objects have no parent; the holder keeps them for as long
// as it needs them.
struct PlatformServices final {
    PlatformBackend backend = PlatformBackend::Unsupported;
    std::unique_ptr<HotKeyGrabber> hotKeys;
    std::unique_ptr<KeySynth> keySynth;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<PointerHook> pointerHook;
    std::unique_ptr<FocusProbe> focusProbe;
    std::unique_ptr<InputAccess> inputAccess;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<TerminalSelection> terminals;
    // Null where the backend cannot ping programs.
    std::unique_ptr<ProgramPing> programPing;
    // Null where the backend cannot watch the user's presses (no display); on a display
    // without XInput 2 it reports none.
    std::unique_ptr<UserInput> userInput;

    // Builds the services of `backend`. `lookup` translates the texts of our own dialogs.
    static PlatformServices create(PlatformBackend backend, TextLookup lookup = {});
    static PlatformServices create(TextLookup lookup = {}) { return create(selectedPlatformBackend(), std::move(lookup)); }
};

} // namespace velarix
