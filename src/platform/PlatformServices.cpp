#include "platform/PlatformServices.h"

#include "platform/memory/MemoryClipboard.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryFocusProbe.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "platform/memory/MemoryInputAccess.h"
#include "platform/memory/MemoryKeySynth.h"
#include "platform/memory/MemoryPointerHook.h"
#include "platform/memory/MemoryProgramPing.h"
#include "platform/memory/MemoryTerminalSelection.h"
#include "platform/memory/MemoryUserInput.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDesktop.h"
#include "platform/x11/AtSpiFocusProbe.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11FocusOwner.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11InputAccess.h"
#include "platform/x11/X11KeySynth.h"
#include "platform/x11/X11ProgramPing.h"
#include "platform/x11/X11TerminalSelection.h"
#include "platform/x11/X11PointerHook.h"
#include "platform/x11/X11UserInput.h"

#include <QGuiApplication>

namespace velarix {

PlatformBackend selectedPlatformBackend()
{
    if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory"))
        return PlatformBackend::Memory;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return PlatformBackend::X11;
    return PlatformBackend::Unsupported;
}

PlatformServices PlatformServices::create(PlatformBackend backend, TextLookup lookup)
{
    PlatformServices services;
    services.backend = backend;
    if (backend == PlatformBackend::Memory) {
        services.hotKeys = std::make_unique<MemoryHotKeyGrabber>();
        services.keySynth = std::make_unique<MemoryKeySynth>();
        services.clipboard = std::make_unique<MemoryClipboard>();
        services.pointerHook = std::make_unique<MemoryPointerHook>();
        services.focusProbe = std::make_unique<MemoryFocusProbe>();
        services.inputAccess = std::make_unique<MemoryInputAccess>();
        services.desktop = std::make_unique<MemoryDesktop>();
        services.terminals = std::make_unique<MemoryTerminalSelection>();
        services.programPing = std::make_unique<MemoryProgramPing>();
        services.userInput = std::make_unique<MemoryUserInput>();
        return services;
    }
    // Without an X11 session the X11 seams run without a connection and report every
    // request as unavailable; the clipboard and the windows still work through Qt.
    const std::shared_ptr<X11Connection> connection =
        backend == PlatformBackend::X11 ? X11Connection::open() : nullptr;
    services.hotKeys = std::make_unique<X11HotKeyGrabber>(connection);
    services.keySynth = std::make_unique<X11KeySynth>(connection);
    // The clipboard is read and served on connections and threads of its own.
    if (connection)
        services.clipboard = std::make_unique<X11Clipboard>(connection->displayName());
    else
        services.clipboard = std::make_unique<QtClipboard>();
    services.pointerHook = std::make_unique<X11PointerHook>(connection);
    // The focused element counts only when it belongs to the program that has the keyboard.
    AtSpiFocusProbe::FocusOwner focusOwner;
    AtSpiFocusProbe::FocusWindow focusWindow;
    if (connection) {
        auto owner = std::make_shared<X11FocusOwner>(connection->displayName());
        focusOwner = [owner] { return owner->processId(); };
        focusWindow = [owner]() -> std::optional<quint64> { return owner->window(); };
    }
    auto probe = std::make_unique<AtSpiFocusProbe>(std::move(focusOwner));
    probe->setFocusWindow(std::move(focusWindow));
    services.focusProbe = std::move(probe);
    services.inputAccess = std::make_unique<X11InputAccess>(connection, std::move(lookup));
    if (connection)
        services.desktop = std::make_unique<X11Desktop>();
    else
        services.desktop = std::make_unique<QtDesktop>();
    // Without a display no terminal is ever seen.
    if (connection)
        services.terminals = std::make_unique<X11TerminalSelection>(connection->displayName());
    else
        services.terminals = std::make_unique<MemoryTerminalSelection>();
    // Pings go out and are answered on a connection of their own.
    if (connection)
        services.programPing = std::make_unique<X11ProgramPing>(connection->displayName());
    // On the key synth's connection: the presses it fakes are known there, and left out.
    if (connection)
        services.userInput = std::make_unique<X11UserInput>(connection);
    return services;
}

} // namespace velarix
