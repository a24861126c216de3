# The window's size and scaling under Xvfb (1400 x 1100, no window manager):
# - it opens at the largest whole factor that fits the screen: 2, 1280 x 960, where
#   every screen pixel is an exact 2 x 2 block;
# - resized to 1000 x 500 the picture fills the centred 4:3 area (666 x 500) between
#   black bars, scaled sharply (whole-factor blocks, then smoothly by less than a pixel);
# - Alt+Enter makes the window take the whole screen (the picture 1400 x 1050 between
#   black bars) and again brings it back; F11 does the same.
# The server's screenshots are compared, after the program ended, with the screen the
# program wrote itself (--screenshot), leaving out the top row (the clock runs) and the
# bottom row (the pointer rests there).
set -u
: "${KSDEMO:?}" "${COMPARE:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_scaling 1400x1100x24 xdotool xwd
unset SDL_AUDIODRIVER KSDEMO_SCALE

start_program -- --screenshot "$work/screen.png"
focus_window

# geometry_is W H: waits until the window has that size; sets X Y WIDTH HEIGHT.
geometry_is() {
    for _ in $(seq 100); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && return 0
        sleep 0.05
    done
    return 1
}
# shot NAME: the pointer onto the picture's bottom right corner (the status line),
# then, once the program has repainted, a screenshot of the server.
shot() {
    xdotool mousemove $((X + WIDTH / 2 + 2 * HEIGHT / 3 - 1)) $((Y + HEIGHT - 1))
    sleep 0.7
    xwd -root -silent >"$work/$1.xwd" || fail "xwd failed"
}
geometry_is 1280 960 || fail "the window opened at ${WIDTH}x$HEIGHT, expected 1280x960 (factor 2)"
shot whole
wx=$X wy=$Y

xdotool windowsize "$win" 1000 500
geometry_is 1000 500 || fail "windowsize gave ${WIDTH}x$HEIGHT"
shot resized
rx=$X ry=$Y

xdotool key --clearmodifiers alt+Return
geometry_is 1400 1100 || fail "Alt+Enter: the window is ${WIDTH}x$HEIGHT, expected the whole screen"
shot full
xdotool key --clearmodifiers alt+Return
geometry_is 1000 500 || fail "Alt+Enter again: the window is ${WIDTH}x$HEIGHT, expected 1000x500 again"
xdotool key F11
geometry_is 1400 1100 || fail "F11: the window is ${WIDTH}x$HEIGHT, expected the whole screen"
xdotool key F11
geometry_is 1000 500 || fail "F11 again: the window is ${WIDTH}x$HEIGHT, expected 1000x500 again"

xdotool key --clearmodifiers alt+x
expect_clean_exit "Alt+X"
[ -s "$work/screen.png" ] || fail "no screenshot written"

compare() {  # compare LABEL MODE SHOT AX AY AW AH
    local out
    out=$("$COMPARE" "$2" "$work/$3.xwd" "$work/screen.png" "$4" "$5" "$6" "$7" 16 16) ||
        fail "$1: $out"
    echo "$1: $out"
}
compare "1280x960" blocks whole "$wx" "$wy" 1280 960
# 1000 x 500: the area is 666 x 500 from x = 167; the bars beside it are black.
compare "1000x500" sharp resized $((rx + 167)) "$ry" 666 500
compare "fullscreen" sharp full 0 25 1400 1050
# The bars beside and above the picture are black.
for b in "resized $rx $ry 167 500" "resized $((rx + 833)) $ry 167 500" "full 0 0 1400 25" "full 0 1075 1400 25"; do
    read -r name bx by bw bh <<<"$b"
    out=$("$COMPARE" black "$work/$name.xwd" - "$bx" "$by" "$bw" "$bh" 0 0) || fail "bar $b: $out"
done
echo "window_scaling: opened at 1280x960; 2x2 blocks, sharp scale at 1000x500 and fullscreen, black bars"
