# The window fills the screen, so the toolbar's Info item sits at the screen's right edge. The
# information panel that Ctrl+I opens there lies wholly on the screen, and its values (the right
# half, beside the labels) show text once they have been filled in.
file="$work/a-file-with-a-rather-long-name-for-its-values.txt"
printf 'one two three\nfour five six seven\n' >"$file"
start_editor "$file"
w=$(window '^a-file-with') || fail "no window for the file"
xdotool windowmove --sync "$w" 0 0 2>/dev/null || true
xdotool windowsize --sync "$w" 1600 1150 2>/dev/null || true
sleep 0.5
xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | sort >"$work/before"
type_into "$w" ctrl+i
i=0
panel=
while [ $i -lt 100 ] && [ -z "$panel" ]; do
    panel=$(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | sort | comm -13 "$work/before" - | head -n 1)
    [ -n "$panel" ] || sleep 0.1
    i=$((i + 1))
done
[ -n "$panel" ] || fail "Ctrl+I showed no information panel"
# The counts arrive from the background; the panel grows to fit them.
sleep 1.5
info=$(xwininfo -id "$panel")
x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
width=$(echo "$info" | sed -n 's/.*Width: *//p')
height=$(echo "$info" | sed -n 's/.*Height: *//p')
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1600 ] && [ $((y + height)) -le 1200 ] ||
    fail "the information panel lies off the screen: ${width}x${height} at $x,$y"
screenshot "$work/info.png"
# Dark pixels (text) in the right half of the panel: the values are there to read.
half=$((width / 2))
dark=$(convert "$work/info.png" -crop "${half}x${height}+$((x + half))+${y}" +repage -colorspace Gray \
    -fx 'p < 0.4 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
[ "$dark" -gt 100 ] || fail "the values of the information panel show no text ($dark dark pixels)"
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
