#pragma once

#include <QTest>

namespace velarix::test {

// How long one wait for a state may last, in milliseconds: taken from what is left of the
// test's own time-out (QtTest's function time-out, QTEST_FUNCTION_TIMEOUT, and the time-out
// CTest gives the whole test, VELARIX_TEST_TIMEOUT in seconds), so that a slow machine makes
// a test slow, not red. A third of what is left, less a margin: a QTRY_ check that runs out
// waits twice as long again before it reports, and its report (the expression it waited
// for) still comes before the test's own time-out ends the test. Taken when the wait begins.
int stateWaitMs();

// Converts to stateWaitMs() wherever it is used as a wait's bound in milliseconds.
struct StateWaitBound final {
    operator int() const { return stateWaitMs(); }
};
inline constexpr StateWaitBound kStateWaitMs{};

} // namespace velarix::test

// QtTest's plain QTRY_ checks wait five seconds; ours wait as long as the test may.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::velarix::test::stateWaitMs())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::velarix::test::stateWaitMs())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::velarix::test::stateWaitMs())
