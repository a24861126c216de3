# Mouse input end to end: a double click carries the flag to its release; a held
# button repeats.
. "$E2E_LIB"

ks_run double <<'SCRIPT'
click 20 7 double
SCRIPT
expect_status 0
expect_text 3 2 "Mouse: Up    20,7   buttons 0 double 1"

ks_run held <<'SCRIPT'
press 30 8
wait 12
snap held
release 30 8
SCRIPT
expect_status 0
expect_text 3 2 "Mouse: Auto  30,8   buttons 1 double 0" "$KS_DIR/held.txt"
