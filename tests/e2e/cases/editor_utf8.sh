# A UTF-8 file shows its accents as they are, is saved unedited byte for byte, and an
# e acute typed into it is written as UTF-8 (c3 a9) - the rest of the file unchanged.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/same" "$E2E_TMP/typed"
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\n\xc2\xa7 1 \xe2\x95\x90\xe2\x95\x90\n' >"$E2E_TMP/gruss.txt"
cp "$E2E_TMP/gruss.txt" "$E2E_TMP/same/gruss.txt"
cp "$E2E_TMP/gruss.txt" "$E2E_TMP/typed/gruss.txt"

ks_run same gruss.txt <<'SCRIPT'
key F2
SCRIPT
expect_status 0
expect_text 2 1 "Grüße aus Köln"
expect_text 3 1 "§ 1 ══"
expect_row_has 1 "C:\\gruss.txt"
grep -q "(bytes)" "$KS_DUMP" && fail "a UTF-8 file is marked as bytes"
expect_same "$KS_DIR/gruss.txt" "$E2E_TMP/gruss.txt"

ks_run typed gruss.txt <<'SCRIPT'
key End
type  é
key F2
SCRIPT
expect_status 0
expect_text 2 1 "Grüße aus Köln é"
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln \xc3\xa9\n\xc2\xa7 1 \xe2\x95\x90\xe2\x95\x90\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/gruss.txt" "$E2E_TMP/expected.txt"
