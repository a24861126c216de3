# Which presenter runs: without a display but in a terminal, plain ksdemo runs in the
# terminal; --headless keeps priority over --terminal; a terminal below 80 x 25 is
# refused with one line on standard error and exit code 2, the terminal untouched.
. "$TERM_LIB"

TT_ENV="-u DISPLAY -u WAYLAND_DISPLAY" TT_OPTION="" tt_start fallback 100x32
tt_wait_row 0 "File  Edit  Search  Window  Options"
tt_wait_row 31 " Alt-X Exit"
tt_keys M-x
tt_wait_ended 10
[ "$TT_STATUS" = 0 ] || fail "no display: exit code $TT_STATUS ($(cat "$TT_DIR/stderr"))"
tt_expect_restored
tt kill-server

tt_start headless 100x32 --headless --dump-text dump.txt
tt_wait_ended 10
[ "$TT_STATUS" = 0 ] || fail "--headless --terminal: exit code $TT_STATUS ($(cat "$TT_DIR/stderr"))"
top=$(head -n 1 "$TT_DIR/dump.txt" 2>/dev/null)
[ "${top:0:9}" = "  ≡  File" ] || fail "no headless dump"
[ ${#top} = 80 ] && sed -n 30p "$TT_DIR/dump.txt" | grep -q "^ Alt-X Exit" || fail "the headless screen is not 80 x 30"
tt kill-server

tt_start small 70x20
tt_wait_ended 10
[ "$TT_STATUS" = 2 ] || fail "70 x 20: exit code $TT_STATUS"
[ "$(cat "$TT_DIR/stderr")" = "ksdemo: the terminal is 70 x 20; it needs at least 80 x 25" ] ||
    fail "70 x 20: message '$(cat "$TT_DIR/stderr")'"
tt_expect_restored
echo "start_choice: ok"
