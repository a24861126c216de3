# Options, Mouse...: the delay bar changes the double-click time at once (the tester text
# above it toggles its highlight on a double click), Cancel restores the old time, OK
# keeps the new one; the reverse check box swaps the buttons after OK.
. "$E2E_LIB"

# The dialog (34 x 12) is centred: columns 23-56, rows 9-20. The tester text on row 12
# from column 26, the delay bar on row 13 (columns 26-52), the check box on row 15
# (its box from column 27).
TESTER=12
BAR=13

# The tester's attribute: 70 plain, 7F highlighted.
tester() { ks_attrs $TESTER "$1" | cut -c 53-54; }
expect_tester() {  # snap attribute
    [ "$(tester "$KS_DIR/$1.txt")" = "$2" ] || fail "$1: tester attribute $(tester "$KS_DIR/$1.txt"), expected $2"
}

# Script lines: two clicks on the tester TICKS apart, then "snap NAME".
clicks() {  # ticks name
    printf '%s\n' "click 30 12" "wait $1" "click 30 12" "snap $2"
}

# The default delay is 8 ticks: clicks 12 ticks apart are two clicks, 4 apart a double
# click. The bar's End (the slowest, 20 ticks) makes 12 apart a double click at once;
# Esc restores 8, so reopened the bar is back and 12 apart is two clicks again.
ks_run live <<SCRIPT
key Alt+O
key m
snap open
$(clicks 12 slow)
wait 30
$(clicks 4 fast)
wait 30
key End
snap max
$(clicks 12 slow_max)
wait 30
key Esc
key Alt+O
key m
snap reopen
$(clicks 12 slow_again)
SCRIPT
expect_status 0
expect_row_has 9 "Mouse options" "$KS_DIR/open.txt"
expect_text $TESTER 26 "Fast       Medium      Slow" "$KS_DIR/open.txt"
expect_text $BAR 26 "◄▒▒▒▒▒▒▒▒▒■▒" "$KS_DIR/open.txt"
expect_tester open 70
expect_tester slow 70
expect_tester fast 7F
expect_text $BAR 26 "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►" "$KS_DIR/max.txt"
expect_tester slow_max 70
expect_text $BAR 26 "◄▒▒▒▒▒▒▒▒▒■▒" "$KS_DIR/reopen.txt"
expect_tester slow_again 70

# OK keeps the new delay: reopened, the bar stays at the slow end and clicks 12 ticks
# apart are a double click.
ks_run ok <<SCRIPT
key Alt+O
key m
key End
key Enter
key Alt+O
key m
snap reopen
$(clicks 12 slow)
SCRIPT
expect_status 0
expect_text $BAR 26 "◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►" "$KS_DIR/reopen.txt"
expect_tester slow 7F

# Reverse mouse buttons: Alt+R checks it; after OK a left click on the menu bar does
# nothing and a right click opens the menu; the dialog shows the box checked.
ks_run reverse <<'SCRIPT'
key Alt+O
key m
key Alt+R
snap checked
key Enter
click 5 0
snap left
click 5 0 right
snap right
key Esc
key Esc
key Alt+O
key m
snap reopen
SCRIPT
expect_status 0
expect_text 15 27 "[X] Reverse mouse buttons" "$KS_DIR/checked.txt"
expect_text 1 3 "░" "$KS_DIR/left.txt"
expect_text 1 4 "┌" "$KS_DIR/right.txt"
expect_text 2 4 "│ New" "$KS_DIR/right.txt"
expect_text 15 27 "[X] Reverse mouse buttons" "$KS_DIR/reopen.txt"

# Cancel forgets the check box.
ks_run cancel <<'SCRIPT'
key Alt+O
key m
key Alt+R
key Esc
click 5 0
snap left
SCRIPT
expect_status 0
expect_text 2 4 "│ New" "$KS_DIR/left.txt"
