# Save desktop with a Lines window and an untitled editor open: the Lines window has no
# stored form and is left out, the rest is saved without a message. Retrieve desktop in
# a fresh program brings back the untitled editor, empty, with no error message, and
# the calendar.
. "$E2E_LIB"

ks_run save <<'SCRIPT'
key Alt+Space
key l
key Alt+F
key n
type some new text
key Alt+Space
key i
key Alt+O
key s
snap saved
SCRIPT
expect_status 0
if grep -qF "Could not create" "$KS_DIR/saved.txt"; then fail "the save reported an error"; fi
[ -s "$KS_DIR/KSDEMO.DSK" ] || fail "no KSDEMO.DSK was saved"

mkdir -p "$E2E_TMP/retrieve"
cp "$KS_DIR/KSDEMO.DSK" "$E2E_TMP/retrieve/"
ks_run retrieve <<'SCRIPT'
key Alt+O
key r
snap retrieved
key Alt+F3
snap closed
SCRIPT
expect_status 0
R=$KS_DIR/retrieved.txt
if grep -qF "Error reading" "$R"; then fail "the retrieve reported an error"; fi
expect_row_has 1 " Untitled " "$R"
expect_text 2 1 "               " "$R"
# Behind the editor: the calendar, and no Lines window.
C=$KS_DIR/closed.txt
expect_row_has 2 "Calendar" "$C"
if grep -qF "L I N E S" "$C"; then fail "a Lines window came back"; fi
