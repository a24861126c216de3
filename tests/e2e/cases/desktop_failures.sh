# Retrieve desktop with no file, a wrong signature, a file cut short and a damaged window
# record; Save desktop with the current directory on a drive that cannot be written.
# Each shows its one message in an error box, and the program goes on.
. "$E2E_LIB"

# A 40 x 9 box centred on the 80 x 28 desktop: rows 10-18, its text on row 12.
expect_box() {  # dump message
    expect_text 10 20 "╔═[■]═══════════ Error ════════════════╗" "$1"
    expect_row_has 12 "$2" "$1"
}

# A good file: the calendar on June 2024 and nothing else.
ks_run good <<'SCRIPT'
key Alt+Space
key l
type +
key Alt+O
key s
SCRIPT
expect_status 0
GOOD=$KS_DIR/KSDEMO.DSK
[ -f "$GOOD" ] || fail "no desktop file saved"
size=$(stat -c %s "$GOOD")

retrieve() {  # case name, with its KSDEMO.DSK (or none) in $E2E_TMP/<name>
    ks_run "$1" <<SCRIPT
key Alt+O
key r
$(ks_box_steps)
SCRIPT
    expect_status 0
}

# No file: nothing changes.
retrieve none
expect_box "$KS_DIR/box.txt" "Could not open desktop file"
expect_text 12 20 "░░░░░░░░░░" "$KS_DIR/after.txt"
expect_going_on

# Any other 21 bytes at the start.
mkdir -p "$E2E_TMP/signature"
{ printf 'KS Demo Desktop Filf\032'; tail -c +22 "$GOOD"; } >"$E2E_TMP/signature/KSDEMO.DSK"
retrieve signature
expect_box "$KS_DIR/box.txt" "Error: Invalid Desktop file."
expect_text 12 20 "░░░░░░░░░░" "$KS_DIR/after.txt"
expect_going_on

# Cut short in the history at its end: the calendar read before the damage stays.
mkdir -p "$E2E_TMP/truncated"
head -c $((size - 3)) "$GOOD" >"$E2E_TMP/truncated/KSDEMO.DSK"
retrieve truncated
expect_box "$KS_DIR/box.txt" "Error reading desktop file"
expect_text 2 1 "╔═[■]═ Calendar ═════╗" "$KS_DIR/after.txt"
expect_text 3 2 "June      2024" "$KS_DIR/after.txt"
expect_going_on

# The calendar's window record claims 32767 subviews.
mkdir -p "$E2E_TMP/damaged"
cp "$GOOD" "$E2E_TMP/damaged/KSDEMO.DSK"
printf '\377\177' | dd of="$E2E_TMP/damaged/KSDEMO.DSK" bs=1 seek=$((21 + 2 + 22)) conv=notrunc 2>/dev/null
retrieve damaged
expect_box "$KS_DIR/box.txt" "Error reading desktop file"
expect_text 12 20 "░░░░░░░░░░" "$KS_DIR/after.txt"
expect_text 2 1 "░░░░░░░░░░" "$KS_DIR/after.txt"
expect_going_on

# Saving where nothing can be written: the program's own folder outside every drive is
# the read-only drive Z:, and starting there makes it the current directory. The disk
# reports itself write-protected; cancelling that gives the message, and no file (nor
# any temporary one) is left.
mkdir -p "$E2E_TMP/readonly" "$E2E_TMP/box"
cp "$KSDEMO" "$E2E_TMP/readonly/ksdemo"
KSDEMO=$E2E_TMP/readonly/ksdemo KS_ENV="KSDEMO_DRIVES=C=$E2E_TMP/box" ks_run readonly <<SCRIPT
key Alt+Space
key l
key Alt+O
key s
snap critical
key Esc
$(ks_box_steps)
SCRIPT
expect_status 0
expect_row_has 29 "Disk is write-protected in drive Z" "$KS_DIR/critical.txt"
expect_box "$KS_DIR/box.txt" "Could not create KSDEMO.DSK."
expect_text 2 1 "╔═[■]═ Calendar ═════╗" "$KS_DIR/after.txt"
expect_text 29 0 " Alt-X Exit" "$KS_DIR/after.txt"
expect_going_on
left=$(find "$E2E_TMP/readonly" "$E2E_TMP/box" -iname '*KSDEMO.DSK*' | wc -l)
[ "$left" = 0 ] || fail "a desktop file or a temporary one was left: $(find "$E2E_TMP/readonly" -name '*KSDEMO*')"
