# A CR LF file named on the command line: found, edited, replaced (with the prompt,
# answering Yes then No) and saved; the saved bytes are exactly the expected ones and
# NOTES.BAK holds the old contents.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/crlf"
printf 'alpha beta\r\ngamma beta\r\n' >"$E2E_TMP/crlf/NOTES.TXT"
cp "$E2E_TMP/crlf/NOTES.TXT" "$E2E_TMP/old.txt"

ks_run crlf NOTES.TXT <<'SCRIPT'
snap opened
# Find "gamma", go to the end of its line and add a word.
key Ctrl+Q
key f
type gamma
key Enter
key End
type  delta
# Replace "beta" by "BETA" everywhere from the top, asking each time.
key Ctrl+PgUp
key Ctrl+Q
key a
type beta
key Tab
type BETA
key Alt+R
key Enter
snap prompt
key Alt+Y
key Alt+N
key F2
snap saved
SCRIPT
expect_status 0
expect_row_has 1 "C:\\NOTES.TXT" "$KS_DIR/opened.txt"
expect_text 2 1 "alpha beta" "$KS_DIR/opened.txt"
expect_row_has 28 " 1:1 " "$KS_DIR/opened.txt"
grep -q "Replace this occurence?" "$KS_DIR/prompt.txt" || fail "no replacement question"
printf 'alpha BETA\r\ngamma beta delta\r\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/NOTES.TXT" "$E2E_TMP/expected.txt"
expect_same "$KS_DIR/NOTES.BAK" "$E2E_TMP/old.txt"
expect_text 2 1 "alpha BETA" "$KS_DIR/saved.txt"
expect_text 3 1 "gamma beta delta" "$KS_DIR/saved.txt"
