# Without a readable help file beside the program, F1 says "Could not open help file."
# and the program goes on; a file that is no help file at all shows the fallback topic.
. "$E2E_LIB"

# The program alone in a folder of its own, with the help file given as $1 (none: no
# file).
program_beside() {  # folder [help file]
    mkdir -p "$1"
    cp "$KSDEMO" "$1/ksdemo"
    [ $# -lt 2 ] || cp "$2" "$1/DEMOHELP.HLP"
}
real_help=$(dirname "$KSDEMO")/DEMOHELP.HLP
[ -f "$real_help" ] || fail "$real_help is missing"

# A 40 x 9 box centred on the 80 x 28 desktop: rows 10-18; its text on row 12.
expect_could_not_open() {  # dump
    expect_row_has 10 "Error" "$1"
    expect_row_has 12 "Could not open help file." "$1"
    [ "$(ks_text 6 "$1" | cut -c39-42)" != "Help" ] || fail "a help window opened in $1"
}

# No file; then the real file cut short (the index lies beyond its end); an empty file.
head -c 300 "$real_help" >"$E2E_TMP/cut.hlp"
: >"$E2E_TMP/empty.hlp"
for kind in none cut empty; do
    case $kind in
    none) program_beside "$E2E_TMP/bin_$kind" ;;
    *) program_beside "$E2E_TMP/bin_$kind" "$E2E_TMP/$kind.hlp" ;;
    esac
    KSDEMO=$E2E_TMP/bin_$kind/ksdemo ks_run "missing_$kind" <<SCRIPT
key F1
$(ks_box_steps)
SCRIPT
    expect_status 0
    if [ $kind = empty ]; then
        # An empty file is a help file without topics: every context has the fallback.
        expect_text 7 17 "                                              " "$KS_DIR/box.txt"
        expect_text 8 17 " No help available in this context." "$KS_DIR/box.txt"
        expect_text 6 38 "Help" "$KS_DIR/box.txt"
    else
        expect_could_not_open "$KS_DIR/box.txt"
    fi
    # Closed, and the program goes on (nothing is written to the file, so no
    # critical-error prompt for the write-protected folder replaces the status line).
    expect_text 12 20 "░░░░░░░░░░" "$KS_DIR/after.txt"
    expect_text 29 0 " Alt-X Exit" "$KS_DIR/after.txt"
    expect_going_on
done

# Junk that is not a help file: the fallback topic as well.
head -c 2000 /dev/urandom | tr '\000' x >"$E2E_TMP/junk.hlp"
printf 'XXXX' | dd of="$E2E_TMP/junk.hlp" conv=notrunc 2>/dev/null
program_beside "$E2E_TMP/bin_junk" "$E2E_TMP/junk.hlp"
KSDEMO=$E2E_TMP/bin_junk/ksdemo ks_run missing_junk <<'SCRIPT'
key F1
snap box
key Tab
key Enter
snap again
key Esc
SCRIPT
expect_status 0
expect_text 8 17 " No help available in this context." "$KS_DIR/box.txt"
expect_text 8 17 " No help available in this context." "$KS_DIR/again.txt"
expect_text 7 17 "░" "$KS_DUMP"
