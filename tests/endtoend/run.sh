#!/bin/sh
# Usage: run.sh <tervane binary> <check script>
# Runs one end-to-end check of the editor under a virtual X server with a window manager and a
# private session bus, with a private home and XDG folders.
set -eu
binary=$1
check=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export LANG=C.UTF-8
exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- \
    sh "$here/session.sh" "$binary" "$work" "$here/$check"
