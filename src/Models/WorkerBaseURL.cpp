/*
 * Works out the online service's base address. A non-blank setting wins over the address compiled
 * in through VELARIX_DEFAULT_WORKER_URL. Both are trimmed of white space first, then of slashes at
 * both ends.
 */
#include "Models/WorkerBaseURL.h"

#ifndef VELARIX_DEFAULT_WORKER_URL
// Without the build option, the built-in address is empty.
#define VELARIX_DEFAULT_WORKER_URL ""
#endif

namespace velarix {

namespace {

QString trimSlashes(QString text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // "//a.example/x//" gives "a.example/x". A string of only slashes gives an empty one.
    while (begin < end && text.at(begin) == QLatin1Char('/'))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString builtInWorkerBaseURL()
{
    return trimSlashes(QString::fromUtf8(VELARIX_DEFAULT_WORKER_URL).trimmed());
}

QString normalizedWorkerBaseURL(const QString &setting, const QString &builtIn)
{
    const QString base = trimSlashes(setting.trimmed());
    if (!base.isEmpty())
        return base;
    return trimSlashes(builtIn.trimmed());
}

} // namespace velarix
