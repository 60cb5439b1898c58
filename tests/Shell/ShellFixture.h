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
    std::shared_ptr<KeyValueStore> defaults;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AccessibilityPermission> permission;

    // `fileStore`: a user-defaults store to work on (and share) instead of the in-memory one.
    explicit ShellFixture(std::shared_ptr<KeyValueStore> fileStore = nullptr)
        : defaults(fileStore ? std::move(fileStore) : stores.defaults)
    {
        KeyValueStore::setShared(defaults);
        settings = std::make_unique<AppSettings>(*defaults, *stores.secrets);
        permission = std::make_unique<AccessibilityPermission>(access, timers, *defaults, desktop);
        keys.setFocusWindow([this] { return focus.focusWindow(); });
    }
};

} // namespace velarix::test
