# Reads the editor as a screen reader does, over the accessibility bus (AT-SPI from Python): the
# document's text view is a text with its name, the caret's offset and the line there read back,
# typing shows in the text read next; every control of the window has a name, the sidebar lists a
# row for each document, and a tab of the tab strip is chosen through its action.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
printf 'first line\nsecond line here\nthird\n' >"$work/read.txt"
printf 'other\n' >"$work/other.txt"
mkdir -p "$XDG_CONFIG_HOME/Tervane"
echo '{"ShowTabBar": true, "ShowSidebar": true}' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
start_editor "$work/read.txt"
w=$(window '^read\.txt') || fail "no window for read.txt"
cat >"$work/reader.py" <<'PY'
import sys, time
import pyatspi
from accessibility import editor, find

def document(app):
    for _ in range(100):
        view = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == 'Document' and
                    a.getState().contains(pyatspi.STATE_SHOWING))
        if view is not None:
            return view
        time.sleep(0.1)
    sys.exit('no text named Document')

what = sys.argv[1]
app = editor()
if what == 'press-tab':
    tab = find(app, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB and a.name.startswith(sys.argv[2] + ','))
    if tab is None:
        sys.exit('no tab named ' + sys.argv[2])
    action = tab.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if 'Press' not in names:
        sys.exit('the tab has no press action: %s' % names)
    action.doAction(names.index('Press'))
    print('pressed')
    sys.exit(0)
if what == 'unnamed':
    controls = ('push button', 'toggle button', 'text', 'entry', 'check box', 'radio button', 'spin button',
                'slider', 'list', 'page tab', 'tool bar', 'combo box')
    unnamed = []
    def note(a):
        # A combo box's popup list is the toolkit's own, named through its combo box.
        if (a.getRoleName() in controls and not a.name and a.getState().contains(pyatspi.STATE_SHOWING)
                and not (a.parent and a.parent.getRole() == pyatspi.ROLE_COMBO_BOX)):
            unnamed.append('%s in %s' % (a.getRoleName(), a.parent.name if a.parent else '?'))
        return False
    find(app, note)
    print('\n'.join(unnamed))
    sys.exit(0)
if what == 'list-items':
    lists = []
    find(app, lambda a: a.getRole() == pyatspi.ROLE_LIST and lists.append(a) and False)
    for found in lists:
        names = [found.getChildAtIndex(i).name for i in range(found.childCount)]
        if names:
            print('|'.join(sorted(names)))
    sys.exit(0)
text = document(app).queryText()
if what == 'caret-line':
    line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    print('%d|%d|%s' % (text.characterCount, text.caretOffset, line[0].rstrip('\n')))
elif what == 'line-at':
    print(text.getTextAtOffset(int(sys.argv[2]), pyatspi.TEXT_BOUNDARY_LINE_START)[0].rstrip('\n'))
elif what == 'word-at':
    print(text.getTextAtOffset(int(sys.argv[2]), pyatspi.TEXT_BOUNDARY_WORD_START)[0].strip())
PY
read_as() { PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/reader.py" "$@" 2>>"$work/reader.log"; }
got=$(read_as caret-line) || fail "nothing read: $(cat "$work/reader.log")"
[ "$got" = "34|0|first line" ] || fail "read '$got' for count, caret and line, expected '34|0|first line'"
type_into "$w" Down Down End
got=$(read_as caret-line) || fail "nothing read after moving"
[ "$got" = "34|33|third" ] || fail "after two lines down and End, read '$got'"
[ "$(read_as line-at 15)" = "second line here" ] || fail "the line at offset 15 reads '$(read_as line-at 15)'"
[ "$(read_as word-at 19)" = "line" ] || fail "the word at offset 19 reads '$(read_as word-at 19)'"
type_into "$w" space o k
got=$(read_as caret-line) || fail "nothing read after typing"
[ "$got" = "37|36|third ok" ] || fail "after typing, read '$got'"

# With a second document open, the tab strip of its window lists both: the first one's tab,
# chosen by its action, brings the first document's window forward.
"$binary" "$work/other.txt" >>"$log" 2>&1
window '^other\.txt' >/dev/null || fail "no window for other.txt"
i=0
until xdotool getactivewindow getwindowname 2>/dev/null | grep -q '^other\.txt'; do
    [ $i -ge 100 ] && fail "the window of other.txt did not become active"
    sleep 0.1; i=$((i + 1))
done
unnamed=$(read_as unnamed)
[ -z "$unnamed" ] || fail "controls with no name: $unnamed"
read_as list-items | grep -qx 'other.txt|read.txt' ||
    fail "no list has a row for each document: $(read_as list-items)"
read_as press-tab read.txt >/dev/null || fail "could not press the tab of read.txt: $(cat "$work/reader.log")"
i=0
until xdotool getactivewindow getwindowname 2>/dev/null | grep -q '^read\.txt'; do
    [ $i -ge 50 ] && fail "pressing the tab of read.txt did not bring it forward ($(xdotool getactivewindow getwindowname))"
    sleep 0.1; i=$((i + 1))
done
type_into "$(window '^read\.txt')" ctrl+s
printf 'first line\nsecond line here\nthird ok\n' >"$work/expected"
holds "$work/read.txt" "$work/expected" || fail "the typed text was not saved: $(od -c "$work/read.txt" | head)"
type_into "$(window '^read\.txt')" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
