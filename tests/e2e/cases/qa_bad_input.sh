# Awkward input a user may give the editor and the window manager: a binary file, a
# 5000-character line, a file of exactly 65520 bytes, twenty editor windows at once.
# Nothing crashes, nothing is lost, and the limits answer with their messages.
. "$E2E_LIB"

# A binary file opens like any text; its bytes go back to disk unchanged when saved
# after an edit that is undone.
# (ks_run keeps what a case's folder already holds: the files are put there first.)
mkdir -p "$E2E_TMP/binary" "$E2E_TMP/long" "$E2E_TMP/full"
head -c 3000 "$KSDEMO" >"$E2E_TMP/bin.dat"  # every kind of byte, NULs too
cp "$E2E_TMP/bin.dat" "$E2E_TMP/binary/bin.dat"
ks_run binary bin.dat <<'SCRIPT'
type x
key Ctrl+U
key Alt+F
key a
type copy.dat
key Enter
SCRIPT
expect_status 0
expect_row_has 1 "copy.dat"
expect_same "$E2E_TMP/bin.dat" "$KS_DIR/copy.dat"

# A line of 5000 characters: End reaches its end (the view stops scrolling at column
# 256), and the text is saved whole.
head -c 5000 /dev/zero | tr '\0' x >"$E2E_TMP/long/long.txt"
printf '\n' >>"$E2E_TMP/long/long.txt"
ks_run long long.txt <<'SCRIPT'
key End
snap end
type Z
key F2
SCRIPT
expect_status 0
expect_row_has 28 " 1:5001 " "$KS_DIR/end.txt"
[ "$(head -c 5001 "$KS_DIR/long.txt" | tail -c 2)" = "xZ" ] || fail "the typed Z is not at the end of the long line"
[ "$(wc -c <"$KS_DIR/long.txt")" = 5002 ] || fail "the saved long line has $(wc -c <"$KS_DIR/long.txt") bytes, expected 5002"

# A file of 65520 bytes is the largest that loads; typing into it says that memory is
# short and leaves the file as it was.
for i in $(seq 0 2999); do printf 'line %05d abcdefghij\r\n' "$i"; done | head -c 65520 >"$E2E_TMP/full.txt"
cp "$E2E_TMP/full.txt" "$E2E_TMP/full/full.txt"
ks_run full full.txt <<'SCRIPT'
snap loaded
type a
snap typed
key Enter
key F2
SCRIPT
expect_status 0
expect_row_has 2 "line 00000 abcdefghij" "$KS_DIR/loaded.txt"
grep -qF "Not enough memory for this" "$KS_DIR/typed.txt" || fail "typing into a full buffer gave no message"
expect_same "$E2E_TMP/full.txt" "$KS_DIR/full.txt"

# Twenty editor windows: tile and cascade arrange them all; the front one keeps the
# focus and its text.
script=""
for i in $(seq 20); do script+=$'key Alt+F\nkey n\n'"type win $i"$'\n'; done
script+=$'key Alt+W\nkey t\nsnap tiled\nkey Alt+W\nkey a\nsnap cascaded\n'
ks_run twenty <<<"$script"
expect_status 0
T=$KS_DIR/tiled.txt
# Four columns of five rows; the front window has the last place, bottom right.
expect_text 1 0 "┌" "$T"
expect_text 2 1 "win 1" "$T"
expect_text 2 61 "win 16" "$T"
expect_text 23 60 "╔" "$T"
expect_text 24 61 "win 20" "$T"
C=$KS_DIR/cascaded.txt
for k in $(seq 1 19); do expect_text "$k" $((k - 1)) "┌" "$C"; done
expect_text 20 19 "╔" "$C"
expect_text 21 20 "win 20" "$C"
