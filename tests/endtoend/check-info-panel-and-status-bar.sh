# Opens a file and shows its information panel from the keyboard (File > Info, Ctrl+I): a popover
# window of the editor appears and the same command closes it. Then Go to Line (Ctrl+J) takes a
# line number and selects that line, which typing replaces.
file="$work/counts.txt"
printf 'one two three\nfour five\n' >"$file"
start_editor "$file"
w=$(window '^counts\.txt') || fail "no window for counts.txt"
windows() { xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | wc -l; }
# Waits up to 10 s for the number of the editor's visible windows to become $1.
count_becomes() {
    i=0
    while [ $i -lt 100 ]; do
        [ "$(windows)" -eq "$1" ] && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
before=$(windows)
type_into "$w" ctrl+i
count_becomes $((before + 1)) || fail "Ctrl+I showed no information panel ($(windows) windows, $before before)"
screenshot "$work/info.png"
type_into "$w" ctrl+i
count_becomes "$before" || fail "Ctrl+I again did not close the information panel"
type_into "$w" ctrl+j
# The panel takes the keyboard: its field holds the caret's line, selected, and Return goes.
sleep 1
xdotool key --delay 40 2 Return
sleep 0.5
type_into "$w" X ctrl+s
printf 'one two three\nX' >"$work/expected"
holds "$file" "$work/expected" || fail "line 2 was not selected: $(od -c "$file" | head)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
