# A file the user may write, in a folder where the user may not create files, is saved in
# place (no backup can be made there); its temporary copy of the old text goes to
# $TMPDIR and is removed. The program runs as the user nobody, since root may write
# anywhere.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/locked/ro" "$E2E_TMP/tmp"
printf 'old text\n' >"$E2E_TMP/locked/ro/notes.txt"
inode=$(stat -c %i "$E2E_TMP/locked/ro/notes.txt")
chmod 755 "$E2E_TMP"
chmod 777 "$E2E_TMP/locked" "$E2E_TMP/tmp"
chmod 666 "$E2E_TMP/locked/ro/notes.txt"
chmod 555 "$E2E_TMP/locked/ro"
trap 'chmod 755 "$E2E_TMP/locked/ro" 2>/dev/null; rm -rf "$E2E_TMP"' EXIT

ks_without_root "to run as nobody" --reuid=nobody --regid=nogroup --clear-groups

KS_ENV="TMPDIR=$E2E_TMP/tmp" ks_run locked 'ro/notes.txt' <<'SCRIPT'
type NEW
key F2
SCRIPT
expect_status 0
! grep -q "Error" "$KS_DUMP" || fail "an error box showed"
printf 'NEWold text\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/ro/notes.txt" "$E2E_TMP/expected.txt"
[ "$(stat -c %i "$KS_DIR/ro/notes.txt")" = "$inode" ] || fail "notes.txt became another file"
[ "$(ls -A "$KS_DIR/ro")" = notes.txt ] || fail "files appeared in the locked folder: $(ls -A "$KS_DIR/ro")"
[ -z "$(ls -A "$E2E_TMP/tmp")" ] || fail "the copy was left in TMPDIR: $(ls -A "$E2E_TMP/tmp")"
