#!/usr/bin/env bash
# Builds the test suite a second time, in a build folder of its own, with AddressSanitizer
# (leak checks on) and UndefinedBehaviorSanitizer, and runs it. Any report fails the run.
# Arguments are passed to CTest (`-R glossary`, `-L unit`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELARIX_SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${VELARIX_JOBS:-$(nproc)}

# -O1 keeps the build and the run quick; -g1 gives the reports their source lines.
# Every report ends the test, except the null-reference check, which recovers so that its
# suppressions (system headers only, scripts/sanitizer-undefined.supp) apply; halt_on_error
# still ends the test on a report that is not suppressed.
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize-recover=null"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVELARIX_BUILD_TESTS=ON -DVELARIX_BUILD_BENCH=OFF -DVELARIX_PRECOMPILED_HEADERS=ON \
  -DVELARIX_UNITY_BUILD=ON
cmake --build "$build" --parallel "$jobs"

# Leaks of the system libraries (Qt's plugin loader, glib, fontconfig, X11, D-Bus) are
# suppressed by library name; nothing of our own code is.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizer-undefined.supp"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 900 "$@"
