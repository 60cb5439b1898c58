#!/usr/bin/env bash
# Installs what is missing, builds Velarix and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build-app.sh"
app="${VELARIX_BUILD_DIR:-$root/build}/src/velarix"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Velarix on a virtual X display (xvfb-run)."
  exec xvfb-run -a "$app" "$@"
fi
exec "$app" "$@"
