# Opens a UTF-8 and a Windows-1251 file, types into one, saves with the keyboard, quits, and checks
# the bytes on disk; then starts again without files and checks that both windows come back with
# their selections, the window the session lists frontmost in front and key.
utf8="$work/notes.txt"
cyrillic="$work/letter.txt"
printf 'Grüße aus Köln\nzweite Zeile\n' >"$utf8"
printf 'Добрый день! Это письмо написано в кодировке Windows-1251.\nВторая строка письма.\n' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$cyrillic"
cp "$cyrillic" "$work/letter.original"

start_editor "$utf8" "$cyrillic"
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
front=$(grep -o '"url": "[^"]*' "$XDG_STATE_HOME/Tervane/Session.json" | tail -n 1 | sed 's|.*/||')
start_editor
notes=$(window '^notes\.txt') || fail "notes.txt not restored"
letter=$(window '^letter\.txt') || fail "letter.txt not restored"
# Whichever document is read first, the session's frontmost window ends up key.
front=$(window "^${front%.txt}\\.txt") || fail "no restored window for the frontmost $front"
i=0
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$front" ]; do
    [ $i -ge 50 ] && fail "the window the session lists frontmost is not key after the restore"
    sleep 0.1; i=$((i + 1))
done
type_into "$notes" exclam ctrl+s
printf 'Hi Grüße aus Köln!\nzweite Zeile\n' >"$work/notes.expected"
holds "$utf8" "$work/notes.expected" || fail "the selection of notes.txt was not restored: $(od -c "$utf8" | head)"
type_into "$letter" greater space ctrl+s
printf 'Добрый день! Это письмо написано в кодировке Windows-1251.\n> Вторая строка письма.\n' |
    iconv -f UTF-8 -t WINDOWS-1251 >"$work/letter.expected"
holds "$cyrillic" "$work/letter.expected" || fail "letter.txt not saved in Windows-1251 at its restored selection"
type_into "$notes" ctrl+q
ends "$pid" || fail "the editor did not quit after restoring"
echo "end to end ($check): passed"
