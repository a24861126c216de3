# Typing through a German keyboard layout in the real window: ksdemo under Xvfb with the
# server's layout set to "de", an empty file in an editor. xdotool types a-umlaut and the
# section sign (Shift+3 on that layout; 0x15 in code page 437, the code of Ctrl+U), then
# the dead acute with e and the dead circumflex with o. The saved file holds exactly the
# composed characters as UTF-8: no Undo ran, and no dead key left its US character.
set -u
: "${KSDEMO:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_typed_layout 1400x1100x24 xdotool setxkbmap
unset SDL_AUDIODRIVER
setxkbmap -display "$DISPLAY" de || fail "setxkbmap cannot set the German layout"

: >"$work/typed.txt"
# A UTF-8 locale, as on a desktop: the X input method composes dead keys by it.
start_program LC_ALL=C.UTF-8 -- typed.txt
focus_window
sleep 0.5

xdotool type --delay 50 'ä§' || fail "xdotool type failed"
xdotool key --delay 50 dead_acute e dead_circumflex o || fail "xdotool key failed"
xdotool key --delay 50 F2 alt+x
expect_clean_exit "F2 and Alt+X"
[ -f "$work/typed.txt" ] || fail "F2 saved no file"
want=$(printf '\xc3\xa4\xc2\xa7\xc3\xa9\xc3\xb4' | od -An -tx1)
got=$(od -An -tx1 "$work/typed.txt")
[ "$got" = "$want" ] || fail "the saved file holds$got, expected$want"
echo "window_typed_layout: a-umlaut, section sign, e acute and o circumflex saved as UTF-8"
