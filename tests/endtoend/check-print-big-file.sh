# Ctrl+P on a generated 30 MB text: the print panel comes up with its first page, adding less
# memory than the document itself takes (the panel once took a minute and gigabytes for 5 MB; how
# fast it comes is the print benchmark's to show); Escape closes it, and an edit made before is
# saved whole.
big="$work/big.txt"
awk 'BEGIN { for (i = 0; i < 600000; i++) printf "line %d of a long text to print, with some words after it\n", i }' >"$big"
[ "$(stat -c %s "$big")" -gt 30000000 ] || fail "the generated file is too small"
{ printf 'x'; cat "$big"; } >"$work/big.expected"
# A sanitizer build keeps freed memory aside for a while, which would count as the print's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
resident() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status"; }

start_editor "$big"
before_open=$(resident VmRSS)
editor=$(window '^big\.txt') || fail "no window for big.txt"
# Edits are refused until the whole text is in: type until one is taken.
i=0
until xdotool getwindowname "$editor" | grep -q '\*'; do
    [ $i -ge 60 ] && fail "no edit was taken within 60 s of opening"
    type_into "$editor" x
    sleep 0.5; i=$((i + 1))
done
sleep 2
opened=$(resident VmRSS)
# The peak from here on is the print's (the kernel resets it on request).
echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true
started=$(date +%s%N)
type_into "$editor" ctrl+p
panel=$(window '^Print$') || fail "Ctrl+P opened no print panel"
shown=$(( ($(date +%s%N) - started) / 1000000 ))
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the editor ended while printing"
peak=$(resident VmHWM)
document=$((opened - before_open))
added=$((peak - opened))
[ "$added" -lt "$document" ] || fail "the print added $added kB, the document takes $document kB"
type_into "$panel" Escape
i=0
while xdotool search --onlyvisible --name '^Print$' >/dev/null 2>&1; do
    [ $i -ge 50 ] && fail "Escape did not close the print panel"
    sleep 0.1; i=$((i + 1))
done
type_into "$editor" ctrl+s
holds "$big" "$work/big.expected" || fail "big.txt was not saved whole with the edit"
type_into "$editor" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed (panel in $shown ms, print added $added kB to the document's $document kB)"
