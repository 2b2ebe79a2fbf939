# Saves a 2 MB text of accented words, emoji and CRLF lines with Ctrl+S, once a file of its own
# and once a file with a second hard link, and checks the bytes on disk and the earlier versions:
# the file replaced by the save is kept by its old inode, the hard-linked one (written in place,
# the other name seeing the new text) by a copy of its old bytes.
versions="$XDG_DATA_HOME/Tervane/versions"
python3 - "$work/single.txt" "$work/linked.txt" <<'EOF'
import sys
lines = []
for n in range(40000):
    end = "\r\n" if n % 7 == 0 else "\n"
    lines.append(f"Grüße {n} naïve 😀 café ≠ 日本語{end}")
text = "".join(lines).encode()
for path in sys.argv[1:]:
    open(path, "wb").write(text)
EOF
cp "$work/single.txt" "$work/original"
ln "$work/linked.txt" "$work/other.txt"
single_inode=$(stat -c %i "$work/single.txt")
{ printf x; cat "$work/original"; } >"$work/expected"

start_editor "$work/single.txt" "$work/linked.txt"
single=$(window '^single\.txt') || fail "no window for single.txt"
linked=$(window '^linked\.txt') || fail "no window for linked.txt"
entries=$(ls -A "$work")
type_into "$single" x ctrl+s
holds "$work/single.txt" "$work/expected" || fail "single.txt not saved as typed: $(head -c 80 "$work/single.txt" | od -c | head -3)"
type_into "$linked" x ctrl+s
holds "$work/other.txt" "$work/expected" || fail "the other hard link does not see the saved text"
cmp -s "$work/linked.txt" "$work/expected" || fail "linked.txt not saved as typed"
[ "$(stat -c %i "$work/linked.txt")" = "$(stat -c %i "$work/other.txt")" ] || fail "the hard link was broken"

kept_single=$(ls "$versions" | grep -- '-single\.txt$') || fail "no earlier version of single.txt in $versions"
kept_linked=$(ls "$versions" | grep -- '-linked\.txt$') || fail "no earlier version of linked.txt in $versions"
cmp -s "$versions/$kept_single" "$work/original" || fail "the kept version of single.txt is not its old text"
cmp -s "$versions/$kept_linked" "$work/original" || fail "the kept version of linked.txt is not its old text"
[ "$(stat -c %i "$versions/$kept_single")" = "$single_inode" ] ||
    fail "single.txt's version is not the inode the save replaced"
[ "$(stat -c %h "$work/single.txt")" = 1 ] || fail "single.txt gained a link"
[ "$(stat -c %h "$work/linked.txt")" = 2 ] || fail "linked.txt's version shares its inode"
# Nothing of the save is left beside the files.
[ "$(ls -A "$work")" = "$entries" ] || fail "the saves left files beside: $(ls -A "$work")"

type_into "$single" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
