# The puzzle opens from the system menu scrambled with no moves counted. Arrow keys
# slide tiles into the gap and count; a key toward the border moves nothing and is not
# counted; a click on a tile next to the gap moves it, clicks elsewhere do nothing.
. "$E2E_LIB"

# The window stands at (1, 2); the board cell (r, c) (1-4) shows its letter at screen
# column 3c, row 2 + r; "Move" stands at row 4, columns 15-18, the count at row 5,
# columns 16-18.
cell() { ks_field "$1" $((2 + $2)) $((3 * $3)) 1; }
board() {
    local r c out=""
    for r in 1 2 3 4; do
        for c in 1 2 3 4; do out+=$(cell "$1" $r $c); done
    done
    echo "$out"
}
count() { ks_field "$1" 5 16 3; }
gap() {  # "row column" of the gap
    local b i
    b=$(board "$1")
    for i in $(seq 0 15); do
        [ "${b:$i:1}" = " " ] && echo "$((i / 4 + 1)) $((i % 4 + 1))"
    done
}

ks_run puzzle <<'SCRIPT'
key Alt+Space
key p
snap opened
key Up
key Up
key Up
key Up
snap up
key Left
key Left
key Left
key Left
snap left
click 9 6
snap clicked
click 3 3
click 16 4
click 17 5
click 9 6
snap not_moved
SCRIPT
expect_status 0

O=$KS_DIR/opened.txt
expect_text 2 1 "╔═[■]═ Puzzle ═════╗" "$O"
expect_text 4 15 "Move" "$O"
expect_text 7 1 "╚══════════════════╝" "$O"
[ "$(count opened)" = "  0" ] || fail "a new puzzle counts $(count opened) moves"
sorted=$(board opened | fold -w1 | sort | tr -d '\n')
[ "$sorted" = " ABCDEFGHIJKLMNO" ] || fail "the board holds '$(board opened)'"
[ "$(board opened)" != "ABCDEFGHIJKLMNO " ] || fail "the puzzle is not scrambled"

# Up slides the tile below the gap up until the gap is in the bottom row; the rest are
# impossible and not counted.
read -r gr gc <<<"$(gap opened)"
[ "$(gap up)" = "4 $gc" ] || fail "gap at $(gap up) after Up x4, expected row 4 column $gc"
[ "$(count up)" = "$(printf '%3d' $((4 - gr)))" ] || fail "count $(count up) after Up x4 from row $gr"
# Left likewise until the gap is in the last column.
[ "$(gap left)" = "4 4" ] || fail "gap at $(gap left) after Left x4"
moves=$((4 - gr + 4 - gc))
[ "$(count left)" = "$(printf '%3d' $moves)" ] || fail "count $(count left), expected $moves"

# A click on the tile left of the gap (row 4, column 3) slides it right.
B=$(board left)
[ "$(board clicked)" = "${B:0:14} ${B:14:1}" ] || fail "click moved '$B' to '$(board clicked)'"
[ "$(gap clicked)" = "4 3" ] || fail "gap at $(gap clicked) after the click"
[ "$(count clicked)" = "$(printf '%3d' $((moves + 1)))" ] || fail "the click was not counted"
# A far tile, the "Move" text, the counter and the gap itself: nothing.
[ "$(board not_moved)" = "$(board clicked)" ] || fail "a click moved '$(board clicked)' to '$(board not_moved)'"
[ "$(count not_moved)" = "$(count clicked)" ] || fail "a click that moved nothing was counted"
