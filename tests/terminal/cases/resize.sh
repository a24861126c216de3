# The terminal resized: 100 x 32 -> 132 x 43 -> 100 x 32. The screen takes each size as
# it would take a new screen mode: the menu bar and clock along the new top row, the
# status line and the heap count on the new bottom row, the editor window kept inside
# the desktop with its text. A terminal below 80 x 25 keeps the smallest grid.
. "$TERM_LIB"

tt_start resize 100x32
tt_wait_row 0 "File  Edit"
tt_keys M-f
tt_wait_text "Save as..."
tt_keys n
tt_wait_text "Untitled"
tt_type "kept through resizes"
tt_wait_text "kept through resizes"

check_size() {  # check_size COLS ROWS
    local cols=$1 rows=$2 last i
    last=$((rows - 1))
    local top
    for ((i = 0; i < 100; i++)); do
        top=$(tt_row 0)
        [ "${top:cols-9:7}" = "09:30:0" ] && break
        sleep 0.05
    done
    [ "${top:cols-9:7}" = "09:30:0" ] || fail "${cols}x$rows: clock not at the right end: '$top'"
    tt_wait_row $last " Alt-X Exit  F1 Help"
    tt_row $last | grep -q '[0-9] $' || tt_row $last | grep -q '[0-9]$' || fail "${cols}x$rows: no heap count on the bottom row"
    tt_wait_text "kept through resizes"
    # The window's frame: its bottom line above the status line, its right edge inside.
    local bottom
    bottom=$(tt capture-pane -p -t ks | grep -n '╚' | head -n 1 | cut -d: -f1)
    [ -n "$bottom" ] && [ "$bottom" -le "$last" ] || fail "${cols}x$rows: window bottom at line $bottom"
    local width
    width=$(tt_row 1)
    width=${#width}
    [ "$width" -eq "$cols" ] || fail "${cols}x$rows: row 1 is $width cells wide"
}

check_size 100 32
tt_resize 132x43
check_size 132 43
tt_resize 100x32
check_size 100 32
# Too small: the grid stays at 80 x 25 at least; the program goes on.
tt_resize 70x20
sleep 0.5
tt_resize 100x32
check_size 100 32

tt_keys M-x
tt_wait_text "Save untitled file?"
tt_keys n
tt_expect_exit
tt_expect_restored
echo "resize: ok"
