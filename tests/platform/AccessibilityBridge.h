#pragma once

// What this process's Qt tells the accessibility bus about keys. While Qt is on that bus it
// offers every key one of its windows receives to the accessibility registry first, keeps a
// copy of the key until the registry answers, then hands the copy back to the widget it was
// for; when that widget was deleted in the meantime, the copy is never freed. A test that
// closes a window right after keys reached it lets those answers come first.
class AccessibilityBridge final {
public:
    // Waits until the registry has answered for every key this process received so far and
    // the keys handed back have been delivered. Returns at once when Qt is not on the bus.
    static void settleKeys();
};
