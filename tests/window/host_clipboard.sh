# The desktop's clipboard in the real window: ksdemo under Xvfb with a file edited as
# bytes (it holds a euro sign). Text another program (xclip) put on the clipboard is
# pasted with Shift+Ins and saved: the accented letters and the euro sign arrive as
# their UTF-8, in the file's LF line ends. The first line copied with Ctrl+Ins reaches
# the clipboard as UTF-8 - the euro sign as itself, not as the three glyphs shown. A
# paste into the Find dialog's input line searches for the clipboard's first line.
set -u
: "${KSDEMO:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_host_clipboard 1400x1100x24 xdotool xclip
printf '5 \xe2\x82\xac\n' >"$work/e.txt"
unset SDL_AUDIODRIVER

start_program -- e.txt
focus_window

# Another program's text (xclip keeps serving it in the background).
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac\r\nzwei' | xclip -selection clipboard -i
xdotool key --clearmodifiers --delay 100 ctrl+Next shift+Insert F2

printf '5 \xe2\x82\xac\nGr\xc3\xbc\xc3\x9fe \xe2\x82\xac\nzwei' >"$work/want.txt"
await cmp -s "$work/e.txt" "$work/want.txt" || fail "saved file: $(od -c "$work/e.txt" | head -5)"

xdotool key --clearmodifiers --delay 100 ctrl+Prior shift+End ctrl+Insert
clipboard_is() {  # bytes, as od shows them
    got=$(xclip -selection clipboard -o 2>/dev/null | od -An -tx1 | tr -s ' \n' ' ')
    [ "$got" = "$1" ]
}
await clipboard_is " 35 20 e2 82 ac " || fail "clipboard after Ctrl+Ins:$got"

# Shift+Ins in the Find dialog's input line takes the clipboard's first line; the search
# finds it and X replaces it.
printf 'zwei\nmore' | xclip -selection clipboard -i
xdotool key --clearmodifiers --delay 100 ctrl+q f shift+Insert Return X F2
printf '5 \xe2\x82\xac\nGr\xc3\xbc\xc3\x9fe \xe2\x82\xac\nX' >"$work/want.txt"
await cmp -s "$work/e.txt" "$work/want.txt" || fail "after the search for the pasted text: $(od -c "$work/e.txt" | head -5)"

xdotool key --clearmodifiers alt+x
expect_clean_exit "Alt+X"
echo "window_host_clipboard: pasted UTF-8 saved as it was, the euro sign copied out as itself, the Find dialog pasted into"
