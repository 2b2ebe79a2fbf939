# A C file of the shapes real code has: Tools › Functions, opened and read over the accessibility
# bus, lists each function once with its line, in order, and nothing from comments, strings or a
# switch's macro blocks.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
cat >"$work/shapes.c" <<'C'
/* int main(void) { return 0; } */
static int
apply(int (*fn)(int), void *data)
{
    switch (op) {
    vmcase(OP_MOVE) {
        break;
    }
    }
}
int spaced(int a /* (a; */, int b)

/* the brace is below */
{
}
int old(a, b)
    int a;
    char *b;
{
}
__attribute__((noreturn)) static void die(const char *why) {
}
const char *text = "void fake(void) {";
void prototype(void);
C
cat >"$work/functions.py" <<'PY'
import sys, time
import pyatspi

from accessibility import editor, find as findAny


def find(root, test):
    # Menus lie shallow: a bounded walk keeps a miss quick.
    return findAny(root, test, limit=12)

app = editor()
item = lambda name, within: find(within, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == name)
tools = item('Tools', app)
functions = item('Functions', tools)
if functions is None:
    sys.exit('no Functions item in the Tools menu')
functions.queryAction().doAction(0)
# The list is parsed off the main thread: "Loading…" first, then the functions.
for _ in range(100):
    menu = functions.getChildAtIndex(0)
    names = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    if names and names != ['Loading…']:
        print('|'.join(names))
        sys.exit(0)
    time.sleep(0.1)
sys.exit('the Functions menu kept loading')
PY
start_editor "$work/shapes.c"
w=$(window '^shapes\.c') || fail "no window for shapes.c"
type_into "$w" Right
# The menu bar lies just above the reported client area; its first menu is File, four steps right
# is Tools.
eval "$(xdotool getwindowgeometry --shell "$w")"
xdotool mousemove $((X + 19)) $((Y - 10)) click 1
sleep 0.5
for k in Right Right Right Right; do xdotool key --delay 80 "$k"; done
sleep 0.5
got=$(PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/functions.py" 2>"$work/reader.log") ||
    fail "the Functions menu could not be read: $(cat "$work/reader.log")"
xdotool key --delay 80 Escape Escape Escape
expected='apply(int (*fn)(int), void *data)  –  3|spaced(int a , int b)  –  11|old(a, b)  –  16|die(const char *why)  –  21'
[ "$got" = "$expected" ] || fail "Tools › Functions lists '$got', expected '$expected'"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
