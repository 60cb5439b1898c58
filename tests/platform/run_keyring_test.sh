#!/bin/sh
# Runs a test executable against a real gnome-keyring daemon, in a private D-Bus session and
# throw-away HOME and XDG folders, so that the user's own keyring is never touched.
#   run_keyring_test.sh [--no-service] <test executable> [test arguments...]
# With --no-service the private session bus has no Secret Service at all: none runs and the bus
# knows of none it could start.
set -eu

no_service=0
if [ "${1:-}" = "--no-service" ]; then
    no_service=1
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [--no-service] <test executable> [arguments...]" >&2
    exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed" >&2
        exit 1
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velarix-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"

export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export VELARIX_PRIVATE_KEYRING=1
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL || true

if [ "$no_service" = 1 ]; then
    export VELARIX_NO_SECRET_SERVICE=1
    # A session bus without service folders: nothing can be started on it by name.
    cat >"$scratch/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    status=0
    dbus-run-session --config-file="$scratch/session.conf" -- "$@" || status=$?
    exit "$status"
fi

dbus-run-session -- sh -c '
    # An empty password line on stdin creates and unlocks the login keyring.
    printf "\n" | gnome-keyring-daemon --foreground --unlock --components=secrets >"$XDG_RUNTIME_DIR/daemon.log" 2>&1 &
    daemon=$!
    # Wait (bounded) until the Secret Service has a name on the bus.
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$daemon" 2>/dev/null; then
            echo "the keyring daemon did not come up" >&2
            cat "$XDG_RUNTIME_DIR/daemon.log" >&2
            kill "$daemon" 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
    exit "$status"
' run-keyring-test "$@"
