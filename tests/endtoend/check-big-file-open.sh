# Opens a generated 60 MB file: its window appears at once (asserted loosely, the machine may be
# loaded), the text comes in behind it, and once it is all in an edit is saved with the whole file.
big="$work/big.c"
awk 'BEGIN { for (i = 0; i < 1300000; i++) printf "int function_%d(int x) { return x * %d; }\n", i, i % 97 }' >"$big"
[ "$(stat -c %s "$big")" -gt 50000000 ] || fail "the generated file is too small"
{ printf 'x'; cat "$big"; } >"$work/big.expected"

started=$(date +%s%N)
start_editor "$big"
editor=$(window '^big\.c') || fail "no window for big.c"
shown=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$shown" -lt 10000 ] || fail "the window took $shown ms to appear"

# Edits are refused until the whole text is in: type until one is taken (the title shows the
# edited mark), then save.
i=0
until xdotool getwindowname "$editor" | grep -q '\*'; do
    [ $i -ge 40 ] && fail "no edit was taken within 40 s of opening"
    type_into "$editor" x
    sleep 0.5; i=$((i + 1))
done
type_into "$editor" ctrl+s
holds "$big" "$work/big.expected" || fail "big.c was not saved whole with the edit: $(head -c 80 "$big")"
# The bytes are on disk before the save has finished; quitting earlier would ask about the edit.
i=0
while xdotool getwindowname "$editor" | grep -q '\*'; do
    [ $i -ge 300 ] && fail "the title still shows the edited mark after the save"
    sleep 0.1; i=$((i + 1))
done
type_into "$editor" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed (window in $shown ms)"
