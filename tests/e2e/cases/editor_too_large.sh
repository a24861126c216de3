# A file of 70 000 bytes is more than an editor holds: the out-of-memory message, and no
# editor window opens.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/big"
head -c 70000 /dev/zero | tr '\0' 'x' >"$E2E_TMP/big/BIG.TXT"

expect_too_large big BIG.TXT
[ "$(stat -c %s "$KS_DIR/BIG.TXT")" = 70000 ] || fail "the file changed"
