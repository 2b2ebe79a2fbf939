# Another program rewrites the open file in place and puts its old modification date back (as
# some sync and backup tools do): the editor still sees the change, reads it, and what is typed
# next is autosaved over the new contents, not over the text it had read before.
file="$work/old-date.txt"
printf 'aaaa\n' >"$file"
touch -m -d '1 minute ago' "$file"
old=$(stat -c %.9Y "$file")

start_editor "$file"
doc=$(window '^old-date\.txt') || fail "no window for old-date.txt"
sleep 0.5
touch -r "$file" "$work/date"
printf 'BBBB\n' | dd of="$file" conv=notrunc status=none
touch -m -r "$work/date" "$file"
[ "$(stat -c %.9Y "$file")" = "$old" ] || fail "the date was not put back to the nanosecond"
sleep 1
type_into "$doc" ctrl+Home X
printf 'XBBBB\n' >"$work/expected"
holds "$file" "$work/expected" || fail "the change under the old date was not read: $(od -c "$file")"
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
