#include "support/StateWait.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <mutex>

namespace velarix::test {

namespace {

// QtTest's function time-out when QTEST_FUNCTION_TIMEOUT sets none.
constexpr qint64 kQtFunctionTimeoutMs = 5 * 60 * 1000;
// What a wait leaves of the test's time-out for its own report and the test's clean-up.
constexpr qint64 kReportMarginMs = 5000;
// The shortest bound given, when the test's time-out is all but spent.
constexpr qint64 kShortestWaitMs = 100;

QElapsedTimer startedClock()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}

// Started as the test's process loads.
const QElapsedTimer processClock = startedClock();

qint64 environmentMs(const char *name, qint64 unit, qint64 otherwise)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value * unit : otherwise;
}

// How long the running test function (row) has run: counted from the first wait in it.
qint64 msIntoFunction()
{
    static std::mutex mutex;
    static QByteArray function;
    static QElapsedTimer clock;
    const std::lock_guard lock(mutex);
    const QByteArray now = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    if (now != function || !clock.isValid()) {
        function = now;
        clock.start();
    }
    return clock.elapsed();
}

} // namespace

int stateWaitMs()
{
    constexpr qint64 unbounded = std::numeric_limits<int>::max();
    const qint64 functionLeft = environmentMs("QTEST_FUNCTION_TIMEOUT", 1, kQtFunctionTimeoutMs) - msIntoFunction();
    const qint64 processLeft = environmentMs("VELARIX_TEST_TIMEOUT", 1000, unbounded) - processClock.elapsed();
    const qint64 left = std::min(functionLeft, processLeft) - kReportMarginMs;
    return int(std::clamp(left / 3, kShortestWaitMs, unbounded));
}

} // namespace velarix::test
