# HTML Preview chosen from the File menu with the web engine's sandbox left on: as root the engine
# would end the whole process, so the editor says why in an alert and keeps the unsaved edit, which
# a save then writes. As another user the preview opens.
unset QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS
# A default application for pages keeps the File menu's "Preview" item enabled, so the item above
# it is four steps up from the bottom whatever this machine has installed.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %%f\nMimeType=text/html;\n' \
    >"$XDG_DATA_HOME/applications/viewer.desktop"
printf '[Default Applications]\ntext/html=viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
page="$work/page.html"
printf '<p>page</p>\n' >"$page"

start_editor "$page"
main=$(window '^page\.html') || fail "no window for page.html"
type_into "$main" x
# File is the menu bar's first menu; Up from no item reaches its last item, Quit, then Print…,
# Preview and HTML Preview.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 19)) $((Y - 10)) click 1
sleep 0.5
for k in Up Up Up Up Return; do xdotool key --delay 80 "$k"; done
if [ "$(id -u)" -eq 0 ]; then
    alert=$(window 'cannot be previewed') || fail "no alert said why the preview cannot be shown"
    [ "$(xdotool getwindowname "$alert")" = "“page.html” cannot be previewed." ] ||
        fail "the alert is titled $(xdotool getwindowname "$alert")"
    xdotool search --onlyvisible --name '^Preview' >/dev/null 2>&1 && fail "a preview window opened"
    kill -0 "$pid" 2>/dev/null || fail "the editor ended"
    type_into "$alert" Return
    xdotool search --onlyvisible --name 'cannot be previewed' >/dev/null 2>&1 && fail "OK left the alert open"
else
    window '^Preview — page\.html' >/dev/null || fail "the File menu's HTML Preview opened no preview"
fi
type_into "$main" ctrl+s
printf 'x<p>page</p>\n' >"$work/expected"
holds "$page" "$work/expected" || fail "the unsaved edit was not saved: $(od -c "$page" | head -3)"
type_into "$main" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
