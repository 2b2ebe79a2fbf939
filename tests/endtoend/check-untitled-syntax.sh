# A new document knows no syntax by name: typed, its shebang line makes it a shell script, so its
# text is drawn in colours and Text › Comment or Uncomment (Ctrl+/) comments a line with "#", as the
# text read back over the accessibility bus shows.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
cat >"$work/text.py" <<'PY'
import sys, time
import pyatspi

from accessibility import editor, find

app = editor()
for _ in range(100):
    view = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == 'Document' and
                a.getState().contains(pyatspi.STATE_SHOWING))
    if view is not None:
        text = view.queryText()
        sys.stdout.write(text.getText(0, text.characterCount))
        sys.exit(0)
    time.sleep(0.1)
sys.exit('no text named Document')
PY
start_editor
first=$(window 'Tervane|Untitled') || fail "no window at start"
type_into "$first" ctrl+n
w=$(window '^Untitled') || fail "Ctrl+N showed no untitled document"
type_into "$w" numbersign exclam slash b i n slash s h Return
xdotool type --delay 40 'greet() {'
xdotool key Return
xdotool type --delay 40 'echo "hi $1"'
xdotool key Return braceright Return
sleep 1
import -window "$w" "$work/untitled.png" 2>/dev/null || fail "no picture of the window"
eval "$(xdotool getwindowgeometry --shell "$w")"
colored=$(convert "$work/untitled.png" -crop "$((WIDTH * 2 / 3))x$((HEIGHT / 2))+$((WIDTH / 3))+80" +repage \
    -fx '(max(r, max(g, b)) - min(r, min(g, b))) > 0.3 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
echo "untitled shell script: $colored coloured pixels"
[ "$colored" -gt 150 ] || fail "the typed shell script is not coloured ($colored coloured pixels)"
xdotool key Up Up ctrl+slash
sleep 1
# Typing indents the body with a tab after "{"; the comment marker goes after the indentation.
printf '#!/bin/sh\ngreet() {\n\t# echo "hi $1"\n}\n' >"$work/expected"
PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/text.py" >"$work/got" 2>"$work/reader.log" ||
    fail "the text could not be read: $(cat "$work/reader.log")"
cmp -s "$work/got" "$work/expected" || fail "after Ctrl+/ the text is: $(od -c "$work/got" | head -8)"
# TERM quits without asking about the unsaved document (its draft is kept).
kill -TERM "$pid"
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
