# Opens a Czech text in the DOS Latin 2 code page and a UTF-16 text with a big-endian mark, and
# reads both back over the accessibility bus as a screen reader would: the right letters, and no
# mark in the text. The Text menu's Text Encoding submenu offers the code page in its Central
# European group; a reload as UTF-8 fails with an alert naming the encoding and the first bad byte;
# choosing Unicode (UTF-8) under Text Encoding and saving writes the Czech text as UTF-8. Typing
# into the marked file and saving keeps its mark and byte order.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
czech='Příliš žluťoučký kůň úpěl ďábelské ódy. Starý most přes řeku byl celé léto uzavřený.'
printf '%s\n' "$czech" | iconv -t IBM852 >"$work/czech.txt"
printf '%s\n' "$czech" >"$work/czech.expected"
{ printf '\376\377'; printf 'Grüße aus Köln\n' | iconv -t UTF-16BE; } >"$work/marked.txt"
cat >"$work/reader.py" <<'PY'
import sys, time
import pyatspi
from accessibility import editor, find, items, menu_item, press

app = editor()
what = sys.argv[1]
if what == 'text':
    view = None
    for _ in range(100):
        view = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == 'Document' and
                    a.getState().contains(pyatspi.STATE_SHOWING) and a.getState().contains(pyatspi.STATE_FOCUSED))
        if view is not None:
            break
        time.sleep(0.1)
    if view is None:
        sys.exit('no focused text named Document')
    text = view.queryText()
    sys.stdout.write('%d|%s' % (text.characterCount, text.getText(0, -1)))
elif what == 'encodings':
    # Opening the Text menu builds its submenus.
    press(menu_item(app, 'Text'))
    time.sleep(0.5)
    group = menu_item(app, 'Central European', 'Text Encoding')
    print('|'.join(item.name for item in items(group)))
    pyatspi.Registry.generateKeyboardEvent(9, None, pyatspi.KEY_PRESSRELEASE)
elif what == 'choose':
    press(menu_item(app, 'Text'))
    time.sleep(0.5)
    press(menu_item(app, sys.argv[3], sys.argv[2]))
    print('chose')
elif what == 'alert':
    for _ in range(100):
        label = find(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL and 'could not be read' in a.name and
                     a.getState().contains(pyatspi.STATE_SHOWING))
        if label is not None:
            print(label.name)
            sys.exit(0)
        time.sleep(0.1)
    sys.exit('no alert')
PY
read_as() { PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/reader.py" "$@" 2>>"$work/reader.log"; }

start_editor "$work/czech.txt"
w=$(window '^czech\.txt') || fail "no window for czech.txt"
xdotool windowactivate --sync "$w" 2>/dev/null || true
got=$(read_as text) || fail "nothing read: $(cat "$work/reader.log")"
[ "$got" = "$(printf '%d|%s\n' "$(printf '%s\n' "$czech" | wc -m)" "$czech")" ] || fail "czech.txt reads '$got'"
offered=$(read_as encodings) || fail "no Text Encoding menu: $(cat "$work/reader.log")"
echo "$offered" | tr '|' '\n' | grep -qx 'Central European (DOS Latin 2)' ||
    fail "Text Encoding › Central European offers: $offered"
echo "$offered" | tr '|' '\n' | grep -qx 'Central European (ISO Latin 2)' ||
    fail "Text Encoding › Central European offers: $offered"
type_into "$w" Escape Escape
# Reloading it as UTF-8 fails and says where: the second byte is not UTF-8.
read_as choose 'Reload with Encoding' 'Unicode (UTF-8)' >/dev/null || fail "could not reload: $(cat "$work/reader.log")"
said=$(read_as alert) || fail "no alert after a failed reload: $(cat "$work/reader.log")"
[ "$said" = 'The document “czech.txt” could not be read as Unicode (UTF-8). The byte at offset 1 is not valid in that encoding.' ] ||
    fail "the failed reload said: $said"
xdotool key --delay 40 Return
sleep 0.5
read_as choose 'Text Encoding' 'Unicode (UTF-8)' >/dev/null || fail "could not choose UTF-8: $(cat "$work/reader.log")"
type_into "$w" ctrl+s
holds "$work/czech.txt" "$work/czech.expected" || fail "the Czech text saved as UTF-8 is: $(od -c "$work/czech.txt" | head -3)"

"$binary" "$work/marked.txt" >>"$log" 2>&1
m=$(window '^marked\.txt') || fail "no window for marked.txt"
i=0
until xdotool getactivewindow getwindowname 2>/dev/null | grep -q '^marked\.txt'; do
    [ $i -ge 100 ] && fail "the window of marked.txt did not become active"
    sleep 0.1; i=$((i + 1))
done
got=$(read_as text) || fail "nothing read of marked.txt: $(cat "$work/reader.log")"
[ "$got" = "$(printf '15|Grüße aus Köln\n')" ] || fail "marked.txt reads '$got' (the mark belongs to no character)"
type_into "$m" X ctrl+s
{ printf '\376\377'; printf 'XGrüße aus Köln\n' | iconv -t UTF-16BE; } >"$work/marked.expected"
holds "$work/marked.txt" "$work/marked.expected" || fail "marked.txt saved as: $(od -c "$work/marked.txt" | head -3)"
screenshot "$work/encodings.png"
type_into "$m" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
