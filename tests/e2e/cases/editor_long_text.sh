# A text of more than 32,767 lines: 200 lines, then empty lines to line 33,201, with
# "needle" on line 33,000. Find brings the match into view and the indicator counts the
# line; Ctrl+PgDn shows the last line as 33201:1; the scroll bar's thumb follows.
. "$E2E_LIB"

mkdir -p "$E2E_TMP/long"
{
    for i in $(seq 1 200); do echo "line $i"; done
    yes '' | head -n 32799
    echo needle
    yes '' | head -n 200
} >"$E2E_TMP/long/LONG.TXT"

ks_run long LONG.TXT <<'SCRIPT'
key Ctrl+Q
key f
type needle
key Enter
snap found
key Ctrl+PgDn
snap end
key Ctrl+PgUp
SCRIPT
expect_status 0

# The window covers rows 1-28: text in rows 2-27, the bar in column 79, the indicator
# on row 28. The match is centred (line 33,000 on row 15) and selected.
expect_text 15 1 "needle" "$KS_DIR/found.txt"
[ "$(ks_attrs 15 "$KS_DIR/found.txt" | cut -c 3-4)" != "$(ks_attrs 16 "$KS_DIR/found.txt" | cut -c 3-4)" ] ||
    fail "the match is not selected"
expect_text 28 0 "╚══ 33000:7 ══" "$KS_DIR/found.txt"
expect_text 26 79 "■" "$KS_DIR/found.txt"

# The last line at the bottom of the view; the thumb at the bottom of the bar.
expect_text 28 0 "╚══ 33201:1 ══" "$KS_DIR/end.txt"
expect_text 26 79 "■" "$KS_DIR/end.txt"
expect_text 26 1 "      " "$KS_DIR/end.txt"
expect_text 2 79 "▲" "$KS_DIR/end.txt"

# And back at the top.
expect_text 2 1 "line 1 "
expect_text 3 79 "■"
expect_text 28 0 "╚══════ 1:1 ══"
