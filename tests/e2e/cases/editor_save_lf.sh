# An LF file (as Linux writes them) stays an LF file: Enter inserts LF, the rest of the
# bytes are saved exactly as they were, and notes.BAK holds the old contents.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/lf"
printf 'one\ntwo\nthree\n' >"$E2E_TMP/lf/notes.txt"
cp "$E2E_TMP/lf/notes.txt" "$E2E_TMP/old.txt"

ks_run lf notes.txt <<'SCRIPT'
key Ctrl+Q
key f
type two
key Enter
key End
key Enter
type 2.5
key F2
SCRIPT
expect_status 0
expect_row_has 1 "C:\\notes.txt"
printf 'one\ntwo\n2.5\nthree\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/notes.txt" "$E2E_TMP/expected.txt"
expect_same "$KS_DIR/notes.BAK" "$E2E_TMP/old.txt"
expect_row_has 28 " 3:4 "
