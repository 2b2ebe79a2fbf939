# What was typed a moment before the editor is ended from outside is on disk when it starts again:
# TERM (logout, shutdown, kill) quits without questions after writing the file's autosave, the new
# document's draft and the session; KILL gives no chance, and loses no more than about a second.
# With autosave off a file's edits are kept in a draft: they come back in its window after a KILL.
edited="$work/edited.txt"
printf 'abc\n' >"$edited"
drafts="$XDG_STATE_HOME/Tervane/Drafts"
draft_holds() {
    i=0
    while [ $i -lt 100 ]; do
        grep -qsx "$1" "$drafts"/draft-* && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

start_editor "$edited"
window=$(window '^edited\.txt') || fail "no window for edited.txt"
type_into "$window" ctrl+End BackSpace BackSpace
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end on TERM"
printf 'ab' >"$work/expected"
cmp -s "$edited" "$work/expected" || fail "the character deleted before TERM is still in the file: $(od -c "$edited")"

# The session written on TERM brings the window back; a new document typed into and ended at once.
start_editor
window=$(window '^edited\.txt') || fail "the window of edited.txt did not come back after TERM"
type_into "$window" ctrl+n
new=$(window '^Untitled') || fail "no new document"
type_into "$new" t y p e d
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end on TERM with a new document"
draft_holds 'typed' || fail "no draft holds the text typed just before TERM"

# KILL: a second and a half after the last key the draft already holds it.
start_editor
new=$(window '^Untitled') || fail "the new document did not come back after TERM"
type_into "$new" End space m o r e
sleep 1.5
kill -KILL "$pid"
ends "$pid" || fail "the editor did not end when killed"
draft_holds 'typed more' || fail "the text typed 1.5 s before KILL is lost: $(cat "$drafts"/draft-* 2>&1)"
[ "$(ls "$drafts" | grep -c '^draft-[0-9a-f]*$')" -eq 1 ] || fail "the draft was not taken over by the restored document"

start_editor
new=$(window '^Untitled') || fail "the new document did not come back after KILL"
window '^edited\.txt' >/dev/null || fail "the window of edited.txt did not come back after KILL"
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end on the last TERM"
draft_holds 'typed more' || fail "the restored draft changed without typing"

# Autosave off: the file is not written, its edits are in a draft; after a KILL they come back in
# the file's window, and Ctrl+S writes them.
rm -f "$drafts"/draft-*
printf '{"AutoSave": false}\n' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
start_editor "$edited"
window=$(window '^edited\.txt') || fail "no window for edited.txt with autosave off"
type_into "$window" ctrl+End x y
sleep 1.5
kill -KILL "$pid"
ends "$pid" || fail "the editor did not end when killed with autosave off"
cmp -s "$edited" "$work/expected" || fail "autosave off, yet the file was written: $(od -c "$edited")"
draft_holds 'abxy' || fail "no draft holds the file's edits typed 1.5 s before KILL"
start_editor
window=$(window '^edited\.txt') || fail "the window of edited.txt did not come back with its edits"
type_into "$window" ctrl+s
printf 'abxy' >"$work/expected"
holds "$edited" "$work/expected" || fail "the restored edits were not saved: $(od -c "$edited")"
kill -TERM "$pid"
ends "$pid" || fail "the editor did not end after saving"
[ "$(ls "$drafts" | grep -c '^draft-[0-9a-f]*$')" -eq 0 ] || fail "the draft of the saved file was left"
echo "end to end ($check): passed"
