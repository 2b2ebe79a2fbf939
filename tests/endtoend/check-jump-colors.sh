# Opens a long C file whose first line opens a block comment that only its last line closes, and
# jumps to the end: the last page is drawn as a comment, with keywords coloured only after the
# closing on the last line, as a walk from the top colours it. Removing the opening at the top
# turns the whole last page into coloured code; typing it again makes it a comment again.
source="$work/long.c"
awk 'BEGIN { print "/* opened at the top"; for (i = 0; i < 60000; i++) print "while (1) { if (n > 12345) break; else return 67890; }"; print "*/ while (1) { if (n > 12345) break; else return 67890; }" }' >"$source"
cp "$source" "$work/long.expected"
start_editor "$source"
w=$(window '^long\.c') || fail "no window for long.c"

# Pixels whose blue leads red and green by more than 30 %: the default theme's keywords. Channel
# differences rather than -fx, which takes seconds per screenshot on a busy machine.
blue() {
    screenshot "$work/page.png"
    convert "$work/page.png" -write mpr:page +delete \
        \( \( mpr:page -channel B -separate \) \( mpr:page -channel R -separate \) +channel \
           -compose Minus_Src -composite -threshold 30% \) \
        \( \( mpr:page -channel B -separate \) \( mpr:page -channel G -separate \) +channel \
           -compose Minus_Src -composite -threshold 30% \) \
        -compose Multiply -composite -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Waits up to 60 s until the keyword pixels satisfy the test given ("-gt N", "-lt N"); prints them.
blue_until() {
    i=0
    while :; do
        n=$(blue)
        [ "$n" "$1" "$2" ] && { echo "$n"; return 0; }
        [ $i -ge 120 ] && { echo "$n"; return 1; }
        sleep 0.5; i=$((i + 1))
    done
}

# The first page is all comment: what is blue there is not a keyword (the window's own blue).
sleep 2
base=$(blue)
started=$(date +%s)
type_into "$w" ctrl+End
# The last line's keywords show once the page is coloured; the lines above it stay a comment.
comment=$(blue_until -gt $((base + 100))) || fail "the last line was never coloured ($comment keyword pixels, $base at the top)"
sleep 1
comment=$(( $(blue) - base ))
echo "keyword pixels with the comment open: $comment, after $(($(date +%s) - started)) s"

type_into "$w" ctrl+Home Delete Delete ctrl+End
code=$(blue_until -gt $((base + comment * 8))) || fail "with the comment's opening removed the last page stays a comment ($code keyword pixels, $comment before)"
code=$((code - base))
echo "keyword pixels with it removed: $code"

type_into "$w" ctrl+Home slash asterisk ctrl+End
again=$(blue_until -lt $((base + code / 4))) || fail "with the opening typed again the last page stays code ($again keyword pixels)"
sleep 1
again=$(( $(blue) - base ))
echo "keyword pixels with it typed again: $again"
[ "$again" -gt $((comment / 2)) ] && [ "$again" -lt $((comment * 2)) ] ||
    fail "with the opening typed again the last page does not look as it did ($again keyword pixels, $comment before)"

type_into "$w" ctrl+s
holds "$source" "$work/long.expected" || fail "the saved file differs: $(head -c 40 "$source")"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed ($comment / $code / $again keyword pixels)"
