# Graphic cells in the terminal: the Lines window's picture shows as braille patterns
# inside its frame, in its colours; the graphics demonstration, which needs pixels,
# answers with a message and opens nothing.
. "$TERM_LIB"

tt_start graphics 100x32
tt_wait_row 0 "File  Edit"
tt_keys F10 Enter
tt_wait_text "PXL Demo"
tt_keys i
tt_wait_text "L I N E S"
sleep 1
# Inside the frame every cell is a braille pattern (U+2800-U+28FF), and some show dots.
braille=0
for row in 2 3 4 5 6 7 8 9 10 11; do
    line=$(tt_row $row)
    inner=${line#║}
    inner=${inner%%║*}
    [ ${#inner} -ge 20 ] || fail "row $row: no window interior in '$line'"
    for ((i = 0; i < ${#inner}; i++)); do
        code=$(printf '%d' "'${inner:i:1}")
        [ "$code" -ge $((0x2800)) ] && [ "$code" -le $((0x28FF)) ] || fail "row $row: not all braille: '$inner'"
        [ "$code" -gt $((0x2800)) ] && braille=$((braille + 1))
    done
done
[ "$braille" -gt 20 ] || fail "only $braille cells with dots in the Lines window"
# Outside the window the desktop pattern is untouched.
tt_row 5 | grep -qF "║░░░░" || fail "the desktop beside the window: '$(tt_row 5)'"
# The picture is drawn in colour (a 24-bit foreground on its rows).
tt_colours 5 | grep -q $'║\e\\[38;2;[0-9;]*m' || tt_colours 5 | grep -q $'\e\\[38;2;[0-9;]*m\xe2[\xa0-\xa3]' ||
    fail "braille cells have no colour of their own"

# The graphics demonstration is refused with a message box.
tt_keys F10 Enter
tt_wait_text "PXL Demo"
tt_keys d
# The box wraps the message: "The graphics demonstration needs a graphics screen."
tt_wait_text "The graphics demonstration needs a"
tt_wait_text "graphics screen."
tt_keys Enter
for ((i = 0; i < 40; i++)); do tt capture-pane -p -t ks | grep -qF "demonstration needs a" || break; sleep 0.05; done
tt capture-pane -p -t ks | grep -qF "demonstration needs a" && fail "the message box stays"
tt capture-pane -p -t ks | grep -qF "PXL DEMO" && fail "the graphics demonstration opened"
tt_wait_text "L I N E S"

tt_keys M-x
tt_expect_exit
tt_expect_restored
echo "graphics: ok"
