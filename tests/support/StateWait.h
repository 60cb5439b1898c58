#pragma once

#include <QTest>

namespace velarix::test {

// How long one wait for a state may last, in milliseconds: taken from what is left of the
// test's own time-out (QtTest's function time-out, QTEST_FUNCTION_TIMEOUT, and the time-out
// CTest gives the whole test, VELARIX_TEST_TIMEOUT in seconds), so that a slow machine makes
// a test slow, not red. A third of what is left, less a margin: a check that runs out reports
// while the clean-up and the next cases still have time. Taken when the wait begins.
int stateWaitMs();

// Converts to stateWaitMs() wherever it is used as a wait's bound in milliseconds.
struct StateWaitBound final {
    operator int() const { return stateWaitMs(); }
};
inline constexpr StateWaitBound kStateWaitMs{};

// Waits, handling events, until `holds()` is true, the bound runs out or the running test has
// failed. Like QtTest's, a check waits no longer once the test has failed: a clean-up that must
// wait for a state after a failure waits with QTest::qWaitFor.
template<typename Predicate>
void waitForState(Predicate holds, int timeoutMs)
{
    (void)QTest::qWaitFor([&] { return (QTest::runningTest() && QTest::currentTestFailed()) || bool(holds()); },
                          timeoutMs);
}

} // namespace velarix::test

// QtTest's QTRY_ checks wait five seconds and, when the state has not come by their bound, wait
// twice as long again before they report. Ours wait as long as the test may when no bound is
// given, and report as soon as their bound runs out: a failing check leaves the rest of the
// test's time to the clean-up and the next cases.
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                      \
    do {                                                                             \
        ::velarix::test::waitForState([&] { return bool(expr); }, int(timeout));     \
        QVERIFY(expr);                                                               \
    } while (false)
#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                  \
    do {                                                                             \
        ::velarix::test::waitForState([&] { return bool(expr); }, int(timeout));     \
        QVERIFY2(expr, messageExpression);                                           \
    } while (false)
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                               \
    do {                                                                                 \
        ::velarix::test::waitForState([&] { return (expr) == (expected); }, int(timeout)); \
        QCOMPARE(expr, expected);                                                        \
    } while (false)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::velarix::test::stateWaitMs())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::velarix::test::stateWaitMs())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::velarix::test::stateWaitMs())
