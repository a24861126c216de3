# A save in place (the file has a second name) that fails half-way -- here at a file
# size limit, which the program survives -- reports "Error writing file" and puts the
# old text back: both names keep it, nothing else is left in the folder.
. "$E2E_LIB"

command -v prlimit >/dev/null || fail "needs prlimit"
mkdir -p "$E2E_TMP/full"
# 1000 lines of 30 bytes: a text larger than the screen dumps the run writes at its end.
awk 'BEGIN { for (i = 0; i < 1000; i++) printf "line %05d of the old text...\n", i }' >"$E2E_TMP/full/h1.txt"
ln "$E2E_TMP/full/h1.txt" "$E2E_TMP/full/h2.txt"
cp "$E2E_TMP/full/h1.txt" "$E2E_TMP/old.txt"
inode=$(stat -c %i "$E2E_TMP/full/h1.txt")
limit=$(($(stat -c %s "$E2E_TMP/old.txt") + 5))

REAL_KSDEMO=$KSDEMO
KSDEMO=$E2E_TMP/ksdemo-limited
printf '#!/bin/sh\nexec prlimit --fsize=%s "%s" "$@"\n' "$limit" "$REAL_KSDEMO" >"$KSDEMO"
chmod 755 "$KSDEMO"

ks_run full h1.txt <<'SCRIPT'
type MUCH LONGER
key F2
snap error
key Enter
SCRIPT
expect_status 0
grep -q 'Error writing file' "$KS_DIR/error.txt" || fail "no write error box"
expect_same "$KS_DIR/h1.txt" "$E2E_TMP/old.txt"
expect_same "$KS_DIR/h2.txt" "$E2E_TMP/old.txt"
[ "$(stat -c %i "$KS_DIR/h1.txt")" = "$inode" ] || fail "h1.txt became another file"
[ ! -e "$KS_DIR/h1.BAK" ] || fail "a backup was made of a failed save"
! ls -A "$KS_DIR" | grep -q 'ksdemo-' || fail "a temporary file was left: $(ls -A "$KS_DIR")"
