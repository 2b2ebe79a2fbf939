# Two files: Ctrl+2 of the Documents menu reaches the second before any menu was opened, and the
# View menu's Sidebar item, chosen with the mouse and the keyboard, hides the sidebar and writes
# its setting.
printf 'alpha\n' >"$work/a.txt"
printf 'beta\n' >"$work/b.txt"
start_editor "$work/a.txt" "$work/b.txt"
a=$(window '^a\.txt') || fail "no window for a.txt"
b=$(window '^b\.txt') || fail "no window for b.txt"

type_into "$a" ctrl+2 X ctrl+s
printf 'Xbeta\n' >"$work/b.expected"
holds "$work/b.txt" "$work/b.expected" || fail "Ctrl+2 did not reach b.txt: $(od -c "$work/b.txt" | head -2)"

# The menu bar lies just above the reported client area; its first menu is File, two steps
# right is View, whose first item is Sidebar.
eval "$(xdotool getwindowgeometry --shell "$b")"
xdotool mousemove $((X + 19)) $((Y - 10)) click 1
sleep 0.5
for k in Right Right Return; do xdotool key --delay 80 "$k"; done
sleep 0.5
screenshot "$work/menus.png"
type_into "$b" ctrl+q
ends "$pid" || fail "the editor did not quit"
grep -q '"ShowSidebar": *false' "$XDG_CONFIG_HOME/Tervane/Settings.json" ||
    fail "the View menu did not switch the sidebar off: $(cat "$XDG_CONFIG_HOME/Tervane/Settings.json")"
echo "end to end ($check): passed"
