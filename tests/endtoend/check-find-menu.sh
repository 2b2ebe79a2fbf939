# Edit › Find from the keyboard: Ctrl+F opens the find window with the selection as its text, F3
# and Ctrl+Shift+G then select the next and previous match in the document, so typing replaces it.
file="$work/words.txt"
printf 'alpha beta alpha gamma alpha\n' >"$file"
start_editor "$file"
w=$(window '^words\.txt') || fail "no window for words.txt"
type_into "$w" ctrl+Home shift+Right shift+Right shift+Right shift+Right shift+Right ctrl+f
window '^Advanced Find and Replace' >/dev/null || fail "Ctrl+F did not open the find window"
type_into "$w" F3 X F3 Y ctrl+shift+g Z ctrl+s
printf 'Z beta X gamma Y\n' >"$work/expected"
holds "$file" "$work/expected" || fail "F3 and Ctrl+Shift+G did not walk the matches: $(cat "$file")"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
