# Opens a C file of control-flow keywords and numbers and checks on a screenshot that both are drawn
# in colours of their own (the default theme draws keywords blue and numbers amber), not in the
# text colour.
source="$work/loop.c"
i=0
while [ $i -lt 30 ]; do
    echo "while (1) { if (n > 12345) break; else return 67890; }" >>"$source"
    i=$((i + 1))
done
start_editor "$source"
w=$(window '^loop\.c') || fail "no window for loop.c"
sleep 2
screenshot "$work/colors.png"
[ -s "$work/colors.png" ] || fail "no screenshot"
# Pixels whose blue leads green by far (keywords; the sidebar's selection does not) and pixels whose
# red leads blue by far with some green (numbers).
blue=$(convert "$work/colors.png" -fx '(b > r + 0.3 && b > g + 0.3) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
amber=$(convert "$work/colors.png" -fx '(r > b + 0.4 && g > b + 0.2 && r > 0.5) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
echo "keyword pixels $blue, number pixels $amber"
[ "$blue" -gt 500 ] || fail "keywords are not coloured ($blue blue pixels)"
[ "$amber" -gt 500 ] || fail "numbers are not coloured ($amber amber pixels)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
