# Holding the mouse button on a status-line item shows it pressed at once, and the
# pressed look follows the mouse to the next item; released away from every item,
# nothing is issued and the line is drawn plain again.
# The line: " Alt-X Exit  F1 Help  F3 Open ..." (F1 Help in columns 12-20, F3 Open 21-29).
. "$E2E_LIB"

ks_run press <<'SCRIPT'
snap before
press 15 29
snap held
move 25 29
snap moved
move 60 29
release 60 29
snap after
SCRIPT
expect_status 0

# Held on F1 Help: the selected colours, its key name in the selected shortcut colour.
expect_attr 29 12 20 1 "$KS_DIR/held.txt"
expect_attr 29 13 24 2 "$KS_DIR/held.txt"
expect_attr 29 15 20 6 "$KS_DIR/held.txt"
expect_attr 29 22 74 2 "$KS_DIR/held.txt"
expect_attr 29 24 70 5 "$KS_DIR/held.txt"

# Moved onto F3 Open: it is pressed now, F1 Help plain again.
expect_attr 29 13 74 2 "$KS_DIR/moved.txt"
expect_attr 29 15 70 6 "$KS_DIR/moved.txt"
expect_attr 29 21 20 1 "$KS_DIR/moved.txt"
expect_attr 29 22 24 2 "$KS_DIR/moved.txt"
expect_attr 29 24 20 6 "$KS_DIR/moved.txt"

# Released outside the items: no dialog opened, the line as it was.
[ "$(ks_attrs 29 "$KS_DIR/after.txt")" = "$(ks_attrs 29 "$KS_DIR/before.txt")" ] ||
    fail "the status line differs after the release"
[ "$(ks_text 10 "$KS_DIR/after.txt")" = "$(ks_text 10 "$KS_DIR/before.txt")" ] ||
    fail "something opened on the desktop"
