#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

namespace velarix::test {

// Runs a program to its end; true when it ended of itself with status 0.
bool runProgram(const QString &program, const QStringList &arguments);

// Lays the keyboard out as `setxkbmap <arguments>` does; true when it did.
bool setKeyboardLayout(const QStringList &arguments);
// The keyboard group active now (0 to 3) as the server tells it; -1 when it cannot be asked.
int activeKeyboardGroup();

// A case that lays the keyboard out otherwise: the plain US layout, its first group active,
// is back when it goes, the case failed or not.
class UsKeyboardAfter final {
public:
    UsKeyboardAfter() = default;
    ~UsKeyboardAfter();
    UsKeyboardAfter(const UsKeyboardAfter &) = delete;
    UsKeyboardAfter &operator=(const UsKeyboardAfter &) = delete;
};

// The pointer's first button, held down by a case: released when it goes, the case failed or
// not, so that no button (nor a window manager's move, which holds the pointer while it is
// down) is left to the next case.
class HeldButton final {
public:
    HeldButton() = default;
    ~HeldButton();
    HeldButton(const HeldButton &) = delete;
    HeldButton &operator=(const HeldButton &) = delete;

    // Runs xdotool with `arguments`, which press the button and leave it down.
    bool press(const QStringList &arguments);
    // Releases it (xdotool mouseup 1), followed by `then` (more xdotool arguments).
    bool release(const QStringList &then = {});

private:
    bool m_down = false;
};

// Where the X server has a window (an X window id): its top-left corner on the root window
// and its size, in device pixels; empty when xdotool cannot say.
QRect serverGeometry(quint64 window);

// Gives the server's one output (Xvfb calls it "screen") a mode of that size; Xvfb takes any
// size up to the one it started with as a new mode, whatever its timings.
bool setScreenSize(QSize size);

} // namespace velarix::test
