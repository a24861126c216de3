# The real window: ksdemo under Xvfb through SDL's X11 driver. xdotool gives the window
# the focus (there is no window manager, so windowfocus, not windowactivate), presses
# Alt+Space and Return to open the About box; a screenshot of the X server must show the
# box in the middle of the window; Return closes it, Alt+X ends the program with code 0.
set -u
: "${KSDEMO:?}" "${PROBE:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_about 1400x1100x24 xdotool xwd
unset SDL_AUDIODRIVER

start_program
focus_window

xdotool key --clearmodifiers alt+space
xdotool key Return

# Poll screenshots until the box is drawn: the area between the menu bar and the status
# line, gray runs longer than two cells.
box=none
for _ in $(seq 100); do
    xwd -root -silent >"$work/shot.xwd" || fail "xwd failed"
    box=$("$PROBE" "$work/shot.xwd" "$X" $((Y + ch)) "$WIDTH" $((HEIGHT - 2 * ch)) $((2 * cw))) || fail "probe failed"
    [ "$box" != none ] && break
    sleep 0.1
done
[ "$box" != none ] || fail "no About box appeared"
read -r bx0 by0 bx1 by1 <<<"$box"
# The gray inside of the 40 x 11 box: its frame cells are gray around the lines too, so
# the runs span the box's whole width and height (within a cell: a run may go on into
# a gray pixel of the shade pattern beside the box).
bw=$((bx1 - bx0 + 1))
bh=$((by1 - by0 + 1))
[ $((bw >= 39 * cw && bw <= 41 * cw)) = 1 ] || fail "box $box is $bw pixels wide, expected about $((40 * cw))"
[ $((bh >= 10 * ch && bh <= 12 * ch)) = 1 ] || fail "box $box is $bh pixels high, expected about $((11 * ch))"
# In the middle of the window: centres within one cell.
dx=$(((bx0 + bx1) / 2 - (X + WIDTH / 2)))
dy=$(((by0 + by1) / 2 - (Y + HEIGHT / 2)))
[ ${dx#-} -le "$cw" ] || fail "box centre is $dx pixels from the window's centre across"
[ ${dy#-} -le "$ch" ] || fail "box centre is $dy pixels from the window's centre down"

xdotool key Return
# The box closes: no long gray run is left on the desktop.
for _ in $(seq 100); do
    xwd -root -silent >"$work/shot.xwd" || fail "xwd failed"
    box=$("$PROBE" "$work/shot.xwd" "$X" $((Y + ch)) "$WIDTH" $((HEIGHT - 2 * ch)) $((2 * cw)))
    [ "$box" = none ] && break
    sleep 0.1
done
[ "$box" = none ] || fail "the About box did not close ($box)"

xdotool key --clearmodifiers alt+x
expect_clean_exit "Alt+X"
echo "window_about: About box at $bx0,$by0-$bx1,$by1 in the window at $X,$Y ${WIDTH}x$HEIGHT; exit code 0"
