# A path longer than 255 characters is refused with "Path too long: NAME" (the name
# shortened with "..."), never cut into the name of another file: in a folder whose full
# name is 252 characters, "abcdefghij.txt" cut to 255 would be the file "ab" beside it.
# The command line, the Open and Save as dialogs, the change-directory dialog and the
# desktop file all refuse it, and nothing is read or written.
. "$E2E_LIB"

A=$(printf 'a%.0s' $(seq 124))
B=$(printf 'b%.0s' $(seq 124))

# ks_run, but started in the deep folder C:\A\B of the run's drive.
deep_run() {
    local name=$1
    shift
    KS_DIR=$E2E_TMP/$name
    DEEP=$KS_DIR/$A/$B
    mkdir -p "$DEEP"
    printf 'unrelated\n' >"$DEEP/ab"
    cat >"$KS_DIR/script"
    KS_DUMP=$KS_DIR/screen.txt
    KS_STATUS=0
    (
        cd "$DEEP" || exit 99
        env KSDEMO_NOW="$E2E_NOW" KSDEMO_DRIVES="C=$KS_DIR" \
            timeout 60 "$KSDEMO" --headless --script "$KS_DIR/script" --snap-dir "$KS_DIR" \
            --dump-text "$KS_DUMP" "$@" >"$KS_DIR/stdout" 2>"$KS_DIR/stderr"
    ) || KS_STATUS=$?
}

# The error box: 40 x 9 centred on the desktop, its text from row 12: "Path too long:",
# then the shortened name over two rows, ending in the name typed.
expect_too_long() {  # dump
    expect_text 10 20 "╔═[■]═══════════ Error ════════════════╗" "$1"
    expect_text 12 23 "Path too long:" "$1"
    expect_text 13 23 "C:\\${A:0:17}...${B:0:12}" "$1"
    expect_text 14 23 "${B:0:10}\\abcdefghij.txt" "$1"
}
# Nothing but "ab" in the deep folder, and "ab" as it was.
expect_untouched() {
    [ "$(ls -A "$DEEP")" = "ab" ] || fail "the deep folder holds: $(ls -A "$DEEP")"
    [ "$(cat "$DEEP/ab")" = "unrelated" ] || fail "ab was changed"
}

[ ${#A} = 124 ] && [ $((3 + 124 + 1 + 124 + 3)) = 255 ] || fail "bad fixture"

# The command line: no window opens.
deep_run cmdline abcdefghij.txt <<'SCRIPT'
snap box
key Enter
SCRIPT
expect_status 0
expect_too_long "$KS_DIR/box.txt"
! grep -qF "╔═[■]" <(head -n 9 "$KS_DUMP") || fail "an editor window opened"
expect_untouched

# The Open dialog: the box, then the dialog is still there with the name.
deep_run open <<'SCRIPT'
key F3
type abcdefghij.txt
key Enter
snap box
key Enter
snap after
key Esc
SCRIPT
expect_status 0
expect_too_long "$KS_DIR/box.txt"
expect_row_has 5 "Open a file" "$KS_DIR/after.txt"
expect_text 8 19 "abcdefghij.txt" "$KS_DIR/after.txt"
! grep -qF "╔═[■]" <(head -n 9 "$KS_DUMP") || fail "an editor window opened"
expect_untouched

# Save as: the text stays unsaved in its window, nothing is written.
deep_run saveas <<'SCRIPT'
key Alt+F
key n
type some text
key Alt+F
key a
type abcdefghij.txt
key Enter
snap box
key Enter
key Esc
SCRIPT
expect_status 0
expect_too_long "$KS_DIR/box.txt"
expect_row_has 1 "Untitled"
expect_text 2 1 "some text"
expect_untouched

# The change-directory dialog: the box, and the dialog stays open.
deep_run chdir <<'SCRIPT'
key Alt+F
key c
key Ctrl+Y
type abcdefghij.txt
key Enter
snap box
key Enter
SCRIPT
expect_status 0
expect_too_long "$KS_DIR/box.txt"
grep -qF "Change Directory" "$KS_DUMP" || fail "the change-directory dialog closed"
expect_untouched

# The desktop file: its full name does not fit either; saving and retrieving refuse.
deep_run desktop <<'SCRIPT'
key Alt+O
key s
snap save
key Enter
key Alt+O
key r
snap retrieve
key Enter
SCRIPT
expect_status 0
for d in save retrieve; do
    expect_text 12 23 "Path too long:" "$KS_DIR/$d.txt"
    expect_row_has 14 "\\KSDEMO.DSK" "$KS_DIR/$d.txt"
done
expect_untouched
