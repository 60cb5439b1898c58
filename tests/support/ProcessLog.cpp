/*
 * Copies each chunk of the child's standard error into m_text and on to this process's standard
 * error, while standard output goes straight through.
 */
#include "support/ProcessLog.h"

#include <QProcess>

#include <cstdio>

namespace velarix::test {

ProcessLog::ProcessLog(QProcess &process)
{
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    connect(&process, &QProcess::readyReadStandardError, this, [this, &process] {
        const QByteArray chunk = process.readAllStandardError();
        m_text += chunk;
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
        std::fflush(stderr);
    });
}

} // namespace velarix::test
