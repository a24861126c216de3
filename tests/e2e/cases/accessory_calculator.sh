# The calculator opens from the system menu, computes by keyboard and by clicks on its
# buttons, shows "Error" for a division by zero until C, takes Enter as = and Esc as
# backspace without closing, and a click on a button of an inactive calculator both
# activates it and presses the button.
. "$E2E_LIB"

# The dialog stands at (5, 4) on the screen; its display row is screen row 6, columns
# 8-25. Button i is at dialog (2 + 5 (i mod 4), 4 + 2 (i div 4)); a click hits its
# middle: screen column 9 + 5 (i mod 4), row 8 + 2 (i div 4).
expect_display() { expect_field display "$1" 6 8 18 "$2"; }

ks_run calculator <<'SCRIPT'
key Alt+Space
key c
snap opened
type 12+30=
snap keys
type 8/0=
snap error
type 5+_.
key Backspace
snap still_error
type c
snap cleared
type 1/3=
snap third
type 10/4
key Enter
snap enter
type 123
key Esc
snap esc
click 9 8
click 19 10
click 24 12
click 14 10
click 19 16
snap clicks
click 24 8
snap sign
key Alt+Space
key l
snap behind
click 14 12
snap activated
SCRIPT
expect_status 0

O=$KS_DIR/opened.txt
expect_text 4 5 "╔═[■]═ Calculator ═════╗" "$O"
expect_text 18 5 "╚══════════════════════╝" "$O"
expect_text 8 5 "║   C ▄  ← ▄  % ▄  ± ▄ ║" "$O"
expect_text 10 5 "║   7 ▄  8 ▄  9 ▄  / ▄ ║" "$O"
expect_text 16 5 "║   0 ▄  . ▄  = ▄  + ▄ ║" "$O"
expect_text 17 5 "║   ▀▀▀  ▀▀▀  ▀▀▀  ▀▀▀ ║" "$O"
expect_display opened "                0 "
# The display in the input line's colours, one colour across its width.
attrs=$(ks_attrs 6 "$O")
[ "${attrs:16:36}" = "$(printf '%s' "${attrs:16:2}"{,,,,,,,,,,,,,,,,,})" ] || fail "display not one colour: ${attrs:16:36}"
[ "${attrs:16:2}" != "${attrs:12:2}" ] || fail "display has the dialog's colour"

expect_display keys "               42 "
expect_display error "            Error "
expect_display still_error "            Error "
expect_display cleared "                0 "
expect_display third "     0.3333333333 "
expect_display enter "              2.5 "
expect_display esc "               12 "
# C, 9, *, 8, = by mouse.
expect_display clicks "               72 "
# ± right after the result.
expect_display sign "              -72 "

# The calendar in front, the calculator behind it: passive frame.
B=$KS_DIR/behind.txt
expect_text 2 1 "╔═[■]═ Calendar ═════╗" "$B"
expect_text 18 5 "└──────────────────────┘" "$B"
# One click on its 5 button activates it and types 5.
A=$KS_DIR/activated.txt
expect_text 4 5 "╔═[■]═ Calculator ═════╗" "$A"
expect_display activated "                5 "
