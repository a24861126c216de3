# The mouse wheel in the real window: ksdemo under Xvfb with a long file in an editor;
# Shift+Down selects the first five lines (drawn on light gray). The X server's wheel
# buttons (xdotool click 5 and 4) scroll the editor three lines a notch: the gray
# selection on the screenshots shrinks from the top by three rows, leaves the view, and
# comes back when turned back. Alt+X then ends the program with code 0 (nothing edited).
set -u
: "${KSDEMO:?}" "${PROBE:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_wheel 1400x1100x24 xdotool xwd
for i in $(seq -w 1 60); do echo "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx line $i"; done >"$work/long.txt"
unset SDL_AUDIODRIVER

start_program -- long.txt
focus_window
# The editor's text starts at column 1 of row 2.
top=$((Y + 2 * ch))

# The gray area inside the editor's rows 2-27: "X0 Y0 X1 Y1", or "none". Waits up to
# ten seconds for it to become what the caller expects ($1: a height in rows, or none).
gray=none
await_gray() {
    local want=$1
    for _ in $(seq 100); do
        xwd -root -silent >"$work/shot.xwd" || fail "xwd failed"
        gray=$("$PROBE" "$work/shot.xwd" $((X + cw)) "$top" $((78 * cw)) $((26 * ch)) $((2 * cw))) ||
            fail "probe failed"
        if [ "$want" = none ]; then
            [ "$gray" = none ] && return 0
        elif [ "$gray" != none ]; then
            read -r _ gy0 _ gy1 <<<"$gray"
            [ "$gy0" -ge "$top" ] && [ "$gy0" -lt $((top + ch)) ] &&
                [ $(((gy1 - gy0 + 1 + ch / 2) / ch)) = "$want" ] && return 0
        fi
        sleep 0.1
    done
    fail "$2: the selection shows as '$gray', expected $want rows from the editor's first row"
}

# The editor opens with the focus; its file fills it (no gray yet).
await_gray none "before selecting"
for _ in 1 2 3 4 5; do xdotool key --clearmodifiers shift+Down; done
await_gray 5 "five lines selected"

# The pointer over the text, then the wheel.
xdotool mousemove --window "$win" $((20 * cw)) $((10 * ch))
xdotool click 5
await_gray 2 "one notch down"
xdotool click 5
await_gray none "two notches down"
xdotool click 4
xdotool click 4
await_gray 5 "two notches back up"

xdotool key --clearmodifiers alt+x
expect_clean_exit "Alt+X"
echo "window_wheel: buttons 5 and 4 scrolled the editor three lines a notch; exit code 0"
