#!/bin/sh
# Runs a command under an Xvfb server of its own. Xvfb picks a free display itself
# (-displayfd), so several of these may run at once.
set -u
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT INT TERM
tries=0
while [ ! -s "$display_file" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 150 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$display_file")"
export DISPLAY
"$@"
