/*
 * Reads memory figures from /proc/self/status and resets the kernel's peak by writing "5" to
 * /proc/self/clear_refs; PeakResidentGrowth combines both to measure how far the peak climbs past
 * a starting point.
 */
#include "support/ProcessMemory.h"

#include <QByteArray>
#include <QFile>

namespace velarix::test {

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
qint64 statusBytes(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith(name + ':'))
            continue;
        // For "VmRSS:   1234 kB" the text after the colon simplifies to "1234 kB", whose first
        // word gives 1234 * 1024 = 1263616.
        const QList<QByteArray> words = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = words.value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusBytes("VmRSS");
}

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM");
}

bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clearRefs.write("5") == 1;
}

PeakResidentGrowth::PeakResidentGrowth()
    : m_valid(resetPeakResident())
    , m_start(residentBytes())
{
    // Valid only when both the reset and the starting reading worked.
    m_valid = m_valid && m_start >= 0;
}

qint64 PeakResidentGrowth::bytes() const
{
    return peakResidentBytes() - m_start;
}

} // namespace velarix::test
