#pragma once

#include <QtGlobal>

namespace velarix::test {

// This process's resident memory now, in bytes (Linux: VmRSS); -1 when it cannot be read.
qint64 residentBytes();
// The highest resident memory since the process began or since resetPeakResident(), in bytes
// (Linux: VmHWM); -1 when it cannot be read.
qint64 peakResidentBytes();
// Starts the peak again from the resident memory now. False when the kernel does not allow it.
bool resetPeakResident();

// The growth of the peak resident memory over a stretch of work: started at construction.
class PeakResidentGrowth final {
public:
    PeakResidentGrowth();
    // False when the peak could not be reset (the growth then means nothing).
    bool isValid() const { return m_valid; }
    // How far the peak rose above the resident memory at construction, in bytes.
    qint64 bytes() const;

private:
    bool m_valid = false;
    qint64 m_start = -1;
};

} // namespace velarix::test
