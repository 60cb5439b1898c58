#!/usr/bin/env bash
# Installs what is missing, builds Velarix with its tests and runs every test, with
# $VELARIX_JOBS build jobs and tests at a time if set (else one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${VELARIX_BUILD_DIR:-$root/build}
# Precompiled headers and batched sources make a whole build about twice as fast (one that
# starts from nothing, as on a fresh machine and in CI). Line tables are all the debug
# information a failing test's backtrace needs, and a third of the objects' size.
VELARIX_BUILD_DIR=$build "$root/scripts/build.sh" -DVELARIX_BUILD_TESTS=ON -DVELARIX_BUILD_BENCH=ON \
  -DVELARIX_PRECOMPILED_HEADERS=ON -DVELARIX_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cd "$build"
# Tests that need an X display bring up their own Xvfb; the rest run offscreen.
ctest --output-on-failure --parallel "${VELARIX_JOBS:-$(nproc)}" "$@"
