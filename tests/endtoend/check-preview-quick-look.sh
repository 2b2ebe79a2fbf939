# Opens a saved HTML file with a picture beside it, previews it with Ctrl+Alt+P and shows its
# Quick Look image with Ctrl+Shift+Y; both windows come up with their document's name.
# As root the web engine runs only without its sandbox (tests only; the program never turns it off).
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
page="$work/page.html"
printf '<html><body><h1>Hello preview</h1><p>from a file</p></body></html>\n' >"$page"

start_editor "$page"
main=$(window '^page\.html') || fail "no window for page.html"
type_into "$main" ctrl+alt+p
window '^Preview — page\.html' >/dev/null || fail "Ctrl+Alt+P opened no preview"
type_into "$main" ctrl+shift+y
window '^Quick Look — page\.html' >/dev/null || fail "Ctrl+Shift+Y opened no Quick Look window"
type_into "$main" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
