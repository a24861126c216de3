# Files that are not UTF-8 of code-page characters - one with a euro sign, a code page
# 437 file, a Latin-1 file - are edited as bytes: the title says so, and a save after
# an edit that was taken back writes every byte as it was.
. "$E2E_LIB"

printf 'Preis: 5 \xe2\x82\xac\n' >"$E2E_TMP/euro.txt"
printf '\xc9\xcd\xbb K\x94ln\r\n' >"$E2E_TMP/cp437.txt"
printf 'caf\xe9 cr\xe8me\n' >"$E2E_TMP/latin1.txt"

for f in euro cp437 latin1; do
    mkdir -p "$E2E_TMP/$f"
    cp "$E2E_TMP/$f.txt" "$E2E_TMP/$f/$f.txt"
    ks_run "$f" "$f.txt" <<'SCRIPT'
type x
key Backspace
key F2
SCRIPT
    expect_status 0
    expect_row_has 1 "$f.txt (bytes)"
    expect_same "$KS_DIR/$f.txt" "$E2E_TMP/$f.txt"
done
# The bytes are shown as the code page's characters.
expect_text 2 1 "caf" "$E2E_TMP/latin1/screen.txt"
expect_text 2 1 "╔═╗ Köln" "$E2E_TMP/cp437/screen.txt"
