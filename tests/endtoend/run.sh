#!/bin/sh
# Usage: run.sh <tervane binary> <check script>
# Runs one end-to-end check of the editor under a virtual X server with a window manager and a
# private session bus, with a private home and XDG folders.
set -eu
binary=$1
check=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export LANG=C.UTF-8
# The server picks a free display itself and names it once it accepts clients, so checks run in
# parallel never race for one display number.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
i=0
until [ -s "$work/display" ]; do
    kill -0 "$server" 2>/dev/null || { echo "end to end: the X server did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    [ $i -ge 600 ] && { echo "end to end: the X server did not start" >&2; exit 1; }
    sleep 0.1; i=$((i + 1))
done
export DISPLAY=":$(cat "$work/display")"
unset XAUTHORITY
dbus-run-session -- sh "$here/session.sh" "$binary" "$work" "$here/$check"
