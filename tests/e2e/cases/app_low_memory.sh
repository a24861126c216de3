# Calculators opened until one is refused leave too little memory for the colour
# dialog: Options > Colors then says so with the out-of-memory message instead of ending
# the program, and once a few calculators are closed the dialog opens again.
. "$E2E_LIB"

{
    for _ in $(seq 1 70); do
        printf 'key Alt+Space\nkey c\nkey Esc\n'   # a calculator, or the refusal closed
    done
    printf 'snap full\nkey Alt+O\nkey c\nsnap colors\nkey Esc\n'
    printf 'key Alt+F3\nkey Alt+F3\nkey Alt+F3\nkey Alt+O\nkey c\nsnap room\nkey Esc\nsnap after\n'
} >"$E2E_TMP/script"
ks_run lowmem <"$E2E_TMP/script"
expect_status 0
[ ! -s "$KS_DIR/stderr" ] || fail "the program wrote: $(cat "$KS_DIR/stderr")"

# The heap gadget: a calculator was refused, less than the margin and a calculator are free.
free=$(ks_text 29 "$KS_DIR/full.txt" | awk '{ print $NF }')
[ "$free" -gt 4096 ] && [ "$free" -lt 8192 ] || fail "free memory $free after the calculators"
expect_row_has 0 "Options" "$KS_DIR/full.txt"

expect_row_has 10 "Error" "$KS_DIR/colors.txt"
expect_row_has 12 "Not enough memory available to" "$KS_DIR/colors.txt"
expect_row_has 13 "complete operation." "$KS_DIR/colors.txt"

expect_row_has 6 "Colors" "$KS_DIR/room.txt"
expect_row_has 8 "Group" "$KS_DIR/room.txt"
