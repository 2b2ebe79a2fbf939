# With "Print header" on, opens a C file, presses Ctrl+P and saves the pages through the print
# panel's "Save as PDF…"; the PDF reads back with the text and the page header.
source_file="$work/hello.c"
pdf="$work/hello.pdf"
i=1
: >"$source_file"
while [ $i -le 80 ]; do printf 'int value%d = %d;\n' $i $i >>"$source_file"; i=$((i + 1)); done

mkdir -p "$XDG_CONFIG_HOME/Tervane"
printf '{"PrintHeader": true}\n' >"$XDG_CONFIG_HOME/Tervane/Settings.json"

start_editor "$source_file"
main=$(window '^hello\.c') || fail "no window for hello.c"
type_into "$main" ctrl+p
panel=$(window '^Print$') || fail "Ctrl+P opened no print panel"
# Printer… has the focus; Save as PDF… is the next button.
type_into "$panel" Tab space
dialog=$(window '^Save as PDF') || fail "Save as PDF… asked for no file"
type_into "$dialog" ctrl+a
xdotool type --delay 20 "$pdf"
type_into "$dialog" Return
i=0
while [ ! -s "$pdf" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$pdf" ] || fail "no PDF written"
sleep 0.5
text=$(pdftotext -layout "$pdf" -) || fail "the PDF does not read back"
echo "$text" | grep -q 'int value1 = 1;' || fail "the first line is missing from the PDF: $text"
echo "$text" | grep -q 'int value80 = 80;' || fail "the last line is missing from the PDF"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -ge 2 ] || fail "80 lines printed on $pages page(s)"
echo "$text" | grep -Eq "^ *$pages +• +hello\.c +•" || fail "no header on the last page: $text"
type_into "$main" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
