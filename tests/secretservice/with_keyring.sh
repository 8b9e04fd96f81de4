#!/bin/sh
# Runs a test program against a keyring daemon of its own, on the session bus that
# dbus-run-session made, in a home folder of its own: usage with_keyring.sh DAEMON PROGRAM...
set -eu
daemon=$1
shift
home=$(mktemp -d)
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
printf 'test' | "$daemon" --foreground --unlock --components=secrets >/dev/null 2>&1 &
pid=$!
# Wait until the daemon owns the Secret Service name.
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets >/dev/null 2>&1; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
        echo "the keyring daemon did not start" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done
rc=0
"$@" || rc=$?
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$home"
exit "$rc"
