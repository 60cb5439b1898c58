#pragma once

#include <QString>

namespace velarix {

// What the log of a server that stopped at launch says about why: the line that names the
// cause (for the user, instead of the whole log), and whether it points at the GPU (a
// relaunch on the CPU may work) rather than at the model (reading it again cannot help).
struct ServerFailureCause final {
    // The first line that reports a failure, without llama.cpp's time stamp and cut to
    // kMaxLineLength characters; else the last non-blank line; empty for an empty log.
    QString line;
    bool pointsAtGpu = false;

    static constexpr qsizetype kMaxLineLength = 200;

    static ServerFailureCause fromLog(const QString &log);
};

} // namespace velarix
