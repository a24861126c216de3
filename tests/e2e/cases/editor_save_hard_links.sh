# A file with two names (hard links) keeps them when it is saved: it is written in place,
# so both names show the new text, and h1.BAK holds the old one.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/links"
printf 'old text\n' >"$E2E_TMP/links/h1.txt"
ln "$E2E_TMP/links/h1.txt" "$E2E_TMP/links/h2.txt"
cp "$E2E_TMP/links/h1.txt" "$E2E_TMP/old.txt"
inode=$(stat -c %i "$E2E_TMP/links/h1.txt")

ks_run links h1.txt <<'SCRIPT'
type NEW
key F2
SCRIPT
expect_status 0
printf 'NEWold text\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/h1.txt" "$E2E_TMP/expected.txt"
expect_same "$KS_DIR/h2.txt" "$E2E_TMP/expected.txt"
expect_same "$KS_DIR/h1.BAK" "$E2E_TMP/old.txt"
[ "$(stat -c %i "$KS_DIR/h1.txt")" = "$inode" ] || fail "h1.txt became another file"
[ "$(stat -c %h "$KS_DIR/h1.txt")" = 2 ] || fail "h1.txt and h2.txt no longer name one file"
! grep -q "Error" "$KS_DUMP" || fail "an error box showed"
! ls -A "$KS_DIR" | grep -q 'ksdemo-' || fail "a temporary file was left: $(ls -A "$KS_DIR")"
