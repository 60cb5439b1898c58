#pragma once

#include <QString>
#include <QStringList>

namespace velarix {

// What the log of a server that stopped at launch says about why: the line that names the
// cause (for the user, instead of the whole log), whether it points at the GPU (a relaunch on
// the CPU may work) rather than at the model (reading it again cannot help), and whether the
// server refused the model file itself (its GGUF reader or loader found it damaged: only a new
// copy of the file helps), or could not open it at all (a question of access: a new copy
// would fail the same way).
//
// A line is judged by the server's own words only: the paths it quotes (the model file, the
// libraries beside it, and with them the user's home folder) may hold any word, such as a
// home folder named "error", and say nothing about the failure.
struct ServerFailureCause final {
    // The first line that reports a failure, without llama.cpp's time stamp and cut to
    // kMaxLineLength characters; else the last non-blank line; empty for an empty log.
    QString line;
    bool pointsAtGpu = false;
    bool pointsAtModelFile = false;
    // The server could not open the model file; `openFailure` holds the system's reason as
    // the server quotes it ("Permission denied"), empty where it names none.
    bool modelNotOpened = false;
    QString openFailure;

    static constexpr qsizetype kMaxLineLength = 200;

    // `knownPaths`: paths the server was given (its folder, the model file), left out of the
    // judgement wherever they appear, also when they hold spaces.
    static ServerFailureCause fromLog(const QString &log, const QStringList &knownPaths = {});
};

} // namespace velarix
