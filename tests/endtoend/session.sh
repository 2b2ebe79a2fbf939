#!/bin/sh
# Inside the virtual display and session bus: starts the window manager, then runs the check.
set -eu
binary=$1
work=$2
check=$(basename "$3" .sh)
openbox >"$work/openbox.log" 2>&1 &
wm=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm" 2>/dev/null && [ $i -lt 600 ] ||
        { echo "end to end: the window manager did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.1; i=$((i + 1))
done
status=0
(. "$(dirname "$3")/lib.sh"; . "$3") || status=$?
kill "$wm" 2>/dev/null || true
exit $status
