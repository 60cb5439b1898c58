#pragma once

#include "Models/AppSettings.h"
#include "Shell/AccessibilityPermission.h"
#include "support/TestStores.h"
#include "VirtualTimers.h"
#include "platform/memory/MemoryClipboard.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryFocusProbe.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "platform/memory/MemoryInputAccess.h"
#include "platform/memory/MemoryKeySynth.h"
#include "platform/memory/MemoryPointerHook.h"

#include <memory>

namespace velarix::test {

// The in-memory desktop, fresh stores and settings, virtual time and the permission flow.
struct ShellFixture {
    TestStores stores;
    VirtualTimers timers;
    MemoryClipboard clipboard;
    MemoryKeySynth keys;
    MemoryFocusProbe focus;
    MemoryInputAccess access;
    MemoryDesktop desktop;
    MemoryHotKeyGrabber grabber;
    MemoryPointerHook pointer;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AccessibilityPermission> permission;

    ShellFixture()
    {
        settings = std::make_unique<AppSettings>(*stores.defaults, *stores.secrets);
        permission = std::make_unique<AccessibilityPermission>(access, timers, *stores.defaults, desktop);
    }
};

} // namespace velarix::test
