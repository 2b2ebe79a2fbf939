# "MergeAllWindows" on, three files: one window stays on screen, and a new document (Ctrl+N) shows
# at that shared frame from its first appearance. Full screen is off in merged mode. The Open
# dialog is over the document window. A minimised document chosen with Ctrl+4 (last by name) comes back into the
# shared frame. Quitting keeps every document in the session, and a restart brings them back merged.
for name in a b c; do printf '%s\n' "$name" >"$work/$name.txt"; done
mkdir -p "$XDG_CONFIG_HOME/Tervane"
printf '{"MergeAllWindows": true}\n' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
shown() { xdotool search --onlyvisible --pid "$pid" --name '\.txt|Untitled' 2>/dev/null; }
# Waits up to 10 s until exactly one document window is on screen; prints it.
merged() {
    i=0
    while [ $i -lt 100 ]; do
        [ "$(shown | wc -l)" -eq 1 ] && { shown; return 0; }
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/ *\(Position\|Geometry\): *\([0-9,x]*\).*/\2/p' | tr '\n' ' '; }
start_editor "$work/a.txt" "$work/b.txt" "$work/c.txt"
for name in a b c; do xdotool search --pid "$pid" --name "^$name\\.txt" >/dev/null 2>&1 || sleep 1; done
w=$(merged) || fail "the three windows were not merged: $(shown | wc -l) on screen"
# Moved away from where the window manager would put a new window.
xdotool windowmove --sync "$w" 120 90 2>/dev/null || true
sleep 1
frame=$(geometry "$w")
eval "$(xdotool getwindowgeometry --shell "$w")"
fx=$X; fy=$Y; fsize="${WIDTH}x${HEIGHT}"
# At the shared frame: the same size, and the same place give or take the title bar (a window just
# mapped and not yet framed by the window manager reports its frame's place).
at_frame() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    dx=$((X - fx)); dy=$((Y - fy))
    [ "${WIDTH}x${HEIGHT}" = "$fsize" ] && [ ${dx#-} -le 45 ] && [ ${dy#-} -le 45 ]
}

# Ctrl+N: every document window seen on screen meanwhile has the shared frame.
xdotool windowactivate --sync "$w" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+n
i=0
while [ $i -lt 40 ]; do
    for id in $(shown); do
        at_frame "$id" || fail "a window showed at $(geometry "$id"), not the shared $frame"
    done
    sleep 0.05; i=$((i + 1))
done
w=$(merged) || fail "the new document's window was not merged"
xdotool getwindowname "$w" | grep -q Untitled || fail "the new document is not the one on screen"

# F11 leaves the merged window as it is.
type_into "$w" F11
sleep 0.5
[ "$(geometry "$w")" = "$frame" ] || fail "F11 changed the merged window: $(geometry "$w")"

# Ctrl+O: the dialog belongs to the document window and lies over it.
type_into "$w" ctrl+o
i=0
dialog=
while [ $i -lt 100 ] && [ -z "$dialog" ]; do
    dialog=$(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | while read -r id; do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && echo "$id"; done | head -n 1)
    [ -n "$dialog" ] || sleep 0.1
    i=$((i + 1))
done
[ -n "$dialog" ] || fail "Ctrl+O showed no dialog belonging to a window"
owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed 's/.*# //')
[ "$((owner))" -eq "$w" ] || fail "the Open dialog belongs to window $owner, not the document window $w"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
eval "$(xdotool getwindowgeometry --shell "$w")"
[ $cx -gt "$X" ] && [ $cx -lt $((X + WIDTH)) ] && [ $cy -gt "$Y" ] && [ $cy -lt $((Y + HEIGHT)) ] ||
    fail "the Open dialog is not over the document window"
xdotool key Escape
sleep 0.5

# Minimised, then chosen again from a document opened meanwhile.
type_into "$w" ctrl+m
sleep 0.5
"$binary" "$work/c.txt" >/dev/null 2>&1 &
i=0
until [ "$(shown | wc -l)" -eq 1 ] && xdotool getwindowname "$(shown)" | grep -q '^c\.txt'; do
    [ $i -ge 100 ] && fail "c.txt did not come forward: $(shown | wc -l) on screen"
    sleep 0.1; i=$((i + 1))
done
type_into "$(shown)" ctrl+4
i=0
until [ "$(shown | wc -l)" -eq 1 ] && xdotool getwindowname "$(shown)" | grep -q Untitled; do
    [ $i -ge 100 ] && fail "Ctrl+4 did not bring back the minimised document: $(for id in $(shown); do xdotool getwindowname "$id"; done)"
    sleep 0.1; i=$((i + 1))
done
w=$(shown)
at_frame "$w" || fail "the minimised document came back at $(geometry "$w"), not the shared $frame"

type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
session="$XDG_STATE_HOME/Tervane/Session.json"
[ "$(grep -c '"url"' "$session")" -eq 3 ] || fail "the session lists $(grep -c '"url"' "$session") files, not 3: $(cat "$session")"

start_editor
w=$(window '\.txt') || fail "nothing restored"
sleep 1
w=$(merged) || fail "the restored windows are not merged: $(shown | wc -l) on screen"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit after restoring"
[ "$(grep -c '"url"' "$session")" -eq 3 ] || fail "after the restore the session lists $(grep -c '"url"' "$session") files"
echo "end to end ($check): passed"
