# A start with a C file: the first window shows the file's text coloured (the syntax definitions are
# read while the program starts) and carries the program's built-in icon (set once the first frame
# is drawn).
source="$work/start.c"
awk 'BEGIN { for (i = 0; i < 40; i++) print "while (1) { if (n > 12345) break; else return 67890; }" }' >"$source"
start_editor "$source"
w=$(window '^start\.c') || fail "no window for start.c"

# The window manager's view of the icon: one "Icon (W x H):" block per size.
icon_sizes() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' '; }
# Qt hands the window system the sizes up to 128 pixels.
expected='Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) '
i=0
until [ "$(icon_sizes "$w")" = "$expected" ]; do
    [ $i -ge 100 ] && fail "the window's icon is not the program's: $(icon_sizes "$w")"
    sleep 0.1; i=$((i + 1))
done

# Keywords in the default theme's blue: the text was coloured as C.
i=0
while :; do
    screenshot "$work/start.png"
    blue=$(convert "$work/start.png" -fx '(b > r + 0.3 && b > g + 0.3) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
    [ "$blue" -gt 200 ] && break
    [ $i -ge 60 ] && fail "the text was not coloured as C ($blue keyword pixels)"
    sleep 0.5; i=$((i + 1))
done

! grep -q "closure failed" "$log" || fail "work deferred at start failed"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
