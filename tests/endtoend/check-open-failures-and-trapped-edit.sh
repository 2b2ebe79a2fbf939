# Files that cannot be opened, named at launch, are told of in one alert. An edit that the file's
# encoding cannot hold is not trapped: closing (which autosaves) offers Save As…, whose panel
# saves the text in UTF-8, and the original file keeps its bytes.
latin="$work/latin.txt"
printf 'caf\351 cr\350me\n' >"$latin"
cp "$latin" "$work/latin.original"
mkdir -p "$work/folder"

start_editor "$latin" "$work/missing.txt" "$work/folder"
alert=$(window 'documents could not be opened') || fail "no alert for the files that could not be opened"
type_into "$alert" space
doc=$(window '^latin\.txt') || fail "no window for latin.txt"
type_into "$doc" Cyrillic_zhe ctrl+w
review=$(window 'could not be saved') || fail "closing with an edit the encoding cannot hold offered no way out"
type_into "$review" space
panel=$(window "^Save As") || fail "Save As… showed no save panel"
type_into "$panel" ctrl+a
xdotool type --delay 20 "$work/saved.txt"
type_into "$panel" Return
printf '\320\266caf\303\251 cr\303\250me\n' >"$work/saved.expected"
holds "$work/saved.txt" "$work/saved.expected" || fail "the text was not saved in UTF-8: $(od -c "$work/saved.txt" | head)"
cmp -s "$latin" "$work/latin.original" || fail "the original file changed"
kill "$pid" 2>/dev/null || true
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
