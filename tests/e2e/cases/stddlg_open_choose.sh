# Choosing in the Open dialog: a chosen file opens in an editor titled with its full
# name; Cancel and Esc open nothing; a name with a ":" out of place is refused with
# "Invalid file name." and the dialog stays; the history drop-down (Down in the line,
# or a click on its icon) offers the names used before.
. "$E2E_LIB"

# The dialog: columns 15-63, rows 5-23; the name line on row 8 (text from column 19),
# its history icon at columns 46-48; "Cancel" on row 11 from column 50.
LINE=8

box() {  # a folder proj with three files, inside the run's drive
    mkdir -p "$E2E_TMP/$1/proj"
    printf 'first file\n' >"$E2E_TMP/$1/proj/notes.txt"
    printf 'second file\n' >"$E2E_TMP/$1/proj/readme.txt"
    printf 'x' >"$E2E_TMP/$1/proj/beta.c"
}
no_dialog() {  # DUMP: no Open dialog and no editor on the screen
    ! head -n 30 "$1" | grep -qF "Open a file" || fail "the dialog is still open in $1"
    ! head -n 30 "$1" | grep -qF "╔═[■]═" || fail "a window is open in $1"
}

# A typed name opens the editor; the title is the full name.
box typed
ks_run typed proj\\ <<'SCRIPT'
type notes.txt
key Enter
SCRIPT
expect_status 0
expect_row_has 1 "C:\\proj\\notes.txt"
expect_text 2 1 "first file"

# The list's focused file is chosen by Enter, by a double click, or by the Open button.
# (Each run starts afresh: the dialog's folder is not the program's current directory.)
while read -r how keys; do
    box "$how"
    ks_run "$how" proj\\ <<<"${keys//;/$'\n'}"
    expect_status 0
    expect_row_has 1 "C:\\proj\\readme.txt"
    expect_text 2 1 "second file"
done <<'RUNS'
enter key Tab;key Down;key Down;key Enter
double click 20 13 double
button key Tab;key Down;key Down;click 53 8
RUNS

# Cancel, Esc and the close icon open nothing.
box cancel
ks_run cancel proj\\ <<'SCRIPT'
type notes.txt
click 53 11
snap cancel
key F3
type notes.txt
key Esc
snap esc
key F3
click 18 5
SCRIPT
expect_status 0
no_dialog "$KS_DIR/cancel.txt"
no_dialog "$KS_DIR/esc.txt"
no_dialog "$KS_DUMP"

# A ":" that is no drive's makes an invalid name; the error closes with Enter and leaves
# the dialog open with the name.
box invalid
for name in "sub:x.txt" "notes.txt:2"; do
    ks_run invalid proj\\ <<SCRIPT
key Ctrl+Y
type $name
key Enter
snap error
key Enter
SCRIPT
    expect_status 0
    head -n 30 "$KS_DIR/error.txt" | grep -qF "Invalid file name." || fail "'$name' was accepted"
    head -n 30 "$KS_DIR/error.txt" | grep -qF " Error " || fail "'$name': no error box"
    expect_row_has 5 "Open a file"
    expect_text $LINE 19 "$name "
done

# The history: a name used once comes back in the drop-down. Opened by Down, the list
# holds the current text first and the earlier name focused below it; Enter copies it
# into the line, and closing the dialog records it again as the newest. A click on the
# icon opens the drop-down too; Esc there leaves the line as it was.
box history
ks_run history proj\\ <<'SCRIPT'
type notes.txt
key Enter
key F3
key Ctrl+Y
type other
key Down
snap drop
key Enter
snap chosen
key Esc
key F3
click 47 8
snap click
key Esc
snap esc
SCRIPT
expect_status 0
# The drop-down is a window over the line: its rows 8 and 9 hold the entries from
# column 19; the focused one is highlighted.
expect_text 7 17 "╔═[■]═" "$KS_DIR/drop.txt"
expect_text 8 19 "other " "$KS_DIR/drop.txt"
expect_text 9 19 "notes.txt " "$KS_DIR/drop.txt"
[ "$(ks_attrs 9 "$KS_DIR/drop.txt" | cut -c 39-40)" != "$(ks_attrs 8 "$KS_DIR/drop.txt" | cut -c 39-40)" ] ||
    fail "the earlier name is not the focused entry"
expect_text $LINE 19 "notes.txt " "$KS_DIR/chosen.txt"
expect_text 8 19 "*.* " "$KS_DIR/click.txt"
expect_text 9 19 "notes.txt " "$KS_DIR/click.txt"
expect_text 10 19 "other " "$KS_DIR/click.txt"
expect_text $LINE 19 "*.* " "$KS_DIR/esc.txt"
expect_row_has 5 "Open a file" "$KS_DIR/esc.txt"
