# Shared steps of the end-to-end checks, sourced by each check-*.sh inside the virtual display,
# the window manager and the private session bus that run.sh sets up.
# The check is given the editor binary as $binary and a private folder as $work.
log="$work/tervane.log"
# The folder of the checks, for the helpers beside them (accessibility.py).
checks=$(cd "$(dirname "$3")" && pwd)
fail() { echo "end to end ($check): $*" >&2; echo "--- editor output:" >&2; cat "$log" >&2 || true; exit 1; }

# Waits up to 30 s for a visible window whose name matches $1; prints its id.
window() {
    i=0
    while [ $i -lt 300 ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
# Waits up to 30 s until file $1 holds the bytes of file $2.
holds() {
    i=0
    while [ $i -lt 300 ]; do
        cmp -s "$1" "$2" && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
# Waits up to 30 s until the given command succeeds.
eventually() {
    i=0
    until "$@"; do
        [ $i -ge 300 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
# Waits up to 60 s for process $1 to end.
ends() {
    i=0
    while kill -0 "$1" 2>/dev/null; do
        [ $i -ge 600 ] && return 1
        sleep 0.1; i=$((i + 1))
    done
}
# Activates window $1 and types the given keys with XTEST (Qt ignores synthetic key events).
type_into() {
    w=$1; shift
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    sleep 0.3
    for k in "$@"; do xdotool key --delay 40 "$k"; done
    sleep 0.3
}
# Starts the editor with the given arguments in the background; its pid is in $pid.
start_editor() {
    "$binary" "$@" >"$log" 2>&1 &
    pid=$!
}
# Saves a screenshot of the whole display to $1 (for looking at a failure, or bench/).
screenshot() { command -v import >/dev/null 2>&1 && import -window root "$1" 2>/dev/null || true; }
# Leaves in file $3 the save journal record of an in-place write killed part way: the target $1
# torn, its complete new contents in the temporary $2.
complete_save_record() {
    cat >"$3" <<RECORD
tervane-save-record 1
state complete
target $1
temporary $2
size $(stat -c %s "$2")
target-inode $(stat -c %i "$1")
temporary-inode $(stat -c %i "$2")
end
RECORD
}
