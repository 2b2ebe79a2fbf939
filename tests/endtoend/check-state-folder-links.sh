# The state folder (drafts, save records, session) as a link, as dotfile managers leave it: to a
# private folder of the user it is followed and crash protection works; to a folder others may
# write it is refused, and the launch says that crash protection is off. A link planted under a
# draft's name is never opened as a document nor written through.
mkdir -p "$XDG_STATE_HOME"
printf 'note\n' >"$work/note.txt"
printf 'victim\n' >"$work/victim.txt"
cp "$work/victim.txt" "$work/victim.expected"

mkdir -m 777 "$work/shared-state"
ln -s "$work/shared-state" "$XDG_STATE_HOME/Tervane"
start_editor "$work/note.txt"
window '^Crash protection is off' >/dev/null || fail "no alert that crash protection is off"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed"
[ -z "$(ls -A "$work/shared-state")" ] || fail "state was kept in the refused folder: $(ls -A "$work/shared-state")"

rm "$XDG_STATE_HOME/Tervane"
mkdir -m 755 "$work/dotfiles"
ln -s "$work/dotfiles" "$XDG_STATE_HOME/Tervane"
mkdir -p "$work/dotfiles/Drafts"
ln -s "$work/victim.txt" "$work/dotfiles/Drafts/draft-0123456789abcdef0123456789abcdef"
start_editor "$work/note.txt"
doc=$(window '^note\.txt') || fail "no window for note.txt"
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Crash protection is off' 2>/dev/null)" ] ||
    fail "crash protection is off with a link to the user's own folder"
[ -z "$(xdotool search --onlyvisible --name '^Untitled' 2>/dev/null)" ] || fail "a planted link opened as a draft"
type_into "$doc" ctrl+n
new=$(window '^Untitled') || fail "no new document"
type_into "$new" k e p t
sleep 1.5
grep -qsx kept "$work/dotfiles/Drafts"/draft-* || fail "no draft in the linked state folder"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed again"
cmp -s "$work/victim.txt" "$work/victim.expected" || fail "the planted link's target was written"
[ "$(stat -c %a "$work/dotfiles")" = 700 ] || fail "the linked state folder was not made private"
echo "end to end ($check): passed"
