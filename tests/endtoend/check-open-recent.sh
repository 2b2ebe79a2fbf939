# File › Open Recent: files opened from the command line and by a second start are listed newest
# first in the desktop's recently-used list and in the menu; a file deleted since is left out, so
# the first item of the menu reopens the newest file still there.
for name in a b c; do printf '%s\n' "$name" >"$work/$name.txt"; done
start_editor "$work/a.txt"
a=$(window '^a\.txt') || fail "no window for a.txt"
for name in b c; do
    "$binary" "$work/$name.txt" 2>>"$log" || fail "the second start did not hand over $name.txt"
    w=$(window "^$name\\.txt") || fail "no window for $name.txt"
    type_into "$w" ctrl+w
done
grep -q "file://$work/c.txt" "$XDG_DATA_HOME/recently-used.xbel" ||
    fail "c.txt is not in the desktop's recently-used list: $(cat "$XDG_DATA_HOME/recently-used.xbel")"
rm "$work/c.txt"
i=0
while xdotool search --onlyvisible --name '^[bc]\.txt' >/dev/null 2>&1; do
    [ $i -ge 100 ] && fail "b.txt or c.txt did not close"
    sleep 0.1; i=$((i + 1))
done

# File is the first menu of the bar just above the client area; Open Recent its third item.
xdotool windowactivate --sync "$a" 2>/dev/null || xdotool windowfocus --sync "$a"
eval "$(xdotool getwindowgeometry --shell "$a")"
xdotool mousemove $((X + 19)) $((Y - 10)) click 1
sleep 0.5
for k in Down Down Down Right; do xdotool key --delay 80 "$k"; done
sleep 0.5
screenshot "$work/open-recent.png"
xdotool key Return
window '^b\.txt' >/dev/null || fail "Open Recent's first item did not reopen b.txt"
if xdotool search --onlyvisible --name '^c\.txt' >/dev/null 2>&1; then fail "a deleted file was reopened"; fi
type_into "$a" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
