# A fresh start seeds the default snippets: one goes into the document from the Tools menu. Then a
# command with "%%s" over a selection that holds shell syntax receives it as one argument, and none
# of it runs.
doc="$work/notes.txt"
printf 'x $(touch %s/owned) `touch %s/owned2` '"'"'q'"'"' ; echo ran > %s/owned3\n' "$work" "$work" "$work" >"$doc"
printf '' >"$work/args.txt"
mkdir -p "$XDG_CONFIG_HOME/Tervane"
# Only the commands are given: the snippets are left to the seeding.
cat >"$XDG_CONFIG_HOME/Tervane/Settings.json" <<JSON
{"Commands": [{"name": "Arguments", "text": "printf '[%s]' %%s > '$work/args.txt'", "suppressCommandResult": true}]}
JSON

start_editor "$doc"
w=$(window '^notes\.txt') || fail "no window for notes.txt"
sleep 1
# Opens the Tools menu from the menu bar (File, then four to the right).
tools_menu() {
    xdotool windowactivate --sync "$w" 2>/dev/null || true
    xdotool mousemove --window "$w" 12 10 click 1
    sleep 0.4
    for k in Right Right Right Right; do xdotool key "$k"; sleep 0.1; done
}
# The whole text, then the last command of the Commands submenu (the second item).
type_into "$w" ctrl+a
tools_menu
for k in Down Right Up Return; do xdotool key "$k"; sleep 0.2; done
i=0
while [ ! -s "$work/args.txt" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 0.5
{ printf '['; cat "$doc"; printf ']'; } >"$work/args.expected"
cmp -s "$work/args.txt" "$work/args.expected" || fail "the command got: $(cat "$work/args.txt")"
for f in owned owned2 owned3; do [ ! -e "$work/$f" ] || fail "document text ran ($f)"; done

# The last of the seeded snippets ("Shell Script") goes in at the end of the text.
type_into "$w" ctrl+End
tools_menu
for k in Right Up Return; do xdotool key "$k"; sleep 0.2; done
type_into "$w" ctrl+s
printf '#!/bin/sh\nset -eu\n\n' >"$work/snippet"
i=0
until tail -c 19 "$doc" | cmp -s - "$work/snippet"; do
    [ $i -ge 100 ] && { screenshot "$work/snippet.png"; fail "no snippet inserted: $(tail -c 40 "$doc" | od -c | head)"; }
    sleep 0.1; i=$((i + 1))
done
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
