# A Lines window animates in a real window although an idle program sleeps until the
# next timer tick: its steps and its pause after a mouse move (500 idle calls, 5 s)
# count idle calls, which keep coming every 10 ms while it is open. 7 s after it opened
# two screenshots half a second apart differ below the menu bar.
set -u
: "${KSDEMO:?}" "${COMPARE:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_lines_pace 1400x1100x24 xdotool xwd
unset KSDEMO_SCALE

printf 'key Alt+Space\nkey i\n' >"$work/lines.script"
start_program -- --script "$work/lines.script"
find_window
sleep 7
xwd -root -silent >"$work/a.xwd" || fail "xwd failed"
sleep 0.5
xwd -root -silent >"$work/b.xwd" || fail "xwd failed"
# Rows 1 to 28 of the 80 x 30 grid: the desktop with the Lines window, not the clock.
out=$("$COMPARE" same "$work/a.xwd" "$work/b.xwd" "$X" $((Y + ch)) "$WIDTH" $((HEIGHT - 2 * ch)) 0 0)
status=$?
[ "$status" = 0 ] && fail "the Lines window does not animate: $out"
[ "$status" = 1 ] || fail "comparing failed: $out"
echo "window_lines_pace: $out"
