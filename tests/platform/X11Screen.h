#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

namespace velarix::test {

// Runs a program to its end; true when it ended of itself with status 0.
bool runProgram(const QString &program, const QStringList &arguments);

// Where the X server has a window (an X window id): its top-left corner on the root window
// and its size, in device pixels; empty when xdotool cannot say.
QRect serverGeometry(quint64 window);

// Gives the server's one output (Xvfb calls it "screen") a mode of that size; Xvfb takes any
// size up to the one it started with as a new mode, whatever its timings.
bool setScreenSize(QSize size);

} // namespace velarix::test
