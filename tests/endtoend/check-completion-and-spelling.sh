# Ctrl+Space completes the partial word before the caret with a word of the text, and with
# "Suggest automatically" on the list comes by itself when typing pauses; with the stored
# quote and dash switches on, typed quotes curl and two hyphens become a dash; and with spell
# checking on a right-click on a misspelled word offers its guesses: the one chosen replaces the
# word in the saved file.
doc="$work/words.txt"
printf 'second\nsec' >"$doc"
mkdir -p "$XDG_CONFIG_HOME/Tervane"
echo '{"ShowSidebar": false, "ShowLineNumbers": false, "ShowStatusBar": false,
 "CompleteSuggestAutomatically": true, "CompleteAutoAfterDelay": 0.4,
 "AutomaticQuoteSubstitution": true, "AutomaticDashSubstitution": true}' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
start_editor "$doc"
w=$(window '^words\.txt') || fail "no window for words.txt"
sleep 1
type_into "$w" ctrl+End ctrl+space
sleep 0.5
screenshot "$work/completion.png"
type_into "$w" Return
# "Suggest automatically": the list comes by itself once typing pauses after "sec".
type_into "$w" Return s e c
sleep 1
type_into "$w" Return space quotedbl a minus minus b quotedbl ctrl+s
printf 'second\nsecond\nsecond \342\200\234a\342\200\224b\342\200\235' >"$work/completed"
holds "$doc" "$work/completed" || fail "the word was not completed, or quotes and dashes stayed: $(od -c "$doc" | head -3)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"

# Twenty lines of the same misspelled words: a click at the start of the third line or so hits the
# first word of whichever line lies there.
doc="$work/spelling.txt"
: >"$doc"
i=0
while [ $i -lt 20 ]; do
    echo "wrold wrold wrold" >>"$doc"
    i=$((i + 1))
done
echo '{"ShowSidebar": false, "ShowLineNumbers": false, "ShowStatusBar": false, "ContinuousSpellChecking": true}' \
    >"$XDG_CONFIG_HOME/Tervane/Settings.json"
rm -rf "$XDG_STATE_HOME/Tervane"
start_editor "$doc"
w=$(window '^spelling\.txt') || fail "no window for spelling.txt"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$w")"
screenshot "$work/underlined.png"
red='(r > 0.8 && g < 0.3 && b < 0.3) ? 1 : 0'
count=$(convert "$work/underlined.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fx "$red" \
    -format '%[fx:int(mean*w*h)]' info:)
[ "$count" -gt 100 ] || fail "misspelled words are not underlined ($count red pixels)"
x=$((X + 20))
y=$((Y + 64))
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool mousemove "$x" "$y" click 3
sleep 0.7
screenshot "$work/context-menu.png"
# The first item is Hunspell's first guess, "world".
xdotool mousemove $((x + 30)) $((y + 12)) click 1
sleep 0.3
type_into "$w" ctrl+s
i=0
until [ "$(grep -c '^world wrold wrold$' "$doc")" = 1 ] && [ "$(grep -c '^wrold wrold wrold$' "$doc")" = 19 ]; do
    [ $i -ge 50 ] && fail "no guess replaced the word: $(head -5 "$doc")"
    sleep 0.1; i=$((i + 1))
done
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
