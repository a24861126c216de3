# The ASCII chart opens from the system menu with all 256 characters; typed characters,
# Home, End and the arrows (which do not wrap) move its cursor, and so does dragging the
# mouse, which stops at the last cell inside the grid; the report line follows.
. "$E2E_LIB"

# The window stands at (0, 1): grid cell (x, y) at screen (1 + x, 2 + y), the report
# line on row 11, columns 1-32.
expect_report() { expect_field report "$1" 11 1 32 "$2"; }

ks_run ascii <<'SCRIPT'
key Alt+Space
key t
snap opened
type A
snap letter
key Ctrl+J
snap ten
key End
key Right
key Down
snap end
key Home
key Left
key Up
snap home
key Right
key Right
key Down
snap arrows
type 7
snap digit
press 3 2
move 6 3
move 12 5
move 40 5
move 40 20
release 40 20
snap dragged
SCRIPT
expect_status 0

O=$KS_DIR/opened.txt
expect_text 1 0 "╔═[■]═════ ASCII Chart ══════════╗" "$O"
expect_text 3 0 "║ !\"#\$%&'()*+,-./0123456789:;<=>?║" "$O"
expect_text 4 1 "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_" "$O"
expect_text 10 0 "╟────────────────────────────────╢" "$O"
expect_text 12 0 "╚════════════════════════════════╝" "$O"
expect_report opened "  Char:   Decimal:   0 Hex: 00  "

expect_report letter "  Char: A Decimal:  65 Hex: 41  "
expect_report ten "  Char: ◙ Decimal:  10 Hex: 0A  "
# Character 255 shows as a no-break space.
expect_report end "  Char: "$'\u00a0'" Decimal: 255 Hex: FF  "
expect_report home "  Char:   Decimal:   0 Hex: 00  "
expect_report arrows "  Char: \" Decimal:  34 Hex: 22  "
expect_report digit "  Char: 7 Decimal:  55 Hex: 37  "
# Pressed on cell (2, 0), dragged over (5, 1) and (11, 3), then out of the grid.
expect_report dragged "  Char: k Decimal: 107 Hex: 6B  "
