# Recording in the real window and playing it back headless: ksdemo under Xvfb with
# --record, driven by xdotool: the File menu opened by mouse and New chosen, text typed
# into the new editor (a "#", blanks before and after), the Edit menu opened by keys and
# Show clipboard chosen, the clipboard window dragged by its title bar, then Alt+X and
# "No" to saving.
# The recording, played with --headless --script and the same KSDEMO_NOW, must end on
# the same screen as the window did, the clock in the menu bar included.
set -u
: "${KSDEMO:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_record 1400x1100x24 xdotool
unset SDL_AUDIODRIVER
now=2024-05-17T09:30:00
mkdir -p "$work/live" "$work/replay"

(cd "$work/live" && exec env KSDEMO_NOW=$now KSDEMO_DRIVES="C=$work/live" "$KSDEMO" --record "$work/rec.txt" \
    --dump-text "$work/live.txt" </dev/null >"$work/stdout" 2>"$work/stderr") &
apid=$!

focus_window
# to COL ROW: the pointer to the middle of a cell of the 80 x 30 screen.
to() { xdotool mousemove --window "$win" $(($1 * cw + cw / 2)) $(($2 * ch + ch / 2)) || fail "mousemove failed"; }
click() {
    to "$1" "$2"
    sleep 0.2
    xdotool click 1 || fail "click failed"
    sleep 0.3
}
sleep 0.5

# The File menu by mouse, then New.
click 6 0
click 8 2
# Typing into the editor, with a comment sign and blanks the script must keep.
xdotool type --delay 40 'Hello, world # 1' || fail "xdotool type failed"
xdotool key --clearmodifiers Return || fail "xdotool key failed"
xdotool type --delay 40 '  second line  ' || fail "xdotool type failed"
sleep 0.3
# The Edit menu by keys: F10, over to Edit, open it, Show clipboard by its letter.
xdotool key --clearmodifiers --delay 120 F10 Right Down s || fail "xdotool key failed"
sleep 0.5
# The clipboard window dragged by its title bar, a cell or two at a time.
to 30 1
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" $(((30 + step * 2) * cw + cw / 2)) $(((1 + step) * ch + ch / 2))
    sleep 0.1
done
xdotool mouseup 1
sleep 1.2
# Alt+X asks about the unsaved text: "No".
xdotool key --clearmodifiers alt+x || fail "xdotool key failed"
sleep 0.5
xdotool key --clearmodifiers n || fail "xdotool key failed"
expect_clean_exit "Alt+X and N"

[ -s "$work/live.txt" ] || fail "the window run wrote no screen"
(cd "$work/replay" && exec env KSDEMO_NOW=$now KSDEMO_DRIVES="C=$work/replay" timeout 60 "$KSDEMO" --headless \
    --script "$work/rec.txt" --dump-text "$work/replay.txt" </dev/null >"$work/replay.out" 2>&1) ||
    fail "the recording did not play back: $(cat "$work/replay.out")"
# seconds FILE: the clock of a dump's top row in seconds of the day.
seconds() {
    local t
    t=$(head -n 1 "$1" | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | tail -n 1)
    echo $((10#${t:0:2} * 3600 + 10#${t:3:2} * 60 + 10#${t:6:2}))
}
if ! cmp -s "$work/live.txt" "$work/replay.txt"; then
    # Played back, each input comes exactly on the tick it came in; the window reads its
    # clock when it wakes for a tick, a moment after it. Only a second that begins in
    # that moment may show, as the played-back clock one second behind: nothing else.
    clockless() { sed -E '1s/[0-9]{2}:[0-9]{2}:[0-9]{2}/--:--:--/' "$1"; }
    if cmp -s <(clockless "$work/live.txt") <(clockless "$work/replay.txt") &&
        [ $(($(seconds "$work/live.txt") - $(seconds "$work/replay.txt"))) = 1 ]; then
        echo "note: a second began between the tick and the window's reading of its clock"
    else
        echo "--- recording" >&2
        cat "$work/rec.txt" >&2
        diff "$work/live.txt" "$work/replay.txt" >&2
        fail "the played-back screen differs from the window's"
    fi
fi
for line in "type Hello, world # 1" "key Enter" "key F10" "key Alt+X"; do
    grep -qxF "$line" "$work/rec.txt" || fail "the recording lacks '$line': $(cat "$work/rec.txt")"
done
grep -q "^press " "$work/rec.txt" && grep -q "^move " "$work/rec.txt" && grep -q "^release " "$work/rec.txt" ||
    fail "the drag is not in the recording: $(cat "$work/rec.txt")"
echo "window_record: $(grep -cv '^#' "$work/rec.txt") recorded lines played back to the same screen, clock included"
