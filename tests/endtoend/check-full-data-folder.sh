# With a data folder that cannot be made (a regular file lies where it should be), no earlier
# version of a file can be kept: autosave waits and the window's title says so, and Ctrl+S saves
# all the same and tells the user that no earlier version was kept.
printf 'not a folder\n' >"$work/blocked"
export XDG_DATA_HOME="$work/blocked/data"
notes="$work/notes.txt"
printf 'first line\n' >"$notes"
cp "$notes" "$work/notes.original"

start_editor "$notes"
doc=$(window '^notes\.txt') || fail "no window for notes.txt"
type_into "$doc" H i
window '^notes\.txt \(autosave paused\)' >/dev/null || fail "the window does not show that autosave is paused"
cmp -s "$notes" "$work/notes.original" || fail "autosave wrote the file without keeping its earlier version"

type_into "$doc" ctrl+s
alert=$(window 'earlier version of .*notes\.txt.* could not be kept') || fail "no word that the earlier version was not kept"
printf 'Hifirst line\n' >"$work/notes.expected"
holds "$notes" "$work/notes.expected" || fail "Ctrl+S did not save: $(od -c "$notes" | head)"
type_into "$alert" space
type_into "$doc" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
