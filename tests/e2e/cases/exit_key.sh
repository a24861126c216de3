# Alt-X ends the program with exit code 0 and the final dumps are still written.
. "$E2E_LIB"

ks_run altx <<'SCRIPT'
type q
key Alt+X
SCRIPT
expect_status 0
expect_text 2 2 "Key:   1071"
[ -s "$KS_DIR/screen.png" ] || fail "no screenshot at exit"
