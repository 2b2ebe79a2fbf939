#!/bin/sh
# Usage: run.sh <tervane binary>
# Starts the editor with a UTF-8 and a Windows-1251 file under a virtual X server and a private
# session bus, types into one, saves with the keyboard, quits, and checks the bytes on disk; then
# starts it again without files and checks that both windows come back with their selections.
set -eu
binary=$1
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
    sh "$here/session.sh" "$binary" "$work"
