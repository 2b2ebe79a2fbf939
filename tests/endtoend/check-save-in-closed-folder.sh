# A file the user may write in a folder that takes no new file (a shared folder, or a read-only one
# with the file made writable) is saved in place by Ctrl+S and by autosave, without a word: the
# same file gets the new bytes and nothing is left beside it.
shared="$work/shared"
mkdir -p "$shared"
file="$shared/notes.txt"
printf 'notes\n' >"$file"
inode=$(stat -c %i "$file")
# Root, whom modes do not stop, gets an immutable folder; anyone else a folder of mode 0555.
if [ "$(id -u)" -eq 0 ]; then
    chattr +i "$shared" 2>/dev/null || { echo "end to end ($check): skipped, no immutable folders here"; exit 0; }
    trap 'chattr -i "$shared" 2>/dev/null || true' EXIT
else
    chmod 555 "$shared"
    trap 'chmod 755 "$shared"' EXIT
fi
touch "$shared/probe" 2>/dev/null && fail "the folder still takes new files"

start_editor "$file"
doc=$(window '^notes\.txt') || fail "no window for notes.txt"
type_into "$doc" ctrl+End A ctrl+s
printf 'notes\nA' >"$work/expected"
holds "$file" "$work/expected" || fail "Ctrl+S did not write the file in place: $(od -c "$file")"
type_into "$doc" B
printf 'notes\nAB' >"$work/expected"
holds "$file" "$work/expected" || fail "autosave did not write the file in place: $(od -c "$file")"
[ "$(stat -c %i "$file")" = "$inode" ] || fail "the file was replaced, not written in place"
[ "$(ls -A "$shared")" = "notes.txt" ] || fail "something was left beside the file: $(ls -A "$shared")"
xdotool search --onlyvisible --name 'could not be saved' >/dev/null 2>&1 && fail "the save was told of as failed"
ls -A "$XDG_STATE_HOME/Tervane/Saves" | grep -q '^\.tervane-save-' && fail "a copy was left in the journal"
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
