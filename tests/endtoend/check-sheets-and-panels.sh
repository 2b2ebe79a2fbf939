# Panels and sheets closed the ways a user closes them: Go to Line by the window manager's close
# (Alt+F4) and by Escape, the hex view by Escape and by Tools > Hex View again, a save question by
# Escape and by Alt+F4. Each time the document window is free again afterwards: the next command
# shows a new panel and Ctrl+W closes the window. Every panel opens centred on its window.
file="$work/panels.txt"
printf 'one\ntwo\nthree\n' >"$file"
# Without saving in place, closing an edited file asks first.
mkdir -p "$XDG_CONFIG_HOME/Tervane"
printf '{"AutoSave": false}\n' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
start_editor "$file"
w=$(window '^panels\.txt') || fail "no window for panels.txt"
visible() { xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | sort; }
# Waits up to 10 s for a visible window of the editor that is not in $1; prints its id.
new_window() {
    i=0
    while [ $i -lt 100 ]; do
        id=$(visible | comm -13 "$1" - | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
# Waits up to 10 s until window $1 is no longer visible.
gone() {
    i=0
    while visible | grep -qx "$1"; do
        [ $i -ge 100 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
# Fails unless window $1 is centred on the document window (within a title bar's height).
centred() {
    eval "$(xdotool getwindowgeometry --shell "$w")"
    cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$1")"
    dx=$((X + WIDTH / 2 - cx)); dy=$((Y + HEIGHT / 2 - cy))
    [ ${dx#-} -le 40 ] && [ ${dy#-} -le 40 ] || fail "$2 is not centred on its window (off by $dx, $dy)"
}
# Opens Tools > Hex View (the last item but one) with the mouse on the menu bar and the keyboard.
tools_hex_view() {
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 19)) $((Y - 10)) click 1
    sleep 0.5
    for k in Right Right Right Right Up Up Return; do xdotool key --delay 80 "$k"; done
}
visible >"$work/before"

type_into "$w" ctrl+j
panel=$(new_window "$work/before") || fail "Ctrl+J showed no Go to Line panel"
centred "$panel" "Go to Line"
xdotool windowactivate --sync "$panel" 2>/dev/null || true
sleep 0.3
xdotool key alt+F4
gone "$panel" || fail "Alt+F4 did not close the Go to Line panel"
type_into "$w" ctrl+j
panel=$(new_window "$work/before") || fail "after Alt+F4, Ctrl+J showed no new Go to Line panel"
sleep 0.3
xdotool key Escape
gone "$panel" || fail "Escape did not close the Go to Line panel"

tools_hex_view
hex=$(new_window "$work/before") || fail "Tools > Hex View showed no hex view"
centred "$hex" "the hex view"
screenshot "$work/hex.png"
sleep 0.3
xdotool key Escape
gone "$hex" || fail "Escape did not close the hex view"
tools_hex_view
hex=$(new_window "$work/before") || fail "Tools > Hex View showed no hex view the second time"
sleep 0.5
tools_hex_view
gone "$hex" || fail "Tools > Hex View did not close the hex view again"

# An edit, then Ctrl+W: the save question is cancelled by Escape and by Alt+F4.
type_into "$w" X ctrl+w
question=$(new_window "$work/before") || fail "Ctrl+W after an edit asked nothing"
centred "$question" "the save question"
sleep 0.3
xdotool key Escape
gone "$question" || fail "Escape did not cancel the save question"
visible | grep -qx "$w" || fail "the document window closed although the question was cancelled"
type_into "$w" ctrl+w
question=$(new_window "$work/before") || fail "the second Ctrl+W asked nothing"
xdotool windowactivate --sync "$question" 2>/dev/null || true
sleep 0.3
xdotool key alt+F4
gone "$question" || fail "Alt+F4 did not cancel the save question"
visible | grep -qx "$w" || fail "the document window closed although the question was closed"

type_into "$w" BackSpace ctrl+s ctrl+w
gone "$w" || fail "Ctrl+W did not close the document window after its panels had gone"
cmp -s "$file" - <<EOF || fail "the file changed: $(od -c "$file" | head -3)"
one
two
three
EOF
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
