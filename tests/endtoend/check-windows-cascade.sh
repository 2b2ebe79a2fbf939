# A fresh profile and four files on the command line: the four windows cascade, each one step
# down and right of the one placed before it (read from the X server), none on another's spot.
for name in a.c b.txt c.txt d.txt; do printf 'text of %s\n' "$name" >"$work/$name"; done
start_editor "$work/a.c" "$work/b.txt" "$work/c.txt" "$work/d.txt"
for name in a b c d; do
    window "^$name\\." >/dev/null || fail "no window for $name"
done
sleep 1
places=$(for name in a b c d; do
    id=$(window "^$name\\.")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y"
done)
distinct=$(echo "$places" | sort -u | wc -l)
[ "$distinct" -eq 4 ] || fail "windows share a place: $(echo "$places" | tr '\n' ';')"
# In the order they were placed, each top left lies one step from the one before.
steps=$(echo "$places" | sort -n | awk 'NR > 1 { print $1 - x, $2 - y } { x = $1; y = $2 }' | sort -u)
[ "$steps" = "22 22" ] || fail "the windows do not cascade in equal steps: $(echo "$places" | tr '\n' ';')"
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
