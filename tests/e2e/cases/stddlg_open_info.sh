# The Open dialog's information pane: sizes of 1 GB and more (sparse files) show whole
# in the size column with a unit, and a pattern that finds nothing leaves the pane with
# the new pattern and a blank entry line instead of the previous ones.
. "$E2E_LIB"

# The pane holds the pattern on row 21 (from column 17) and the focused entry on row 22
# (from column 16); it is 47 columns wide. The name line's text starts at (19, 8).
LINE=8
PANE_PATH=21
PANE=22

# At the drive root (the run's own folder) with files only: no ".." and no folder.
mkdir -p "$E2E_TMP/info"
truncate -s 3000000000 "$E2E_TMP/info/big.dat"
truncate -s 5G "$E2E_TMP/info/huge.dat"
ks_run info '*.dat' <<'SCRIPT'
snap open
key Tab
key Down
snap huge
key Shift+Tab
type *.xyz
key Enter
snap none
SCRIPT
expect_status 0
expect_text $PANE 16 " big.dat      2929688K  " "$KS_DIR/open.txt"
expect_text $PANE 16 " huge.dat     5242880K  " "$KS_DIR/huge.txt"
expect_text $PANE_PATH 16 " C:\\*.xyz$(printf '%38s' '')" "$KS_DIR/none.txt"
expect_text $PANE 16 "$(printf '%47s' '')" "$KS_DIR/none.txt"
expect_text $LINE 19 "*.xyz " "$KS_DIR/none.txt"
expect_text 11 19 "              " "$KS_DIR/none.txt"
