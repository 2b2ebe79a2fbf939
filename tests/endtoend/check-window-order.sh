# Three windows; the user clicks the one at the back. The session written at quit names it
# frontmost, and after a restart that window is in front and key again.
for name in one two three; do printf '%s\n' "$name" >"$work/$name.txt"; done
start_editor "$work/one.txt" "$work/two.txt" "$work/three.txt"
for name in one two three; do window "^$name\\.txt" >/dev/null || fail "no window for $name.txt"; done
# The program's own activations of the windows it just showed are over.
sleep 2.5
front=$(xdotool getactivewindow)
for name in one two three; do
    id=$(window "^$name\\.txt")
    [ "$id" = "$front" ] || back=$id
done
eval "$(xdotool getwindowgeometry --shell "$back")"
# Its bottom left corner, which the windows cascaded over it leave free.
xdotool mousemove $((X + 10)) $((Y + HEIGHT - 40)) click 1
i=0
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$back" ]; do
    [ $i -ge 50 ] && fail "the click did not activate the window"
    sleep 0.1; i=$((i + 1))
done
clicked=$(xdotool getwindowname "$back" | sed 's/[^a-z].*//')
sleep 0.5
type_into "$back" ctrl+q
ends "$pid" || fail "the editor did not quit"
last=$(grep -o '"url": "[^"]*' "$XDG_STATE_HOME/Tervane/Session.json" | tail -n 1 | sed 's|.*/||')
[ "$last" = "$clicked.txt" ] || fail "the session names $last frontmost, not the clicked $clicked.txt"

start_editor
restored=$(window "^$clicked\\.txt") || fail "$clicked.txt not restored"
i=0
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$restored" ]; do
    [ $i -ge 50 ] && fail "the window that was front at quit is not key after the restore"
    sleep 0.1; i=$((i + 1))
done
type_into "$restored" ctrl+q
ends "$pid" || fail "the editor did not quit after restoring"
echo "end to end ($check): passed"
