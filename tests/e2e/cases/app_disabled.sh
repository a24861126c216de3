# Disabled items are shown disabled and cannot be chosen; Tile and Cascade are enabled
# only while a window can be arranged; Close all is always disabled.
. "$E2E_LIB"

ks_run edit <<'SCRIPT'
key Alt+E
key Down
snap cut
key Enter
snap still_open
key Esc
SCRIPT
expect_status 0
# Undo, Cut, Copy, Paste and Clear are disabled (78), Show clipboard is enabled (70).
for row in 2 5 6 7; do expect_attr $row 12 78 1 "$KS_DIR/still_open.txt"; done
expect_attr 9 12 74 1 "$KS_DIR/still_open.txt"
expect_attr 9 13 70 3 "$KS_DIR/still_open.txt"
# Cut is highlighted in the selected-disabled colour; Enter chose nothing.
expect_attr 4 12 28 3 "$KS_DIR/still_open.txt"
expect_same "$KS_DIR/cut.txt" "$KS_DIR/still_open.txt"

ks_run no_windows <<'SCRIPT'
key Alt+W
snap window
key Enter
snap tile_chosen
key Esc
SCRIPT
expect_status 0
W=$KS_DIR/window.txt
expect_text 2 26 "Tile" "$W"
expect_attr 2 26 28 4 "$W"
expect_attr 3 26 78 7 "$W"
expect_attr 4 26 78 9 "$W"
expect_same "$W" "$KS_DIR/tile_chosen.txt"

KS_ENV="KSDEMO_TEST_WINDOWS=2" ks_run two_windows <<'SCRIPT'
key Alt+W
snap window
key Esc
SCRIPT
expect_status 0
W=$KS_DIR/window.txt
expect_attr 2 26 24 1 "$W"
expect_attr 2 27 20 3 "$W"
expect_text 3 26 "Cascade" "$W"
expect_attr 3 26 70 1 "$W"
expect_attr 3 27 74 1 "$W"
# Close all stays disabled.
expect_attr 4 26 78 9 "$W"
