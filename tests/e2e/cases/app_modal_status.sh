# The status line's keys and clicks work inside a modal dialog, because every modal loop
# fetches its events through the program; right and middle clicks reach no view.
. "$E2E_LIB"

ks_run key <<'SCRIPT'
key Alt+Space
key Enter
snap about
key Alt+F3
SCRIPT
expect_status 0
expect_row_has 9 "About" "$KS_DIR/about.txt"
# Inside the About box Close is enabled: its hint is no longer greyed.
expect_attr 29 31 74 6 "$KS_DIR/about.txt"
expect_text 9 20 "░░░░░░░░" "$KS_DIR/screen.txt"
expect_attr 29 31 78 6

ks_run click <<'SCRIPT'
key Alt+Space
key Enter
click 35 29
SCRIPT
expect_status 0
expect_text 9 20 "░░░░░░░░" "$KS_DIR/screen.txt"

# Right and middle clicks on a menu title and on the status line do nothing; a left click
# on "Alt-X Exit" ends the program.
ks_run right <<'SCRIPT'
snap before
click 5 0 right
click 11 0 middle
click 3 29 right
snap after
click 3 29
snap never
SCRIPT
expect_status 0
expect_same "$KS_DIR/before.txt" "$KS_DIR/after.txt"
[ ! -e "$KS_DIR/never.txt" ] || fail "a left click on Alt-X Exit did not end the program"
