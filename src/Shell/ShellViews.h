#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace velarix {

class AppDelegate;
class ShellWindows;

// The views the shell shows, built by the one place that wires the application together (the
// views sit above the shell, so the shell only holds these makers). Each maker gets the
// delegate for the shell's parts and is called when its window is first needed.
struct ShellViews {
    // The result window, the Translation Window, the onboarding panel and the alert.
    std::function<std::unique_ptr<ShellWindows>(AppDelegate &)> windows;
    // The tray panel (a pop-up the tray icon toggles).
    std::function<QWidget *(AppDelegate &)> trayPanel;
    // The settings window.
    std::function<QWidget *(AppDelegate &)> settingsWindow;
};

} // namespace velarix
