# Files that are almost UTF-8 open as bytes, a byte order mark is kept, and an "x"
# typed at the start is the only change a save makes. A 200 KB UTF-8 file is more
# than an editor holds: the out-of-memory message, the file untouched.
. "$E2E_LIB"

printf 'ok\n\xe2\x82' >"$E2E_TMP/cut.txt"                  # cut in its last bytes
printf 'a\x80b\n' >"$E2E_TMP/stray.txt"                    # lone continuation byte
printf 'slash \xc0\xaf\n' >"$E2E_TMP/overlong.txt"         # overlong form
printf 'a\000b\n' >"$E2E_TMP/nul.txt"                      # NUL byte
printf '\xef\xbb\xbfK\xc3\xb6ln\n' >"$E2E_TMP/bom.txt"     # byte order mark

for f in cut stray overlong nul bom; do
    mkdir -p "$E2E_TMP/$f"
    cp "$E2E_TMP/$f.txt" "$E2E_TMP/$f/$f.txt"
    ks_run "$f" "$f.txt" <<'SCRIPT'
type x
key F2
SCRIPT
    expect_status 0
    if [ "$f" = bom ]; then
        grep -q "(bytes)" "$KS_DUMP" && fail "the UTF-8 file with a byte order mark is marked as bytes"
        expect_text 2 1 "xKöln"
        printf '\xef\xbb\xbfxK\xc3\xb6ln\n' >"$E2E_TMP/expected.txt"
    else
        expect_row_has 1 "$f.txt (bytes)"
        { printf x; cat "$E2E_TMP/$f.txt"; } >"$E2E_TMP/expected.txt"
    fi
    expect_same "$KS_DIR/$f.txt" "$E2E_TMP/expected.txt"
done

mkdir -p "$E2E_TMP/big"
for i in $(seq 1 2000); do printf '%s\n' "Grüße aus Köln, äöü ÄÖÜ ß é è à ç ñ 50 ¢ über alles in der Welt ........."; done |
    head -c 204800 >"$E2E_TMP/big/big.txt"
cp "$E2E_TMP/big/big.txt" "$E2E_TMP/big.txt"
expect_too_large big big.txt
expect_same "$KS_DIR/big.txt" "$E2E_TMP/big.txt"
