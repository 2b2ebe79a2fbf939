# A C file with functions on lines 3 and 7: Tools › Next Function, chosen twice with the keyboard
# from line 1, selects line 7, so that typing replaces it.
printf 'int a;\n\nint f(void) {\n    return 0;\n}\n\nint g(void) {\n    return 1;\n}\n' >"$work/moves.c"
start_editor "$work/moves.c"
w=$(window '^moves\.c') || fail "no window for moves.c"

# The menu bar lies just above the reported client area; its first menu is File, four steps right
# is Tools, whose sixth item (after Snippets, Commands and Functions, past a separator) is Next Function.
next_function() {
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 19)) $((Y - 10)) click 1
    sleep 0.5
    for k in Right Right Right Right Down Down Down Down Return; do xdotool key --delay 80 "$k"; done
    sleep 0.5
}
next_function
next_function
screenshot "$work/function-moves.png"
type_into "$w" X ctrl+s
printf 'int a;\n\nint f(void) {\n    return 0;\n}\n\nX    return 1;\n}\n' >"$work/moves.expected"
holds "$work/moves.c" "$work/moves.expected" || fail "Next Function did not reach line 7: $(od -c "$work/moves.c" | head -8)"
type_into "$w" ctrl+q
ends "$pid" || fail "the editor did not quit"
echo "end to end ($check): passed"
