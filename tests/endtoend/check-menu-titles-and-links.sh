# Titles made from data show "&" as it stands: a C++ function taking "const&" is listed so in
# Tools › Functions, read over the accessibility bus as a screen reader does. The sidebar's context
# menu names this desktop's file manager and offers the File menu's Preview; with no file manager
# and no program for folders, Show in File Manager says which folder could not be opened, and
# Help › Tervane Help (F1) with no web browser names the address.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
file="$work/swap.cpp"
printf 'void swap(T const& __x)\n{\n}\n' >"$file"
cat >"$work/reader.py" <<'PY'
import sys, time
import pyatspi
from accessibility import editor, items, menu_item, press

app = editor()
if sys.argv[1] == 'functions':
    press(menu_item(app, 'Tools'))
    time.sleep(0.3)
    functions = menu_item(app, 'Functions')
    press(functions)
    for _ in range(50):
        shown = [item.name for item in items(functions)]
        if shown and shown != ['Loading…']:
            break
        time.sleep(0.1)
    print('|'.join(shown))
elif sys.argv[1] == 'context':
    # The popup menu on screen: the one holding Quick Look.
    print('|'.join(item.name for item in items(menu_item(app, 'Quick Look').parent)))
    press(menu_item(app, 'Show in File Manager'))
PY
read_as() { PYTHONPATH="$checks" timeout 30 /usr/bin/python3 "$work/reader.py" "$@" 2>>"$work/reader.log"; }

start_editor "$file"
doc=$(window '^swap\.cpp') || fail "no window for swap.cpp"
xdotool windowactivate --sync "$doc" 2>/dev/null || true
shown=$(read_as functions) || fail "no Functions menu: $(cat "$work/reader.log")"
[ "$shown" = 'void swap(T const& __x)  –  1' ] || fail "Tools › Functions shows '$shown'"
type_into "$doc" Escape Escape

# The sidebar's first row lies below the toolbar, at the left of the window.
eval "$(xdotool getwindowgeometry --shell "$doc")"
xdotool mousemove $((X + 60)) $((Y + 95)) click 3
sleep 0.5
offered=$(read_as context) || fail "no context menu: $(cat "$work/reader.log")"
echo "$offered" | tr '|' '\n' | grep -qx 'Show in File Manager' || fail "the context menu offers: $offered"
echo "$offered" | tr '|' '\n' | grep -q '^Preview' || fail "the context menu offers: $offered"
echo "$offered" | tr '|' '\n' | grep -q 'Finder' && fail "the context menu names another desktop: $offered"
alert=$(window "“$work” could not be opened") || fail "no alert naming the folder nothing opened"
type_into "$alert" Return

type_into "$doc" F1
alert=$(window 'tervane-help/” could not be opened') || fail "F1 without a web browser told nothing"
type_into "$alert" Return
screenshot "$work/links.png"
type_into "$doc" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
