# Saving an existing file on a read-only file system raises "Disk is write-protected"
# on the bottom line, as a new file does, before "Error creating file"; the file stays.
# Needs a mount: skipped where mounting is not allowed.
. "$E2E_LIB"

KS_DIR=$E2E_TMP/rofs
mkdir -p "$KS_DIR/mnt"
if ! mount -t tmpfs -o size=1m tmpfs "$KS_DIR/mnt" 2>/dev/null; then
    echo "skipped: mounting a file system is not allowed here"
    exit 0
fi
trap 'umount -l "$E2E_TMP/rofs/mnt" 2>/dev/null; rm -rf "$E2E_TMP"' EXIT
printf 'old text\n' >"$KS_DIR/mnt/notes.txt"
cp "$KS_DIR/mnt/notes.txt" "$E2E_TMP/old.txt"
mount -o remount,ro "$KS_DIR/mnt" || fail "cannot make the file system read-only"

# The write-protected line (snapshot "protected"), then the error box.
expect_refused() {  # file
    expect_status 0
    grep -q 'Disk is write-protected in drive C' "$KS_DIR/protected.txt" || fail "$1: no write-protected line"
    grep -q "Error creating file" "$KS_DUMP" || fail "$1: no error box"
}

# An existing file, then a new text saved under a new name there.
ks_run rofs mnt/notes.txt <<'SCRIPT'
type x
key F2
snap protected
key Esc
SCRIPT
expect_refused notes.txt
expect_same "$KS_DIR/mnt/notes.txt" "$E2E_TMP/old.txt"

ks_run rofs <<'SCRIPT'
key Alt+F
key n
type x
key F2
type mnt/new.txt
key Enter
snap protected
key Esc
SCRIPT
expect_refused new.txt
[ "$(ls -A "$KS_DIR/mnt")" = notes.txt ] || fail "files appeared: $(ls -A "$KS_DIR/mnt")"
