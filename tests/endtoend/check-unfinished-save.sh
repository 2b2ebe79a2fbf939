# A save killed part way left a torn file that this start cannot finish (its writes stop short,
# as on a full disk): an alert names the file and where its new contents are. The next start
# that can write finishes it.
file="$work/linked.txt"
head -c 300000 /dev/zero | tr '\0' n >"$work/expected"
cp "$work/expected" "$work/.tervane-save-5e6f"
head -c 300000 /dev/zero | tr '\0' o >"$file"
ln "$file" "$work/other-name.txt"
saves="$XDG_STATE_HOME/Tervane/Saves"
mkdir -p "$saves"
complete_save_record "$file" "$work/.tervane-save-5e6f" "$saves/0123456789abcdef-0.save"

# Files may grow to 100 KiB only; past that a write fails instead of ending the editor.
(trap '' XFSZ; ulimit -f 100; exec "$binary") >"$log" 2>&1 &
pid=$!
window '^An interrupted save could not be finished' >/dev/null || fail "no alert of the unfinished save"
[ -e "$work/.tervane-save-5e6f" ] || fail "the new contents were removed although not written"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed"

start_editor "$file"
window '^linked\.txt' >/dev/null || fail "no window for linked.txt"
cmp -s "$work/other-name.txt" "$work/expected" || fail "the torn file was not finished at the next start"
[ ! -e "$work/.tervane-save-5e6f" ] || fail "the new contents were left beside the finished file"
[ -z "$(xdotool search --onlyvisible --name '^An interrupted save' 2>/dev/null)" ] ||
    fail "an alert of an unfinished save although it was finished"
kill -9 "$pid"
ends "$pid" || fail "the editor did not end when killed again"
echo "end to end ($check): passed"
