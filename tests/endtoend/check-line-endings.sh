# A Windows file stays one: Return typed in a CRLF file inserts CRLF, and the saved bytes have no
# bare LF; an unedited save of a CR file writes the same bytes.
file="$work/windows.txt"
printf 'one\r\ntwo\r\n' >"$file"
mac="$work/classic.txt"
printf 'a\rb\r' >"$mac"
cp "$mac" "$work/classic.expected"
start_editor "$file" "$mac"
crlf=$(window '^windows\.txt') || fail "no window for windows.txt"
m=$(window '^classic\.txt') || fail "no window for classic.txt"
type_into "$m" ctrl+s
type_into "$crlf" ctrl+End t h r e e Return f o u r ctrl+s
printf 'one\r\ntwo\r\nthree\r\nfour' >"$work/expected"
holds "$file" "$work/expected" || fail "the edited CRLF file has other line endings: $(od -c "$file" | head -3)"
cmp -s "$mac" "$work/classic.expected" || fail "an unedited save changed the CR file: $(od -c "$mac" | head -2)"
type_into "$crlf" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
