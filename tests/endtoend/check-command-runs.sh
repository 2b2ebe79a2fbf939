# Commands in the running editor: a hostile file name and selection reach the commands as plain
# values; a command that lasts shows that it runs and its Cancel ends it; results open in windows
# of their own beside the document, which stays the commands' target; quitting (also by a TERM
# signal) ends what still runs.
hostile='x"; cd; touch PWNED1; ".txt'
doc="$work/$hostile"
printf 'a\nEOF\ncd; touch PWNED3\n' >"$doc"
mkdir -p "$XDG_CONFIG_HOME/Tervane"
python3 - "$work" "$XDG_CONFIG_HOME/Tervane/Settings.json" <<'PY'
import json, sys
work, settings = sys.argv[1], sys.argv[2]
commands = [
    {"name": "A Values", "suppressCommandResult": True,
     "text": "echo \"Lines: $(wc -l < %%p)\" > '" + work + "/lines.txt'\n"
             "cat <<EOF > '" + work + "/heredoc.txt'\n%%s\nEOF\n"
             "printf '[%s]' \"`printf %s %%s`\" > '" + work + "/ticks.txt'"},
    {"name": "B Sleep", "text": "echo $$ > '" + work + "/sleep.pid'; echo started; sleep 600"},
    {"name": "C Path", "text": "printf '%s\\n' %%p | tee -a '" + work + "/paths.txt'"},
]
json.dump({"Commands": commands}, open(settings, "w"))
PY
start_editor "$doc"
w=$(window '^x"; cd') || fail "no window for the document"
sleep 1
# Opens the Tools menu from the menu bar of window $1, else the document's (File, then four to
# the right).
tools_menu() {
    m=${1:-$w}
    xdotool windowactivate --sync "$m" 2>/dev/null || true
    xdotool mousemove --window "$m" 12 10 click 1
    sleep 0.4
    for k in Right Right Right Right; do xdotool key "$k"; sleep 0.1; done
}
# Waits up to 30 s for file $1 to hold something.
filled() {
    i=0
    while [ ! -s "$1" ]; do
        [ $i -ge 300 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
# Whether a process of group $1 still runs (one that ended and waits to be reaped does not count).
group_runs() { ps -e -o pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'; }
# Waits up to 10 s for group $1 to end.
group_ends() {
    i=0
    while group_runs "$1"; do
        [ $i -ge 100 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}

# The whole text as the selection, the file's hostile name as %%p: each reaches its command as
# the value it is, in a $(…), a here-document and backquotes.
type_into "$w" ctrl+a
tools_menu
for k in Down Right Up Up Up Return; do xdotool key "$k"; sleep 0.2; done
filled "$work/ticks.txt" || fail "the command did not run"
sleep 0.3
printf 'Lines: 3\n' >"$work/lines.expected"
printf 'a\nEOF\ncd; touch PWNED3\n\n' >"$work/heredoc.expected"
printf '[a\nEOF\ncd; touch PWNED3]' >"$work/ticks.expected"
for f in lines heredoc ticks; do
    cmp -s "$work/$f.txt" "$work/$f.expected" || fail "$f: the command got $(od -c "$work/$f.txt" | head -3)"
done
[ -z "$(find "$work" -name 'PWNED*')" ] || fail "a value ran: $(find "$work" -name 'PWNED*')"

# A command that lasts: its result window says so, and its Cancel ends it and what it started.
tools_menu
for k in Down Right Up Up Return; do xdotool key "$k"; sleep 0.2; done
filled "$work/sleep.pid" || fail "the lasting command did not start"
r=$(window '^Command Result$') || fail "no result window while the command runs"
leader=$(cat "$work/sleep.pid")
group_runs "$leader" || fail "the lasting command is not running"
eval "$(xdotool getwindowgeometry --shell "$r")"
xdotool windowactivate --sync "$r" 2>/dev/null || true
xdotool mousemove --window "$r" $((WIDTH - 49)) $((HEIGHT - 20)) click 1
group_ends "$leader" || { screenshot "$work/cancel.png"; fail "Cancel did not end the command"; }

# The result window's menus act on the document behind it: %%p is the document's path, not a
# temporary file's, and each result window cascades from the one before.
results="$r"
for n in 1 2; do
    tools_menu "$(echo "$results" | tail -n 1)"
    for k in Down Right Up Return; do xdotool key "$k"; sleep 0.2; done
    i=0
    while [ "$(xdotool search --onlyvisible --name '^Command Result$' | wc -l)" -le "$n" ]; do
        [ $i -ge 100 ] && fail "no result window for run $n"
        sleep 0.1; i=$((i + 1))
    done
    results=$(xdotool search --onlyvisible --name '^Command Result$')
done
printf '%s\n%s\n' "$doc" "$doc" >"$work/paths.expected"
holds "$work/paths.txt" "$work/paths.expected" || fail "the commands did not get the document: $(cat "$work/paths.txt")"
previous=
for id in $results; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ -n "$previous" ]; then
        [ "$X" = $((${previous% *} + 22)) ] && [ "$Y" = $((${previous#* } + 22)) ] ||
            { screenshot "$work/cascade.png"; fail "results do not cascade: $previous then $X $Y"; }
    fi
    previous="$X $Y"
done

# Quitting with a command still running ends it.
rm -f "$work/sleep.pid"
tools_menu
for k in Down Right Up Up Return; do xdotool key "$k"; sleep 0.2; done
filled "$work/sleep.pid" || fail "the lasting command did not start again"
leader=$(cat "$work/sleep.pid")
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
group_ends "$leader" || fail "the command outlived the editor"

# So does a TERM signal, as at logout.
rm -f "$work/sleep.pid"
start_editor "$doc"
w=$(window '^x"; cd') || fail "no window for the document after the restart"
sleep 1
tools_menu
for k in Down Right Up Up Return; do xdotool key "$k"; sleep 0.2; done
filled "$work/sleep.pid" || fail "the lasting command did not start after the restart"
leader=$(cat "$work/sleep.pid")
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end on TERM"
group_ends "$leader" || fail "the command outlived the editor's TERM"
echo "end to end ($check): passed"
