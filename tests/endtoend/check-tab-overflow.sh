# Six documents with the tab strip on, the window narrowed by the window manager: the tabs on
# screen keep their width of at least 80, none overlaps another, and the overflow button "⋯" lies
# right of the last one (positions read over the accessibility bus, as a screen reader reads them).
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
for i in 1 2 3 4 5 6; do printf 'file %s\n' "$i" >"$work/tab$i.txt"; done
mkdir -p "$XDG_CONFIG_HOME/Tervane"
echo '{"ShowTabBar": true}' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
start_editor "$work/tab1.txt" "$work/tab2.txt" "$work/tab3.txt" "$work/tab4.txt" "$work/tab5.txt" "$work/tab6.txt"
for i in 1 2 3 4 5 6; do window "^tab$i\\.txt" >/dev/null || fail "no window for tab$i.txt"; done
w=$(window '^tab1\.txt')
cat >"$work/tabs.py" <<'PY'
import sys, time
import pyatspi
from accessibility import editor, find

def showing(app, role, test=lambda a: True):
    found = []
    def walk(node, depth=0):
        if node is None or depth > 40:
            return
        try:
            if node.getRole() == role and node.getState().contains(pyatspi.STATE_SHOWING) and test(node):
                found.append(node)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass
    walk(app)
    return found

app = editor()
window = next((c for c in app if c.name.startswith('tab1.txt')), None)
if window is None:
    sys.exit('no window tab1.txt on the bus: %s' % [(c.getRoleName(), c.name) for c in app])
tabs = [t.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for t in showing(window, pyatspi.ROLE_PAGE_TAB)]
tabs.sort(key=lambda e: e.x)
if not tabs or len(tabs) >= 6:
    sys.exit('%d tabs on screen in a narrow window' % len(tabs))
right = 0
for e in tabs:
    if e.width < 80:
        sys.exit('a tab is squeezed to %d' % e.width)
    if e.x < right:
        sys.exit('tabs overlap at %d' % e.x)
    right = e.x + e.width
buttons = showing(window, pyatspi.ROLE_PUSH_BUTTON, lambda a: a.name == 'Documents')
if not buttons:
    sys.exit('no overflow button')
b = buttons[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if b.x < right:
    sys.exit('the overflow button at %d covers the tab ending at %d' % (b.x, right))
print('%d tabs, button at %d' % (len(tabs), b.x))
PY
# Narrowed in steps, as a user drags the window's edge; the last leaves less room than the
# overflow button needs beside five tabs.
for width in 700 560 480 410; do
    xdotool windowsize --sync "$w" $width 500 2>/dev/null || true
    sleep 0.3
done
sleep 0.7
screenshot "$work/tabs.png"
out=$(PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/tabs.py" 2>&1) || fail "$out"
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
