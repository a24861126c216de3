# The wheel in the terminal: SGR wheel reports over an editor scroll its text three lines
# a notch, up and down, without moving the cursor.
. "$TERM_LIB"

tt_start wheel 100x32
tt_wait_row 0 "File  Edit"
tt_keys M-f
tt_wait_text "Save as..."
tt_keys n
tt_wait_text "Untitled"
# Sixty numbered lines pasted at once; the view ends at the last one.
tt_type $'\e[200~'"$(seq -f 'line %g' 1 60 | tr '\n' '\r')"$'\e[201~'
tt_wait_text "line 60"
top_line() { tt_row 2 | grep -o 'line [0-9]*' | head -n 1; }
top_is() { [ "$(top_line)" = "line $1" ]; }
before=$(top_line)
[ -n "$before" ] || fail "no text at the top of the editor"
n=${before#line }
# Two notches up at (column 20, row 10): the SGR button 64, 1-based cell.
tt_bytes 1b 5b 3c 36 34 3b 32 30 3b 31 30 4d
tt_bytes 1b 5b 3c 36 34 3b 32 30 3b 31 30 4d
tt_until top_is $((n - 6)) || fail "two notches up: top line '$(top_line)', not 'line $((n - 6))'"
# One notch down (button 65).
tt_bytes 1b 5b 3c 36 35 3b 32 30 3b 31 30 4d
tt_until top_is $((n - 3)) || fail "one notch down: top line '$(top_line)', not 'line $((n - 3))'"

tt_keys M-x
tt_wait_text "Save untitled file?"
tt_keys n
tt_expect_exit
echo "mouse_wheel: ok"
