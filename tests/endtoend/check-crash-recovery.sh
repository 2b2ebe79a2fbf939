# Opens a file and types into a new document, waits for its draft and the session, kills the editor
# with SIGKILL and starts it again: the new document comes back holding its text, and the file's
# window comes back too.
kept="$work/kept.txt"
printf 'kept\n' >"$kept"
drafts="$XDG_STATE_HOME/Tervane/Drafts"

start_editor "$kept"
window=$(window '^kept\.txt') || fail "no window for kept.txt"
type_into "$window" ctrl+n
new=$(window '^Untitled') || fail "no new document"
type_into "$new" d r a f t space t e x t
# The draft is written within a second of typing, the session naming it and the file a moment later.
# A function, so that the drafts are listed anew on each try.
drafted() { grep -qs "$1" "$drafts"/draft-*; }
eventually drafted 'draft text' || fail "no draft holds the typed text"
draft=$(basename "$(grep -ls 'draft text' "$drafts"/draft-*)")
named() { grep -qs "\"$draft\"" "$XDG_STATE_HOME/Tervane/Session.json" &&
    grep -qs 'kept\.txt' "$XDG_STATE_HOME/Tervane/Session.json"; }
eventually named || fail "the session does not name the draft and kept.txt"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed"

start_editor
new=$(window '^Untitled') || fail "the new document did not come back"
window '^kept\.txt' >/dev/null || fail "the window of kept.txt did not come back"
# The restored document holds the text: what it keeps from now on is that text, typed on.
type_into "$new" End exclam
eventually drafted 'draft text!' || fail "the restored document does not hold the typed text"
[ "$(ls "$drafts" | grep -c '^draft-[0-9a-f]*$')" -eq 1 ] || fail "the draft was not taken over by the restored document"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed again"
echo "end to end ($check): passed"
