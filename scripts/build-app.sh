#!/usr/bin/env bash
# Configures and builds the application alone, as scripts/run.sh starts it: the project's own
# defaults (each source compiled by itself, no precompiled headers), without the tests and the
# benchmarks. Into build/ (or $VELARIX_BUILD_DIR), with $VELARIX_JOBS jobs if set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" -DVELARIX_BUILD_TESTS=OFF -DVELARIX_BUILD_BENCH=OFF
