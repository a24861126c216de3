# Saving a file the user may not write, in a folder the user may not write to, reports
# "Error creating file ..." and leaves the old file exactly as it was (and makes no
# backup). (A file the user may write there is saved in place: editor_save_locked_folder.)
. "$E2E_LIB"

mkdir -p "$E2E_TMP/ro/locked"
printf 'keep me\r\n' >"$E2E_TMP/ro/locked/KEEP.TXT"
cp "$E2E_TMP/ro/locked/KEEP.TXT" "$E2E_TMP/old.txt"
chmod 444 "$E2E_TMP/ro/locked/KEEP.TXT"
chmod 555 "$E2E_TMP/ro/locked"
trap 'chmod 755 "$E2E_TMP/ro/locked" 2>/dev/null; rm -rf "$E2E_TMP"' EXIT

# root may write anywhere: run the program without the capabilities that allow it.
ks_without_root "to drop write permissions" --bounding-set=-dac_override,-dac_read_search,-fowner

ks_run ro 'locked/KEEP.TXT' <<'SCRIPT'
type x
key F2
SCRIPT
expect_status 0
grep -q "Error creating file" "$KS_DUMP" || fail "no error box"
grep -q 'C:\\locked\\KEEP.TXT' "$KS_DUMP" || fail "the error does not name the file"
expect_same "$KS_DIR/locked/KEEP.TXT" "$E2E_TMP/old.txt"
[ ! -e "$KS_DIR/locked/KEEP.BAK" ] || fail "a backup appeared"
[ -z "$(ls -A "$KS_DIR/locked" | grep -v '^KEEP.TXT$')" ] || fail "files were left in the folder: $(ls -A "$KS_DIR/locked")"
