# A right click on the toolbar offers "Customize Toolbar…"; in the palette (driven over the
# accessibility bus, as a screen reader user drives it) Save is added and Done pressed. The toolbar
# shows Save, the arrangement is in the settings, and the next launch shows it again. The Tab Bar
# item draws its own icon (its blue first tab, in the pixels of its button).
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
printf 'text\n' >"$work/bar.txt"
start_editor "$work/bar.txt"
w=$(window '^bar\.txt') || fail "no window for bar.txt"
cat >"$work/palette.py" <<'PY'
import subprocess, sys, time
import pyatspi
from accessibility import editor, find

def showing(root, test):
    return find(root, lambda a: test(a) and a.getState().contains(pyatspi.STATE_SHOWING))

def wait(test, what):
    for _ in range(100):
        found = showing(editor(), test)
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit('no ' + what)

def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index('Press') if 'Press' in names else 0)

what = sys.argv[1]
if what == 'add-save':
    allowed = wait(lambda a: a.getRole() == pyatspi.ROLE_LIST and a.name == 'Allowed Items', 'allowed list')
    labels = [allowed.getChildAtIndex(i).name for i in range(allowed.childCount)]
    expected = ['Advanced Find', 'Close', 'Functions', 'Info', 'New', 'Open', 'Preview', 'Save', 'Share',
                'Sidebar', 'Tab Bar']
    if labels[:11] != expected or len(labels) != 15:
        sys.exit('the palette lists %s' % labels)
    # A click into the list, then the keyboard down to Save.
    e = allowed.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(e.x + e.width // 2), str(e.y + e.height // 2), 'click', '1'])
    time.sleep(0.3)
    subprocess.run(['xdotool', 'key', '--delay', '60', 'Home'] + ['Down'] * labels.index('Save'))
    time.sleep(0.5)
    press(wait(lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == 'Add', 'Add button'))
    time.sleep(0.3)
    press(wait(lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == 'Done', 'Done button'))
    print('added')
elif what == 'button':
    e = wait(lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == sys.argv[2],
             'toolbar button ' + sys.argv[2]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(e.x, e.y, e.width, e.height)
PY
reader() { PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/palette.py" "$@" 2>>"$work/reader.log"; }
reader button 'Tab Bar' >/dev/null || fail "no Tab Bar button: $(cat "$work/reader.log")"

# The flexible space in the middle of the toolbar.
set -- $(reader button 'Tab Bar')
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool mousemove $(($1 + 300)) $(($2 + $4 / 2)) click 3
sleep 0.5
xdotool key Down Return
reader add-save >/dev/null || fail "the palette could not be used: $(cat "$work/reader.log")"
reader button Save >/dev/null || fail "Save is not on the toolbar after Done: $(cat "$work/reader.log")"
set -- $(reader button 'Tab Bar')
screenshot "$work/toolbar.png"
blue=$(convert "$work/toolbar.png" -crop "${3}x${4}+${1}+${2}" +repage \
    -fx 'abs(r-0.29)<0.08 && abs(g-0.565)<0.08 && abs(b-0.85)<0.08 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
[ "$blue" -gt 5 ] || fail "the Tab Bar item shows no icon of its own ($blue pixels of its blue)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
grep -q 'SaveToolbarItem' "$XDG_CONFIG_HOME/Tervane/Settings.json" ||
    fail "the arrangement is not in the settings: $(cat "$XDG_CONFIG_HOME/Tervane/Settings.json")"

start_editor "$work/bar.txt"
window '^bar\.txt' >/dev/null || fail "no window after the restart"
reader button Save >/dev/null || fail "Save is not on the toolbar after the restart: $(cat "$work/reader.log")"
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
