#!/usr/bin/env bash
# Lines windows from the menu (Alt+Space, "L~i~nes"): the picture shows as graphic cells
# (the text dump gives their high byte as attribute: 0x80 and up, 0xC0 and up in a
# shadow). Two windows: the second is dragged aside, the first brought to the front,
# and its shadow falls on the second's graphic cells.
. "$E2E_LIB"

ks_run two <<'SCRIPT'
key Alt+Space
key i
wait 3
snap one
key Alt+Space
key i
wait 3
press 17 1
move 27 6
release 27 6
click 5 5
wait 3
snap two
SCRIPT
expect_status 0
one=$KS_DIR/one.txt
expect_row_has 1 "L I N E S" "$one"
# The first window's interior (rows 2-11, columns 1-32) shows bitmap row 0 onwards:
# cell 0x8000 + row * 32 + column, its attribute byte 0x80.
expect_attr 2 1 80 32 "$one"
expect_attr 10 1 81 32 "$one"  # band rows 8 and 9 hold indexes from 256
two=$KS_DIR/two.txt
expect_row_has 1 "L I N E S" "$two"
expect_text 6 43 "┐" "$two"  # the second window, moved to columns 10-43, rows 6-17
# The second window (band 10: indexes from 320) under the first one's shadow: columns
# 34 and 35 of its first interior row, 0x8000 + 320 + 23 with the shadow bit.
expect_attr 7 34 C1 2 "$two"
expect_attr 7 36 81 1 "$two"
exit 0
