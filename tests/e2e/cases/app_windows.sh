# Window commands on seven plain test windows (KSDEMO_TEST_WINDOWS) in the 80 x 23
# desktop of the EGA screen: Tile and Cascade give the arrangement's rectangles; Alt+digit
# selects a window by number, F6 moves to the next, F5 zooms, Alt+F3 closes.
. "$E2E_LIB"

export KS_ENV="KSDEMO_ADAPTER=ega KSDEMO_TEST_WINDOWS=7"

# The corners of a window whose desktop rectangle is (ax, ay) - (bx, by): the desktop
# starts on screen row 1.
expect_window() {  # ax ay bx by top-left-char [dump]
    local ax=$1 ay=$2 bx=$3 by=$4 corner=$5 dump=${6:-$KS_DUMP}
    expect_text $((ay + 1)) "$ax" "$corner" "$dump"
    expect_text "$by" $((bx - 1)) "┘" "$dump"
}

ks_run tile <<'SCRIPT'
key Alt+W
key t
snap tiled
key Alt+W
key a
snap cascaded
SCRIPT
expect_status 0
T=$KS_DIR/tiled.txt
# Two columns: the first holds windows 1-3 in three rows, the second windows 4-7 in four;
# window 7, in front, has the last place and the focus. Window 4 is kept 6 rows high by
# the smallest window size, so window 5 covers its bottom row.
expect_window 0 0 40 7 "┌" "$T"
expect_row_has 1 "Window 1" "$T"
expect_window 0 7 40 15 "┌" "$T"
expect_row_has 8 "Window 2" "$T"
expect_window 0 15 40 23 "┌" "$T"
expect_row_has 16 "Window 3" "$T"
expect_text 1 40 "┌" "$T"
expect_row_has 1 "Window 4" "$T"
expect_window 40 5 80 11 "┌" "$T"
expect_row_has 6 "Window 5" "$T"
expect_window 40 11 80 17 "┌" "$T"
expect_row_has 12 "Window 6" "$T"
expect_window 40 17 80 23 "╔" "$T"
expect_row_has 18 "Window 7" "$T"
C=$KS_DIR/cascaded.txt
# Cascade: the back-most window takes the whole desktop, each one in front one cell
# further in; every window ends at the desktop's bottom-right corner.
for k in 1 2 3 4 5 6; do expect_text "$k" $((k - 1)) "┌" "$C"; done
expect_text 7 6 "╔" "$C"
expect_text 23 0 "└└└└└└╚" "$C"
expect_text 23 79 "┘" "$C"
expect_row_has 7 "Window 7" "$C"

ks_run commands <<'SCRIPT'
key Alt+W
key a
key Alt+3
snap three
key Alt+0
snap zero
key F5
snap zoomed
key F6
snap next
key Alt+F3
snap closed
SCRIPT
expect_status 0
# Alt+3 brings window 3 to the front with the active (double) frame.
expect_text 3 2 "╔═[■]" "$KS_DIR/three.txt"
expect_row_has 3 "Window 3" "$KS_DIR/three.txt"
# Alt+0 selects nothing.
expect_same "$KS_DIR/three.txt" "$KS_DIR/zero.txt"
# F5 zooms window 3 out to the whole desktop.
expect_text 1 0 "╔═[■]" "$KS_DIR/zoomed.txt"
expect_row_has 1 "Window 3" "$KS_DIR/zoomed.txt"
expect_text 23 0 "╚" "$KS_DIR/zoomed.txt"
# F6: another window becomes the active one, in front.
expect_text 1 0 "╔═[■]" "$KS_DIR/next.txt"
n=$(ks_text 1 "$KS_DIR/next.txt" | grep -o 'Window [0-9]' | head -1)
[ -n "$n" ] && [ "$n" != "Window 3" ] || fail "F6 left '$n' in front"
# Alt+F3 closes it: its number is gone from the screen.
for row in $(seq 1 23); do
    case "$(ks_text "$row" "$KS_DIR/closed.txt")" in
    *"$n "*) fail "$n still shown after Alt+F3" ;;
    esac
done
