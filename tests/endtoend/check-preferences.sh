# Ctrl+, opens the preferences window; asking again brings the same window back, never a second.
doc="$work/notes.txt"
printf 'hello\n' >"$doc"
start_editor "$doc"
w=$(window '^notes\.txt') || fail "no window for notes.txt"
sleep 1
type_into "$w" ctrl+comma
p=$(window '^Preferences$') || fail "Ctrl+, opened no preferences window"
type_into "$w" ctrl+comma
[ "$(xdotool search --onlyvisible --name '^Preferences$' | wc -l)" -eq 1 ] || fail "a second preferences window"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
