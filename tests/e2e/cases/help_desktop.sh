# F1 on the desktop opens the help window on the overview topic. Tab and Shift-Tab
# move the selection among the cross references, Enter and a double click follow one,
# a second F1 while the window is open does nothing, and Esc or the close icon end it.
. "$E2E_LIB"

# The help window: 50 x 18, centred on the 80 x 30 screen (columns 15-64, rows 6-23);
# its viewer covers columns 17-62 of rows 7-22. Text 30, cross reference 3E, selected
# cross reference 1E.
help_rows() {  # dump: the window's rows
    local r
    for ((r = 6; r <= 23; r++)); do ks_text $r "$1" | cut -c16-65; done
}
expect_closed() {  # dump
    expect_text 6 15 "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░" "$1"
    expect_text 7 17 "░░░░░░░░░░░░░" "$1"
}

ks_run keys <<'SCRIPT'
key F1
snap open
key Tab
snap tab
key Shift+Tab
snap back
key Tab
key Enter
snap followed
key F1
snap again
key Esc
SCRIPT
expect_status 0
O=$KS_DIR/open.txt
expect_text 6 15 "╔═[■]═════════════════ Help ═════════════════[↑]═╗" "$O"
expect_text 23 15 "╚═◄■" "$O"
expect_text 7 15 "║  Kestrel Demo " "$O"
expect_text 7 64 "▲" "$O"
expect_attr 7 17 30 46 "$O"
expect_text 9 17 "This program demonstrates the Kestrel " "$O"
expect_attr 9 17 30 46 "$O"

# Tab selects the second cross reference and scrolls it in as the bottom row.
T=$KS_DIR/tab.txt
expect_text 21 17 " Using help " "$T"
expect_text 22 17 " The menus " "$T"
expect_attr 21 17 30 1 "$T"
expect_attr 21 18 3E 10 "$T"
expect_attr 21 28 30 1 "$T"
expect_attr 22 18 1E 9 "$T"
expect_attr 22 27 30 1 "$T"
# Shift-Tab selects the first again.
B=$KS_DIR/back.txt
expect_attr 21 18 1E 10 "$B"
expect_attr 22 18 3E 9 "$B"

# Enter shows the selected topic from its top.
F=$KS_DIR/followed.txt
expect_text 7 17 " The menus " "$F"
expect_text 9 17 "F10 or a click on the menu bar opens it" "$F"
# A second F1 opens no second window: nothing changes.
[ "$(help_rows "$F")" = "$(help_rows "$KS_DIR/again.txt")" ] || fail "F1 changed the help window"
expect_closed "$KS_DUMP"

# The mouse: a click selects a cross reference, a double click follows it, a click on
# the close icon ends the help window.
ks_run mouse <<'SCRIPT'
key F1
key Tab
click 20 21
snap selected
click 20 21 double
snap followed
click 18 6
snap closed
SCRIPT
expect_status 0
S=$KS_DIR/selected.txt
expect_text 7 17 "windows, the file dialogs and the Find and" "$S"
expect_attr 21 18 1E 10 "$S"
expect_attr 22 18 3E 9 "$S"
expect_text 7 17 " Using help " "$KS_DIR/followed.txt"
expect_closed "$KS_DIR/closed.txt"
