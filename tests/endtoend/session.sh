#!/bin/sh
# The steps of run.sh, inside the virtual display and session bus.
set -eu
binary=$1
work=$2
log="$work/tervane.log"
fail() { echo "end to end: $*" >&2; echo "--- editor output:" >&2; cat "$log" >&2 || true; exit 1; }

# Waits up to 30 s for a window whose name matches $1; prints its id.
window() {
    i=0
    while [ $i -lt 300 ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
# Waits up to 30 s until file $1 holds the bytes of file $2.
holds() {
    i=0
    while [ $i -lt 300 ]; do
        cmp -s "$1" "$2" && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
# Waits up to 60 s for the editor to end.
ends() {
    i=0
    while kill -0 "$1" 2>/dev/null; do
        [ $i -ge 600 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
type_into() { # window, keys…
    w=$1; shift
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    sleep 0.3
    for k in "$@"; do xdotool key --delay 40 "$k"; done
    sleep 0.3
}

utf8="$work/notes.txt"
cyrillic="$work/letter.txt"
printf 'Grüße aus Köln\nzweite Zeile\n' >"$utf8"
printf 'Добрый день! Это письмо написано в кодировке Windows-1251.\nВторая строка письма.\n' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$cyrillic"
cp "$cyrillic" "$work/letter.original"

"$binary" "$utf8" "$cyrillic" >"$log" 2>&1 &
pid=$!
notes=$(window '^notes\.txt') || fail "no window for notes.txt"
letter=$(window '^letter\.txt') || fail "no window for letter.txt"

# The caret starts at the beginning: type a word there, go to the end of the first line, save.
type_into "$notes" H i space End ctrl+s
printf 'Hi Grüße aus Köln\nzweite Zeile\n' >"$work/notes.expected"
holds "$utf8" "$work/notes.expected" || fail "notes.txt not saved as expected: $(od -c "$utf8" | head)"
# The letter is left unedited; its caret moves to the second line.
type_into "$letter" Down
type_into "$notes" ctrl+q
ends "$pid" || fail "the editor did not quit"
cmp -s "$cyrillic" "$work/letter.original" || fail "the unedited Windows-1251 file changed"

# A start without files restores both windows with their selections.
"$binary" >"$log" 2>&1 &
pid=$!
notes=$(window '^notes\.txt') || fail "notes.txt not restored"
letter=$(window '^letter\.txt') || fail "letter.txt not restored"
type_into "$notes" exclam ctrl+s
printf 'Hi Grüße aus Köln!\nzweite Zeile\n' >"$work/notes.expected"
holds "$utf8" "$work/notes.expected" || fail "the selection of notes.txt was not restored: $(od -c "$utf8" | head)"
type_into "$letter" greater space ctrl+s
printf 'Добрый день! Это письмо написано в кодировке Windows-1251.\n> Вторая строка письма.\n' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$work/letter.expected"
holds "$cyrillic" "$work/letter.expected" || fail "letter.txt not saved in Windows-1251 at its restored selection"
type_into "$notes" ctrl+q
ends "$pid" || fail "the editor did not quit after restoring"
echo "end to end: passed"
