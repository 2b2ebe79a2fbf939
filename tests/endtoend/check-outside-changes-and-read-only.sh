# Another program writes the open file: the editor asks, and neither autosave nor Ctrl+S writes
# over the change unasked; a second change while the question is open is asked about after it.
# A file the user may not write (as an ordinary user) opens read-only and is never replaced.
# A session of frames far off the screen (under a stored sort order outside its values) brings
# every window back on the screen, and a file URL holding a NUL, from the session or the bus,
# opens nothing.
question="changed by another application"
# Waits up to 30 s until window $1 is no longer shown.
gone() {
    i=0
    while xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; do
        [ $i -ge 300 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
file="$work/c.txt"
# Another program's save, in one step (a write in place may be seen as two changes, each asked about).
outside() { printf '%s\n' "$1" >"$work/c.new" && mv "$work/c.new" "$file"; }
outside v1
printf 'other\n' >"$work/d.txt"

# Autosave on (the default): unanswered, the question keeps autosave off the other program's text.
start_editor "$file" "$work/d.txt"
doc=$(window '^c\.txt') || fail "no window for c.txt"
window '^d\.txt' >/dev/null || fail "no window for d.txt"
type_into "$doc" A
outside v2
alert=$(window "$question") || fail "no question about the outside change"
sleep 6.5
grep -qx v2 "$file" || fail "autosave wrote over the outside change: $(cat "$file")"
# A second change while asked: Keep Changes, and it is asked about again; Revert reads it.
outside v3
type_into "$alert" Return
gone "$alert" || fail "the question did not close"
alert=$(window "$question") || fail "the change made while asking was not asked about"
type_into "$alert" shift+Tab space
gone "$alert" || fail "the second question did not close"
type_into "$doc" B ctrl+s
printf 'Bv3\n' >"$work/expected"
holds "$file" "$work/expected" || fail "Revert did not read the latest change: $(cat "$file")"

type_into "$doc" ctrl+q
ends "$pid" || fail "the editor did not quit"

# Autosave off, a sort order outside its values, and a session of frames off every screen and of
# a URL holding a NUL.
printf '{"AutoSave": false, "SortDocuments": 4, "WindowFrame DocumentWindowAutosaveFrame": "%s"}\n' \
    '{{0, 0}, {2000000000, 2000000000}}' >"$XDG_CONFIG_HOME/Tervane/Settings.json"
printf 'e\n' >"$work/e.txt"
cat >"$XDG_STATE_HOME/Tervane/Session.json" <<SESSION
{"windows": [
    {"frame": "{{22, 22}, {900, 640}}", "state": {}, "url": "file://$work/e.txt%00.bak"},
    {"frame": "{{0, 0}, {2000000000, 2000000000}}", "state": {}, "url": "file://$work/d.txt"},
    {"frame": "{{-50000, -50000}, {900, 640}}", "state": {}, "url": "file://$file"}
]}
SESSION
start_editor
doc=$(window '^c\.txt') || fail "c.txt was not restored"
other=$(window '^d\.txt') || fail "d.txt was not restored"
# Each window is at most the screen's size (the 1600x1200 screen of run.sh) and placed at its
# top-left corner with the frame the window manager puts around it, title bar included.
for id in "$doc" "$other"; do
    info=$(xwininfo -id "$id")
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
    width=$(echo "$info" | sed -n 's/.*Width: *//p')
    height=$(echo "$info" | sed -n 's/.*Height: *//p')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *[0-9]*, *\([0-9]*\),.*/\1 \2/p')
    left=${extents% *} top=${extents#* }
    [ "$width" -le 1600 ] && [ "$height" -le 1200 ] && [ $((x - ${left:-0})) -eq 0 ] &&
        [ $((y - ${top:-0})) -eq 0 ] ||
        fail "a restored window is off the screen: ${width}x$height at $x,$y in a frame of $extents"
done

# Kept changes over an outside change: Ctrl+S asks before it writes.
type_into "$doc" C
outside v4
alert=$(window "$question") || fail "no question about the outside change with autosave off"
type_into "$alert" Return
gone "$alert" || fail "the question did not close"
type_into "$doc" ctrl+s
alert=$(window "$question") || fail "Ctrl+S did not ask before writing over the outside change"
grep -qx v4 "$file" || fail "Ctrl+S wrote before asking: $(cat "$file")"
type_into "$alert" Return
printf 'CBv3\n' >"$work/expected"
holds "$file" "$work/expected" || fail "Save Anyway did not save: $(cat "$file")"

# A file URL whose path holds a NUL, from the session or the bus, opens nothing, not the file of
# the path before it.
printf 'f\n' >"$work/f.txt"
open() {
    gdbus call --session --dest org.tervane.Tervane --object-path /org/tervane/Tervane \
        --method org.freedesktop.Application.Open "['$1']" '{}' >/dev/null
}
open "file://$work/e.txt%00.bak" || fail "the bus refused the call"
open "file://$work/f.txt" || fail "the bus refused the call"
window '^f\.txt' >/dev/null || fail "a bus request did not open f.txt"
! xdotool search --name '^e\.txt' >/dev/null || fail "a URL holding a NUL opened the file before it"
type_into "$doc" ctrl+q
ends "$pid" || fail "the editor did not quit"

# As an ordinary user (the checks run as root, who may write anything): a 0444 file of the user's
# and root's 0644 file in the user's folder open read-only, autosave leaves both alone, and
# Ctrl+S explains and offers Save As….
user="$work/user"
mkdir -p "$user/home" "$user/config" "$user/data" "$user/state" "$user/cache" "$user/runtime"
printf 'read only\n' >"$user/ro.txt"
chmod 0444 "$user/ro.txt"
printf 'foreign\n' >"$user/foreign.txt"
cp "$user/ro.txt" "$work/ro.original"
cp "$user/foreign.txt" "$work/foreign.original"
owner=$(stat -c %U "$user/foreign.txt")
cp "${XAUTHORITY:-/dev/null}" "$user/Xauthority"
files="$user/ro.txt"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$user"
    chown root:root "$user/foreign.txt"
    chmod 711 "$work"
    chmod 700 "$user/runtime"
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups
    files="$files $user/foreign.txt"
else
    echo "end to end ($check): not root, so no file of another user: the foreign file is left out"
    set --
fi
before=$(stat -c %i "$user/ro.txt")
# Its own home and folders, no session bus of root's.
"$@" env HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" \
    XDG_STATE_HOME="$user/state" XDG_CACHE_HOME="$user/cache" XDG_RUNTIME_DIR="$user/runtime" \
    XAUTHORITY="$user/Xauthority" DBUS_SESSION_BUS_ADDRESS="unix:path=$user/no-bus" \
    "$binary" $files >"$log" 2>&1 &
pid=$!
ro=$(window '^ro\.txt \(read-only\)') || fail "ro.txt did not open marked read-only"
type_into "$ro" X
if [ -n "${files#"$user/ro.txt"}" ]; then
    foreign=$(window '^foreign\.txt \(read-only\)') || fail "root's file did not open marked read-only"
    type_into "$foreign" Y
fi
sleep 6
cmp -s "$user/ro.txt" "$work/ro.original" && [ "$(stat -c %i "$user/ro.txt")" = "$before" ] ||
    fail "autosave replaced the read-only file"
cmp -s "$user/foreign.txt" "$work/foreign.original" && [ "$(stat -c %U "$user/foreign.txt")" = "$owner" ] ||
    fail "autosave replaced root's file"
type_into "$ro" ctrl+s
alert=$(window 'ro\.txt.* is read-only') || fail "Ctrl+S did not explain that the file is read-only"
type_into "$alert" Return
panel=$(window '^Save As') || fail "Save As… did not open the save panel"
type_into "$panel" Escape
gone "$panel" || fail "the save panel did not close"
cmp -s "$user/ro.txt" "$work/ro.original" || fail "the read-only file changed"
kill "$pid"
ends "$pid" || fail "the editor did not end"
echo "end to end ($check): passed"
