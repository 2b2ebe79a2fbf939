# Other programs send text to the running editor: the command-line flags read standard input and
# reach the running instance over the session bus. Inserted text lands at the caret followed by a
# line break (one line break ending standard input is dropped, so `echo` adds none); a new
# document opens for --open-selection; refused input exits non-zero with a reason. --help prints
# the options and starts nothing.
# A client is a short second start of the editor. The GL driver its toolkit loads leaves an
# allocation behind in a library unloaded at exit; complete stacks let the toolkit's suppression
# (tests/lsan.supp) match it.
client() { ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$binary" "$@"; }
client --help >"$work/help.out" 2>&1 || fail "--help failed: $(cat "$work/help.out")"
for option in --new --insert-selection --insert-selection-quietly --open-selection --version --help; do
    grep -q -- "^  $option " "$work/help.out" || fail "--help does not list $option: $(cat "$work/help.out")"
done
if xdotool search --onlyvisible --name 'Tervane|Untitled' >/dev/null 2>&1; then fail "--help opened a window"; fi
file="$work/notes.txt"
printf 'first\n' >"$file"
start_editor "$file"
w=$(window '^notes\.txt') || fail "no window for notes.txt"
# A client started before the editor holds its bus name would become an editor of its own.
owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.tervane.Tervane 2>/dev/null | grep -q true
}
eventually owned || fail "the editor did not take its name on the session bus"
echo hello | client --insert-selection 2>"$work/client.err" || fail "--insert-selection failed: $(cat "$work/client.err")"
printf 'quiet' | client --insert-selection-quietly 2>"$work/client.err" || fail "--insert-selection-quietly failed: $(cat "$work/client.err")"
type_into "$w" ctrl+s
printf 'hello\nquiet\nfirst\n' >"$work/expected"
holds "$file" "$work/expected" || fail "the inserted text is not in the file: $(od -c "$file" | head)"

printf 'a new document' | client --open-selection 2>"$work/client.err" || fail "--open-selection failed: $(cat "$work/client.err")"
window '^Untitled' >/dev/null || fail "--open-selection opened no new document"

# Refused: no text, and bytes that are not UTF-8. Each says why and exits non-zero.
if client --insert-selection </dev/null 2>"$work/client.err"; then fail "empty input was accepted"; fi
grep -q 'no text' "$work/client.err" || fail "no reason for empty input: $(cat "$work/client.err")"
if printf 'bad \377 byte' | client --insert-selection 2>"$work/client.err"; then fail "invalid UTF-8 was accepted"; fi
grep -q 'not UTF-8' "$work/client.err" || fail "no reason for invalid UTF-8: $(cat "$work/client.err")"
cmp -s "$file" "$work/expected" || fail "a refused request changed the document"

# The new document is unsaved, so quitting would ask about it: end the editor instead.
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
