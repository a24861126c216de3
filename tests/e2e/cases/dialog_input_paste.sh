# Shift+Ins in a dialog's input line pastes the host clipboard's first line: in the Find
# dialog it replaces the selected text, in the code page (ü and ß as the file holds
# them), and the search then finds it in the file.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/paste"
printf 'alpha Gr\xc3\xbc\xc3\x9fe beta\n' >"$E2E_TMP/paste/words.txt"

ks_run paste words.txt <<'SCRIPT'
clip Grüße\nzweite Zeile
key Ctrl+Q
key f
type old
key Shift+Home
key Shift+Ins
snap find
key Enter
type X
key F2
SCRIPT
expect_status 0
# The Find dialog's input line, up to its history button: nothing of "old" or of the
# clipboard's second line.
expect_text 12 24 " Grüße                       ▐↓▌" "$KS_DIR/find.txt"
printf 'alpha X beta\n' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/words.txt" "$E2E_TMP/expected.txt"
