#!/usr/bin/env bash
# Configures and builds Velarix into build/ (or $VELARIX_BUILD_DIR), with $VELARIX_JOBS jobs if set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELARIX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" --parallel "${VELARIX_JOBS:-$(nproc)}"
