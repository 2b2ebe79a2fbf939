# Opens the find window with the Edit menu's shortcut, replaces in the current document and undoes
# that in one step; then switches the scope to the stored folder, searches it and opens the file of
# the first result from the result table; the find window, open at quit, comes back at the next start.
notes="$work/notes.txt"
printf 'cat hat\nbat cat\n' >"$notes"
cp "$notes" "$work/notes.original"
mkdir -p "$work/tree/sub" "$work/tree/.hidden" "$XDG_CONFIG_HOME/Tervane"
printf 'nothing here\n' >"$work/tree/a.txt"
printf 'a needle\n' >"$work/tree/.hidden/skipped.txt"
printf 'one\nthe needle\n' >"$work/tree/sub/found.txt"
printf '{"AdvancedFindFolderBookmark": "%s"}\n' "$work/tree" >"$XDG_CONFIG_HOME/Tervane/Settings.json"

start_editor "$notes"
w=$(window '^notes\.txt') || fail "no window for notes.txt"
type_into "$w" ctrl+shift+f
f=$(window '^Advanced Find and Replace') || fail "Ctrl+Shift+F showed no find window"
# The find field has the focus; then the replace field, the Find button, the Replace button.
type_into "$f" c a t Tab d o g Tab Tab space
type_into "$w" ctrl+s
printf 'dog hat\nbat dog\n' >"$work/notes.expected"
holds "$notes" "$work/notes.expected" || fail "the replacement was not made: $(od -c "$notes" | head)"
type_into "$w" ctrl+z ctrl+s
holds "$notes" "$work/notes.original" || fail "one undo did not bring the text back: $(od -c "$notes" | head)"

# Back from the Replace button to the scope pop-up (before the find field), down to the folder,
# then the find field again: search, and go round to the result table for its first result.
type_into "$f" shift+Tab shift+Tab shift+Tab shift+Tab Down Down Tab ctrl+a n e e d l e Return
sleep 1
type_into "$f" shift+Tab shift+Tab Down
window '^found\.txt' >/dev/null || { screenshot "$work/find.png"; fail "choosing the folder result opened no window"; }
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"

# Open at quit, the find window comes back at the next start.
start_editor
w=$(window '^notes\.txt') || fail "notes.txt not restored"
window '^Advanced Find and Replace' >/dev/null || fail "the find window did not come back"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit after restoring"
echo "end to end ($check): passed"
