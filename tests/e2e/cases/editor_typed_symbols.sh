# Characters whose code page value is below 0x20 (the section sign is 0x15, the code of
# Ctrl+U; the pilcrow 0x14, Ctrl+T) are typed as text in the editor and in the Find
# dialog's input line, never run as Undo or Delete word; an empty file saves them as UTF-8.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/new"
: >"$E2E_TMP/new/para.txt"

ks_run new para.txt <<'SCRIPT'
type §1 a¶ b
snap typed
key Ctrl+Q
key r
key Ctrl+Q
key f
type ¶
snap find
key Enter
type X
key F2
SCRIPT
expect_status 0
expect_text 2 1 "§1 a¶ b" "$KS_DIR/typed.txt"
expect_text 12 24 " ¶ " "$KS_DIR/find.txt"  # the Find dialog's input line
# The search for the typed pilcrow found it in the text, and X replaced the match.
printf '\xc2\xa71 aX b' >"$E2E_TMP/expected.txt"
expect_same "$KS_DIR/para.txt" "$E2E_TMP/expected.txt"
