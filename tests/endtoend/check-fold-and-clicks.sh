# Double- and triple-clicks select a word and a line in the running editor; a fold shows its yellow
# placeholder and a click on it brings the text back, selected; "ShowInvisibleCharacters" draws
# marks for spaces, tabs and line ends.
doc="$work/words.txt"
i=0
while [ $i -lt 20 ]; do
    echo "alpha beta gamma delta" >>"$doc"
    i=$((i + 1))
done
mkdir -p "$XDG_CONFIG_HOME/Tervane"
echo '{"ShowSidebar": false, "ShowLineNumbers": false, "ShowStatusBar": false}' >"$XDG_CONFIG_HOME/Tervane/Settings.json"

start_editor "$doc"
w=$(window '^words\.txt') || fail "no window for words.txt"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$w")"
# Over "alpha" of the third line or so: the text starts at the window's left edge, under the menu bar.
x=$((X + 24))
y=$((Y + 64))
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
sleep 0.3
type_into "$w" X ctrl+s
lines() { grep -c "$1" "$doc" || true; }
i=0
until [ "$(lines '^X beta gamma delta$')" = 1 ]; do
    [ $i -ge 50 ] && fail "a double click did not select a word: $(head -5 "$doc")"
    sleep 0.1; i=$((i + 1))
done
sleep 1
xdotool mousemove "$x" "$y" click --repeat 3 --delay 60 1
sleep 0.3
type_into "$w" Y ctrl+s
i=0
until [ "$(lines '^X')" = 0 ] && [ "$(lines '^Yalpha beta gamma delta$')" = 1 ]; do
    [ $i -ge 50 ] && fail "a triple click did not select the line: $(head -5 "$doc")"
    sleep 0.1; i=$((i + 1))
done

# Fold the first line's text: the placeholder appears; a click on its dots unfolds and selects it.
type_into "$w" ctrl+Home shift+End ctrl+alt+bracketleft
sleep 0.5
screenshot "$work/folded.png"
yellow='(r > 0.95 && g > 0.75 && g < 0.9 && b < 0.35) ? 1 : 0'
count=$(convert "$work/folded.png" -fx "$yellow" -format '%[fx:int(mean*w*h)]' info:)
[ "$count" -gt 60 ] || fail "no fold placeholder on screen ($count yellow pixels)"
box=$(convert "$work/folded.png" -fx "$yellow" -trim -format '%X %Y %h' info:)
set -- $box
left=${1#+}; top=${2#+}; height=$3
xdotool mousemove $((left + 8)) $((top + height / 2)) click 1
sleep 0.5
type_into "$w" Q ctrl+s
i=0
until [ "$(head -n 1 "$doc")" = Q ]; do
    [ $i -ge 50 ] && { screenshot "$work/unfold.png"; fail "a click on the placeholder did not unfold: $(head -2 "$doc")"; }
    sleep 0.1; i=$((i + 1))
done
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"

# Invisible characters: the same text with the setting on shows more ink than with it off.
printf 'a b\tc d\te\n\n\t \t \t\n' >"$work/blank.txt"
ink() {
    echo "{\"ShowSidebar\": false, \"ShowLineNumbers\": false, \"ShowInvisibleCharacters\": $1}" \
        >"$XDG_CONFIG_HOME/Tervane/Settings.json"
    rm -rf "$XDG_STATE_HOME/Tervane"
    start_editor "$work/blank.txt"
    b=$(window '^blank\.txt') || fail "no window for blank.txt"
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$b")"
    screenshot "$work/marks-$1.png"
    type_into "$b" ctrl+q
    ends "$pid" || fail "the editor did not quit"
    # Pixels that are not the white page, in the window.
    convert "$work/marks-$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -fx '(r + g + b < 2.85) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info: | xargs printf '%.0f'
}
off=$(ink false)
on=$(ink true)
echo "ink without marks $off, with marks $on"
[ "$on" -gt $((off + 40)) ] || fail "no invisible-character marks ($off without, $on with)"
echo "end to end ($check): passed"
