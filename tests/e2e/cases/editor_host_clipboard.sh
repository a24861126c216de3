# The host clipboard: text another program put there is pasted into a file edited as
# bytes as its UTF-8 (the euro sign kept) and into a UTF-8 file of code-page characters
# with a stand-in for the euro sign, each in its own line ends; Paste works with only
# the host's clipboard holding text. Copied out of the file of bytes, the euro sign
# reaches the host as itself, not as the three characters shown for it.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/hostclip"
printf 'K\xc3\xb6ln\r\n' >"$E2E_TMP/hostclip/u.txt"
printf '5 \xe2\x82\xac\n' >"$E2E_TMP/hostclip/e.txt"

ks_run hostclip u.txt e.txt <<'SCRIPT'
clip Grüße €\nzwei
# e.txt is in front: paste at its end, save.
key Ctrl+PgDn
key Shift+Ins
key F2
# u.txt: the same text at its end, save.
key F6
key Ctrl+PgDn
key Shift+Ins
key F2
# The first line of e.txt, copied out.
key F6
key Ctrl+PgUp
key Shift+End
key Ctrl+Ins
clipsave copied.txt
SCRIPT
expect_status 0
printf '5 \xe2\x82\xac\nGr\xc3\xbc\xc3\x9fe \xe2\x82\xac\nzwei' >"$E2E_TMP/e.txt"
printf 'K\xc3\xb6ln\r\nGr\xc3\xbc\xc3\x9fe ?\r\nzwei' >"$E2E_TMP/u.txt"
printf '5 \xe2\x82\xac' >"$E2E_TMP/copied.txt"
expect_same "$KS_DIR/e.txt" "$E2E_TMP/e.txt"
expect_same "$KS_DIR/u.txt" "$E2E_TMP/u.txt"
expect_same "$KS_DIR/copied.txt" "$E2E_TMP/copied.txt"
