# The mouse wheel scrolls the view under the pointer three lines a notch: an editor (the
# cursor stays in the text, "right" scrolls sideways), the Open dialog's file list (a
# column a notch, the focus moving along), the help viewer. A list whose items all show,
# and views that do not scroll, ignore it: the screen stays as it was.
. "$E2E_LIB"

# An editor over 60 lines: the window fills the desktop, its text from (1, 2), the
# cursor's line and column at the bottom.
mkdir -p "$E2E_TMP/editor"
for i in $(seq -w 1 60); do echo "line $i of the text"; done >"$E2E_TMP/editor/long.txt"
cp "$E2E_TMP/editor/long.txt" "$E2E_TMP/long.txt"
ks_run editor long.txt <<'SCRIPT'
key Down
snap start
wheel 20 10 down
snap down1
wheel 20 10 down 2
snap down3
wheel 20 10 up
snap up1
wheel 20 10 right
snap right
wheel 20 10 left 5
snap left
wheel 20 10 up 30
snap top
wheel 60 0 down
wheel 5 29 down
snap bars
SCRIPT
expect_status 0
expect_text 2 1 "line 01 " "$KS_DIR/start.txt"
expect_text 2 1 "line 04 " "$KS_DIR/down1.txt"
expect_text 27 1 "line 29 " "$KS_DIR/down1.txt"
expect_text 2 1 "line 10 " "$KS_DIR/down3.txt"
expect_text 2 1 "line 07 " "$KS_DIR/up1.txt"
expect_text 2 1 "e 07 of the text " "$KS_DIR/right.txt"
expect_text 2 1 "line 07 " "$KS_DIR/left.txt"
expect_text 2 1 "line 01 " "$KS_DIR/top.txt"
for s in start down1 down3 up1 right left top; do
    expect_row_has 28 " 2:1 " "$KS_DIR/$s.txt"
done
# The menu bar and the status line do not scroll, and nothing else happens.
expect_same "$KS_DIR/top.txt" "$KS_DIR/bars.txt"
expect_same "$KS_DIR/long.txt" "$E2E_TMP/long.txt"

# The Open dialog over 30 files: its list shows two columns of eight (names from columns
# 19 and 35 on rows 11-18); a notch moves a column, the focus along with it: the
# information pane (row 22) shows the focused entry, while the name line (19, 8), which
# has the focus, keeps what it holds.
mkdir -p "$E2E_TMP/files/many" "$E2E_TMP/few/few"
for i in $(seq -w 1 30); do : >"$E2E_TMP/files/many/f$i.txt"; done
for n in one two three; do : >"$E2E_TMP/few/few/$n.txt"; done
ks_run files 'many\*.txt' <<'SCRIPT'
snap open
wheel 25 14 down
snap down1
wheel 25 14 down 5
snap end
wheel 25 14 up 9
snap back
SCRIPT
expect_status 0
expect_text 11 19 "f01.txt " "$KS_DIR/open.txt"
expect_text 11 35 "f09.txt " "$KS_DIR/open.txt"
expect_text 11 19 "f09.txt " "$KS_DIR/down1.txt"
expect_text 11 35 "f17.txt " "$KS_DIR/down1.txt"
expect_text 22 16 " f09.txt " "$KS_DIR/down1.txt"
expect_text 11 19 "f17.txt " "$KS_DIR/end.txt"
expect_text 16 35 "f30.txt " "$KS_DIR/end.txt"
expect_text 17 35 "..\\ " "$KS_DIR/end.txt"
expect_text 22 16 " ..  " "$KS_DIR/end.txt"  # the last entry, the parent folder
expect_text 11 19 "f01.txt " "$KS_DIR/back.txt"
expect_text 22 16 " f01.txt " "$KS_DIR/back.txt"
expect_text 8 19 "many\\*.txt " "$KS_DIR/back.txt"

# Three files all show: the wheel over the list, a button or the dialog's frame
# changes nothing.
ks_run few 'few\*.txt' <<'SCRIPT'
snap open
wheel 25 12 down
wheel 35 11 up 3
wheel 55 9 down
wheel 15 15 down
snap after
SCRIPT
expect_status 0
expect_text 11 19 "one.txt " "$KS_DIR/open.txt"
expect_same "$KS_DIR/open.txt" "$KS_DIR/after.txt"

# The help window (F1 on the desktop: the overview topic) shows its text on rows 7-22,
# columns 16-63, with its vertical bar in column 64. The wheel moves the text three
# lines a notch, clamped at the end; over the bar it does the same. The topic is wider
# than the view: the sideways wheel moves it three columns a notch.
# expect_shifted BEFORE AFTER N: the text rows of AFTER show those of BEFORE N rows on.
expect_shifted() {
    local before=$1 after=$2 n=$3 row
    for ((row = 7; row + n <= 22; row++)); do
        [ "$(ks_text $row "$after" | cut -c17-64)" = "$(ks_text $((row + n)) "$before" | cut -c17-64)" ] ||
            fail "$after row $row does not show $before row $((row + n))"
    done
}
ks_run help <<'SCRIPT'
key F1
snap top
wheel 40 12 down
snap down1
wheel 40 12 down 50
snap end
wheel 64 12 up
snap bar_up
wheel 40 12 up 50
wheel 40 12 right 2
snap sideways
wheel 40 12 left 9
snap back
SCRIPT
expect_status 0
expect_text 7 17 " Kestrel Demo" "$KS_DIR/top.txt"
expect_shifted "$KS_DIR/top.txt" "$KS_DIR/down1.txt" 3
expect_text 22 17 " Index of all topics " "$KS_DIR/end.txt"
expect_shifted "$KS_DIR/bar_up.txt" "$KS_DIR/end.txt" 3
expect_text 9 16 " rogram demonstrates the Kestrel " "$KS_DIR/sideways.txt"
expect_same "$KS_DIR/top.txt" "$KS_DIR/back.txt"
