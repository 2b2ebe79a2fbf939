# Opens a saved HTML file; the Window menu's last item, Compare, opens the compare window; then
# Ctrl+Alt+P previews the file and Ctrl+Shift+Y shows its Quick Look image, both windows named
# after the document.
# As root the web engine runs only without its sandbox (tests only; the program never turns it off).
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
page="$work/page.html"
printf '<html><body><h1>Hello preview</h1><p>from a file</p></body></html>\n' >"$page"

start_editor "$page"
main=$(window '^page\.html') || fail "no window for page.html"
# The menu bar lies just above the reported client area; two steps left of File (past Help) is the
# Window menu, whose last item is Compare.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 19)) $((Y - 10)) click 1
sleep 0.5
for k in Left Left Up Return; do xdotool key --delay 80 "$k"; done
window '^Compare$' >/dev/null || fail "the Window menu's Compare opened no compare window"
type_into "$main" ctrl+alt+p
preview=$(window '^Preview — page\.html') || fail "Ctrl+Alt+P opened no preview"
# The engine is loaded only now, into the running program: the page must really be drawn, light
# with the heading's dark text (an undrawn view is black or all white).
drawn() {
    import -window "$preview" png:- 2>/dev/null |
        convert - -colorspace gray -threshold 50% -format '%[fx:mean]' info: 2>/dev/null |
        awk '{ ok = $1 > 0.8 && $1 < 0.999 } END { exit !ok }'
}
i=0
until drawn; do
    [ $i -ge 100 ] && fail "the preview did not draw its page"
    sleep 0.3; i=$((i + 1))
done
type_into "$main" ctrl+shift+y
window '^Quick Look — page\.html' >/dev/null || fail "Ctrl+Shift+Y opened no Quick Look window"
type_into "$main" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
