# A dark screen theme with "Print syntax colors" on: Ctrl+P, Landscape chosen in the print panel's
# orientation pop-up, Save as PDF…; the PDF has landscape pages set in a monospaced font, and its
# text is dark on white, not the theme's pale colours.
source_file="$work/dark.c"
pdf="$work/dark.pdf"
i=1
: >"$source_file"
while [ $i -le 60 ]; do printf 'const char *text%d = "a string literal of some length";\n' $i >>"$source_file"; i=$((i + 1)); done
mkdir -p "$XDG_CONFIG_HOME/Tervane"
# The ninth shipped theme is dark, with pale yellow strings.
printf '{"CurrentTheme": 8, "PrintSyntaxColours": true}\n' >"$XDG_CONFIG_HOME/Tervane/Settings.json"

start_editor "$source_file"
main=$(window '^dark\.c') || fail "no window for dark.c"
type_into "$main" ctrl+p
panel=$(window '^Print$') || fail "Ctrl+P opened no print panel"
# Printer… has the focus; the orientation pop-up is just before it, Save as PDF… just after.
type_into "$panel" shift+Tab Down Tab Tab space
dialog=$(window '^Save as PDF') || fail "Save as PDF… asked for no file"
type_into "$dialog" ctrl+a
xdotool type --delay 20 "$pdf"
type_into "$dialog" Return
i=0
while [ ! -s "$pdf" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$pdf" ] || fail "no PDF written"
sleep 0.5
size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
echo "$size" | awk '{ exit !($1 > $2) }' || fail "the pages are not landscape: $size"
pdftotext -layout "$pdf" - | grep -Eq 'text60 += +"a string' || fail "the last line is missing from the PDF"
pdffonts "$pdf" | grep -Eiq 'mono' || fail "no monospaced font in the PDF: $(pdffonts "$pdf")"
# White paper, and strings as dark as text must be to read: the theme's pale yellow prints no pixel
# darker than its own colour (about 0.84 grey), wherever the page is rendered. The crop lies inside
# the string literals of every line (the page at 72 dpi).
pdftoppm -r 72 -f 1 -l 1 -png "$pdf" "$work/page"
page=$(ls "$work"/page*.png | head -n 1)
paper=$(convert "$page" -colorspace gray -format '%[fx:mean]' info:)
strings=$(convert "$page" -crop 200x400+190+20 -colorspace gray -format '%[fx:minima]' info:)
echo "$paper $strings" | awk '{ exit !($1 > 0.85 && $2 < 0.6) }' ||
    fail "not dark text on white paper (page mean $paper, darkest string pixel $strings)"
type_into "$main" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
