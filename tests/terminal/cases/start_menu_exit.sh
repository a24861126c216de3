# The start screen in a 100 x 32 terminal: the menu bar, the clock at the fixed moment,
# the desktop and the status line in their characters and colours; a menu opened by
# keys and by the mouse (SGR reports as the terminal sends them); Alt-X gives the
# terminal back to the shell with everything restored.
. "$TERM_LIB"

tt_start start 100x32
tt_wait_row 0 "File  Edit  Search  Window  Options"
tt_wait_row 0 "09:30:0"
row0=$(tt_row 0)
[ "${row0:0:5}" = "  ≡  " ] || fail "menu bar starts '${row0:0:5}'"
[ "$(tt_row 1)" = "$(printf '░%.0s' $(seq 100))" ] || fail "row 1 is not the desktop pattern"
[ "$(tt_row 30)" = "$(printf '░%.0s' $(seq 100))" ] || fail "row 30 is not the desktop pattern"
tt_row 31 | grep -qF " Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F5 Zoom " || fail "status line '$(tt_row 31)'"
# Colours in 24 bits: the menu bar black on light gray with its shortcut letters red;
# the desktop's pattern blue on light gray.
tt_colours 0 | grep -qF '48;2;170;170;170' || fail "menu bar is not on light gray"
tt_colours 0 | grep -qF '38;2;170;0;0' || fail "no red shortcut letter on the menu bar"
tt_colours 0 | grep -qF '38;2;0;0;0' || fail "menu bar text is not black"
tt_colours 1 | grep -qF '38;2;0;0;170' || fail "the desktop pattern is not blue"

# F10, Right and Enter open the File menu.
tt_keys F10
tt_keys Right
tt_keys Enter
tt_wait_text "New"
tt_wait_text "Open..."
# Two Escapes as two presses: arriving together they would read as Alt+Esc.
tt_keys Escape
sleep 0.2
tt_keys Escape
for ((i = 0; i < 40; i++)); do tt capture-pane -p -t ks | grep -qF "Open..." || break; sleep 0.05; done
tt capture-pane -p -t ks | grep -qF "Open..." && fail "the menu did not close"

# A click on "Window" (column 26 on row 0; SGR counts from 1): press and release.
tt_bytes 1b 5b 3c 30 3b 32 37 3b 31 4d
tt_bytes 1b 5b 3c 30 3b 32 37 3b 31 6d
tt_wait_text "Tile"
tt_wait_text "Cascade"
tt_keys Escape
sleep 0.2

# Alt-X ends the program; the shell's screen is back: no program rows left on it.
tt_keys M-x
tt_expect_exit
tt capture-pane -p -t ks | grep -qF "Alt-X Exit" && fail "the program's screen is still shown"
tt_expect_restored
echo "start_menu_exit: ok"
