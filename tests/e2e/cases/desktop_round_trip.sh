# Save desktop and Retrieve desktop: two editors on real files (one scrolled to a found
# line with the found text selected), the calendar on another month, the calculator
# with a pending operation, the puzzle after some moves, the ASCII chart on a character
# and a changed colour are saved to KSDEMO.DSK; after closing everything and changing
# the desktop's colour, Retrieve desktop brings back the same screen, text and colours.
# A fresh program retrieving the file shows the same screen and the Find history.
. "$E2E_LIB"

repeat() {  # count line
    local i
    for ((i = 0; i < $1; i++)); do echo "$2"; done
}

# Options, Colors: three groups on with KEY (Down or Up), then the next colour (Tab,
# Tab, Right), and OK.
recolour() {  # key
    echo "key Alt+O"
    echo "key c"
    repeat 3 "key $1"
    printf '%s\n' "key Tab" "key Tab" "key Right" "key Enter"
}

# The screen without the clock (row 0, columns 71-78) and the free-memory count (row 29,
# columns 70-78): text rows, then attribute rows.
masked() {  # dump
    local size rows row line kind width
    size=$(ks_size "$1")
    rows=${size#*x}
    # An attribute row has two characters a cell.
    for kind in text attrs; do
        width=1
        [ $kind = text ] || width=2
        for ((row = 0; row < rows; row++)); do
            line=$(ks_$kind "$row" "$1")
            case $row in
            0) line=$(hidden "$line" $((71 * width)) $((8 * width))) ;;
            29) line=$(hidden "$line" $((70 * width)) $((9 * width))) ;;
            esac
            echo "$line"
        done
    done
}
hidden() {  # line start count: the COUNT characters from START replaced by #
    local marks
    marks=$(printf "%$3s" "")
    echo "${1:0:$2}${marks// /#}${1:$(($2 + $3))}"
}
expect_same_screen() {  # dump1 dump2
    diff <(masked "$1") <(masked "$2") >"$KS_DIR/screen.diff" ||
        KS_DUMP=$2 fail "$(basename "$2") differs from $(basename "$1"): $(cat "$KS_DIR/screen.diff")"
}

# The session: the editors tiled (second.txt above, first.txt below), "Line 77" found in
# first.txt; the ASCII chart at the top left on character 34; the calendar moved right,
# three months on; the puzzle moved to the middle after two moves; the calculator moved
# to the bottom right showing 3 with 12+ pending; the blue windows' passive frame made
# another colour.
session() {
    cat <<'SCRIPT'
key Alt+W
key t
key Alt+S
key f
type Line 77
key Enter
key Alt+Space
key t
key Right
key Down
key Right
key Alt+Space
key l
type +++
key Ctrl+F5
SCRIPT
    repeat 35 "key Right"
    cat <<'SCRIPT'
key Up
key Enter
key Alt+Space
key p
key Left
key Up
key Ctrl+F5
SCRIPT
    repeat 35 "key Right"
    repeat 10 "key Down"
    cat <<'SCRIPT'
key Enter
key Alt+Space
key c
type 12+3
key Ctrl+F5
SCRIPT
    repeat 51 "key Right"
    repeat 10 "key Down"
    cat <<SCRIPT
key Enter
$(recolour Down)
snap before
key Alt+O
key s
snap saved
$(repeat 6 "key Alt+F3")
snap closed
$(recolour Up)
snap recoloured
key Alt+O
key r
snap after
$(repeat 6 "key Alt+F3")
snap emptied
SCRIPT
}

mkdir -p "$E2E_TMP/round_trip"
for i in $(seq 1 120); do echo "Line $i of the first file"; done >"$E2E_TMP/round_trip/first.txt"
printf 'Second file\r\nshort\r\n' >"$E2E_TMP/round_trip/second.txt"
ks_run round_trip second.txt first.txt < <(session)
expect_status 0
B=$KS_DIR/before.txt

# What was saved is on the screen.
expect_text 1 36 "┌───── Calendar ─────┐" "$B"
expect_text 2 37 "August    2024" "$B"
expect_text 12 36 "┌───── Puzzle ─────┐" "$B"
expect_text 14 36 "│ E  F  O  B  Move │" "$B"
expect_text 15 36 "│ J  N  L  C     2 │" "$B"
expect_text 14 56 "╔═[■]═ Calculator ═════╗" "$B"
expect_text 16 56 "║                  3   ║" "$B"
expect_text 11 0 "│  Char: \" Decimal:  34 Hex: 22  │" "$B"
expect_text 22 0 "│Line 77 of the first file" "$B"
# The found text is selected; the passive frames of the blue windows have the new colour.
expect_attr 22 1 71 7 "$B"
expect_attr 22 8 1E 1 "$B"
expect_attr 28 0 18 20 "$B"
[ "$(head -c 21 "$KS_DIR/KSDEMO.DSK" | od -An -c | tr -d ' \n')" = 'KSDemoDesktopFile032' ] ||
    fail "KSDEMO.DSK does not start with the signature"
# No temporary file was left beside it.
[ "$(find "$KS_DIR" -name '.KSDEMO*' | wc -l)" = 0 ] || fail "a temporary file was left"

# Saving changes nothing on the screen; closing and recolouring the desktop changed it;
# retrieving brought it back whole, and the desktop's saved colour with it. (The colour
# dialog comes back on the group used last, Editor/Puzzle: three up is Desktop.)
expect_same_screen "$B" "$KS_DIR/saved.txt"
expect_row_has 10 "░░░░░░░░░░" "$KS_DIR/closed.txt"
[ "$(ks_attrs 10 "$KS_DIR/closed.txt")" != "$(ks_attrs 10 "$KS_DIR/recoloured.txt")" ] ||
    fail "the second colour change did not show"
expect_same_screen "$B" "$KS_DIR/after.txt"
expect_same_screen "$KS_DIR/closed.txt" "$KS_DIR/emptied.txt"

# A new program in the same folder: retrieving gives the same screen (palette included)
# and the Find history; the editor of first.txt is focused by a click on its text.
# The editors name their files by drive path (C:\first.txt), and C: is the folder.
mkdir -p "$E2E_TMP/fresh"
cp "$KS_DIR/KSDEMO.DSK" "$KS_DIR/first.txt" "$KS_DIR/second.txt" "$E2E_TMP/fresh/"
ks_run fresh <<'SCRIPT'
key Alt+O
key r
snap retrieved
click 40 25
key Alt+S
key f
key Down
snap history
SCRIPT
expect_status 0
expect_same_screen "$B" "$KS_DIR/retrieved.txt"
# The history list opened under the Find dialog's empty input line.
H=$KS_DIR/history.txt
expect_text 12 21 "║ ║ Line 77                     ▲" "$H"
expect_text 13 21 "║ ║                             ▓" "$H"
