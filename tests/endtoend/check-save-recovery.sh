# A save killed part way leaves its journal records behind: an in-place write of a hard-linked
# file with its complete new contents beside it, and the temporary of a save killed before its
# rename. The next start finishes the first (every name holds the new contents) and removes the
# second, before the file opens.
file="$work/linked.txt"
printf 'new contents, all of them\n' >"$work/expected"
printf 'new contents, all of them\n' >"$work/.tervane-save-1a2b"
printf 'new conten the old ones \n' >"$file" # torn by the kill
ln "$file" "$work/other-name.txt"
printf 'half a save\n' >"$work/.tervane-save-3c4d"
printf 'the old text\n' >"$work/renamed.txt"
saves="$XDG_STATE_HOME/Tervane/Saves"
mkdir -p "$saves"
complete_save_record "$file" "$work/.tervane-save-1a2b" "$saves/0123456789abcdef-0.save"
cat >"$saves/0123456789abcdef-1.save" <<RECORD
tervane-save-record 1
state temporary
target $work/renamed.txt
temporary $work/.tervane-save-3c4d
end
RECORD
: >"$saves/0123456789abcdef.lock"

start_editor "$file"
w=$(window '^linked\.txt') || fail "no window for linked.txt"
cmp -s "$file" "$work/expected" || fail "the torn file was not finished: $(od -c "$file" | head)"
cmp -s "$work/other-name.txt" "$work/expected" || fail "the other name does not see the finished file"
[ "$(stat -c %i "$file")" = "$(stat -c %i "$work/other-name.txt")" ] || fail "the hard link was broken"
left=$(ls -A "$work" | grep '^\.tervane-save-' || true)
[ -z "$left" ] || fail "temporary save files were left: $left"
left=$(ls -A "$saves" | grep -v '\.lock$' || true)
[ -z "$left" ] || fail "journal records were left: $left"
[ ! -e "$saves/0123456789abcdef.lock" ] || fail "the lock file of the ended run was left"
grep -q 'the old text' "$work/renamed.txt" || fail "the file of the unfinished rename changed"

# The window shows the finished text: typing at its start and saving keeps the rest.
type_into "$w" X ctrl+s
printf 'Xnew contents, all of them\n' >"$work/expected"
holds "$work/other-name.txt" "$work/expected" || fail "the finished text was not the one opened: $(od -c "$file" | head)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
left=$(ls -A "$saves")
[ -z "$left" ] || fail "a clean quit left journal files: $left"
echo "end to end ($check): passed"
