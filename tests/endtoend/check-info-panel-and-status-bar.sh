# Opens a file and shows its information panel from the keyboard (File > Info, Ctrl+I): a popover
# window of the editor appears and the same command closes it. Go to Line and Hex View are reached
# through the same pane (their menu items come with the Text and Tools menus).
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
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
