# A Makefile, a patch and a zsh script, which the colouring library knows by name ("Makefile",
# "*patch", "*.zsh"): in each window the Text menu's Syntax submenu, opened and read over the
# accessibility bus, checks that syntax in its section, and the window draws its text in colours of
# its own, not only the text colour.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$work/project"
printf 'CC = gcc\n\nall: build\n\nbuild: main.o\n\t$(CC) -o app main.o\n\nclean:\n\trm -f app *.o\n' >"$work/project/Makefile"
printf -- '--- a/main.c\n+++ b/main.c\n@@ -1,3 +1,3 @@\n int main(void)\n-{ return 1; }\n+{ return 0; }\n' >"$work/project/fix-build.patch"
printf 'autoload -Uz compinit\nfunction greet() {\n    local name="$1"\n    if [[ -n $name ]]; then\n        print "hello $name"\n    fi\n}\n' >"$work/project/setup.zsh"
cat >"$work/syntax.py" <<'PY'
import sys, time
import pyatspi

from accessibility import editor, find as findAny


def find(root, test):
    # Menus lie shallow: a bounded walk keeps a miss quick.
    return findAny(root, test, limit=12)

def item(name, within):
    found = find(within, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == name)
    if found is None:
        sys.exit('no menu item ' + name)
    return found

# In the window named by the second argument, with its Text menu open: Syntax, then the section's submenu, as a pointer would open them (the
# items are validated, and checked, as each menu shows); prints the checked item.
app = editor()
window = None
for i in range(app.childCount):
    if app.getChildAtIndex(i).name == sys.argv[2]:
        window = app.getChildAtIndex(i)
if window is None:
    sys.exit('no window named ' + sys.argv[2])
text = item('Text', window)
for name in ('Syntax', sys.argv[1]):
    shown = item(name, text)
    shown.queryAction().doAction(0)
    time.sleep(0.3)
    text = shown
menu = text.getChildAtIndex(0)
print(' '.join(menu.getChildAtIndex(i).name for i in range(menu.childCount)
               if menu.getChildAtIndex(i).getState().contains(pyatspi.STATE_CHECKED)))
PY
for row in 'Makefile:Other:Makefile' 'fix-build.patch:Other:Diff' 'setup.zsh:Scripts:Zsh'; do
    name=${row%%:*}
    section=${row#*:}
    section=${section%%:*}
    expected=${row##*:}
    start_editor "$work/project/$name"
    w=$(window "^$(echo "$name" | sed 's/\./\\./g')") || fail "no window for $name"
    type_into "$w" Right
    # The menu bar lies just above the reported client area; its first menu is File, three steps
    # right is Text.
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 19)) $((Y - 10)) click 1
    sleep 0.5
    for k in Right Right Right; do xdotool key --delay 80 "$k"; done
    sleep 0.5
    title=$(xdotool getwindowname "$w")
    got=$(PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/syntax.py" "$section" "$title" 2>>"$work/reader.log") ||
        fail "the syntax menu of $name could not be read: $(cat "$work/reader.log")"
    xdotool key --delay 80 Escape Escape Escape
    [ "$got" = "$expected" ] || fail "the syntax menu of $name checks '$got' in $section, expected '$expected'"
    sleep 0.5
    # The text area: right of the sidebar, below the toolbar.
    import -window "$w" "$work/$expected.png" 2>/dev/null || fail "no picture of the window of $name"
    eval "$(xdotool getwindowgeometry --shell "$w")"
    colored=$(convert "$work/$expected.png" -crop "$((WIDTH * 2 / 3))x$((HEIGHT / 2))+$((WIDTH / 3))+80" +repage \
        -fx '(max(r, max(g, b)) - min(r, min(g, b))) > 0.3 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
    echo "$expected: $colored coloured pixels"
    [ "$colored" -gt 150 ] || fail "the text of $name is not coloured ($colored coloured pixels)"
    type_into "$w" ctrl+q
    ends "$pid" || fail "the editor did not quit"
done
echo "end to end ($check): passed"
