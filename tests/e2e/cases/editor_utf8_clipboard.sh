# Text moved through the clipboard between a UTF-8 file and a file edited as bytes: the
# o umlaut pasted into the bytes arrives as its UTF-8 bytes; the three bytes of the euro
# sign pasted into the UTF-8 file arrive as the three characters they were shown as.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/clip"
printf 'K\xc3\xb6ln\n' >"$E2E_TMP/clip/u.txt"
printf '5 \xe2\x82\xac\n' >"$E2E_TMP/clip/e.txt"

# Script lines: copy the selection, paste it at the end of the other file and save that.
paste_in_other() {
    printf '%s\n' "key Ctrl+Ins" "key F6" "key End" "key Shift+Ins" "key F2"
}

ks_run clip u.txt e.txt <<SCRIPT
# e.txt is in front: to u.txt, select the o umlaut, into e.txt with it.
key F6
key Right
key Shift+Right
$(paste_in_other)
# Select the euro sign's three bytes, into u.txt with them.
key Home
key Right
key Right
key Shift+Right
key Shift+Right
key Shift+Right
$(paste_in_other)
SCRIPT
expect_status 0
expect_text 2 1 "KölnΓé¼"
printf '5 \xe2\x82\xac\xc3\xb6\n' >"$E2E_TMP/e.txt"
printf 'K\xc3\xb6ln\xce\x93\xc3\xa9\xc2\xbc\n' >"$E2E_TMP/u.txt"
expect_same "$KS_DIR/e.txt" "$E2E_TMP/e.txt"
expect_same "$KS_DIR/u.txt" "$E2E_TMP/u.txt"
