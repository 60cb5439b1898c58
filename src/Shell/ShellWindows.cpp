/*
 * Holds the single process-wide registered window set and forwards the free helper calls to it.
 * Each helper does nothing, or answers false, while none is registered.
 */
#include "Shell/ShellWindows.h"

namespace velarix {

namespace {
ShellWindows *g_sharedWindows = nullptr;
}

ShellWindows *ShellWindows::shared()
{
    return g_sharedWindows;
}

void ShellWindows::registerShared(ShellWindows *windows)
{
    // A second registration while one is held is ignored rather than swapped in.
    if (!g_sharedWindows)
        g_sharedWindows = windows;
}

void ShellWindows::unregisterShared(ShellWindows *windows)
{
    // Unregistering any object other than the registered one leaves the registration as it is.
    if (g_sharedWindows == windows)
        g_sharedWindows = nullptr;
}

void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics)
{
    if (ShellWindows *windows = ShellWindows::shared())
        windows->showResultWindow(original, translated, diagnostics);
}

void showManualWindow()
{
    if (ShellWindows *windows = ShellWindows::shared())
        windows->showManualWindow();
}

bool bringManualWindowToFrontIfVisible()
{
    ShellWindows *windows = ShellWindows::shared();
    return windows && windows->bringManualWindowToFrontIfVisible();
}

void showOnboardingWindow()
{
    if (ShellWindows *windows = ShellWindows::shared())
        windows->showOnboardingWindow();
}

bool isOnboardingVisible()
{
    const ShellWindows *windows = ShellWindows::shared();
    return windows && windows->isOnboardingVisible();
}

} // namespace velarix
