# Options, Colors...: a group, an item, a new foreground and background; OK redraws the
# whole screen in the new colour, Cancel changes nothing; reopened, the dialog returns to
# the group and item used last.
. "$E2E_LIB"

# The dialog (61 x 18) is centred: columns 9-69, rows 6-23. Groups on rows 9-19 from
# column 13 (Desktop, Menus, ...), items from column 31 (the lists start one column
# earlier); the foreground grid's colours 0-15 in rows 9-12, the background's 0-7 in
# rows 15-16, three cells each from column 54 (colour c at column 54 + 3 * (c mod 4));
# the sample on rows 18-19 from column 53; OK on row 21 at column 49.
grid_col() { echo $((55 + 3 * ($1 % 4))); }

# The desktop's colour 71 (gray on blue) becomes 2E (yellow on green): background 2
# (row 15), foreground 14 (row 12). The sample shows it at once; after OK the desktop,
# also the cells that were hidden under the dialog, are redrawn in it.
ks_run desktop <<SCRIPT
key Alt+O
key c
snap open
click $(grid_col 2) 15
click $(grid_col 14) 12
snap picked
click 49 21
snap ok
SCRIPT
expect_status 0
expect_row_has 6 "Colors" "$KS_DIR/open.txt"
expect_text 9 13 "Desktop " "$KS_DIR/open.txt"
expect_text 9 31 "Color " "$KS_DIR/open.txt"
expect_attr 2 0 71 80 "$KS_DIR/open.txt"
expect_attr 18 53 2E 14 "$KS_DIR/picked.txt"
expect_attr 2 0 71 9 "$KS_DIR/picked.txt"
for row in 1 2 6 12 23 28; do expect_attr $row 0 2E 80 "$KS_DIR/ok.txt"; done
expect_attr 0 1 70 1 "$KS_DIR/ok.txt"

# Cancel (Esc or the button) keeps the old colours.
ks_run cancel <<SCRIPT
key Alt+O
key c
click $(grid_col 2) 15
key Esc
snap esc
key Alt+O
key c
click $(grid_col 4) 16
click 61 21
SCRIPT
expect_status 0
for row in 1 12 28; do expect_attr $row 0 71 80 "$KS_DIR/esc.txt"; done
for row in 1 12 28; do expect_attr $row 0 71 80; done

# The menus: group Menus, item "Selected" (20, black on green) gets a red background:
# the File menu's highlighted first item is then 40. Reopened, the dialog shows the Menus
# group focused and its items with "Selected" focused.
ks_run menus <<SCRIPT
key Alt+O
key c
click 15 10
click 35 12
snap item
click $(grid_col 4) 16
click 49 21
key Alt+F
snap menu
key Esc
key Alt+O
key c
snap reopen
SCRIPT
expect_status 0
expect_text 9 31 "Normal " "$KS_DIR/item.txt"
expect_text 12 31 "Selected " "$KS_DIR/item.txt"
expect_attr 2 7 40 3 "$KS_DIR/menu.txt"
expect_attr 3 7 70 3 "$KS_DIR/menu.txt"
expect_text 10 13 "Menus " "$KS_DIR/reopen.txt"
expect_text 12 31 "Selected " "$KS_DIR/reopen.txt"
# The focused group and item stand out from their neighbours.
expect_attr 10 12 2F 14 "$KS_DIR/reopen.txt"
expect_attr 9 12 30 14 "$KS_DIR/reopen.txt"
expect_attr 12 30 3E 19 "$KS_DIR/reopen.txt"
expect_attr 11 30 30 19 "$KS_DIR/reopen.txt"
