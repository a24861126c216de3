# The start-up screen: the menu bar, the clock at the fixed moment, the desktop pattern,
# the status line with its key hints and the heap count; the clock runs on.
. "$E2E_LIB"

ks_run start </dev/null
expect_status 0
expect_size 80x30
# Menu bar: the system menu's ≡, then the titles, shortcut letters in red.
expect_text 0 0 "  ≡  File  Edit  Search  Window  Options "
expect_attr 0 0 70 2
expect_attr 0 2 74
expect_attr 0 5 74
expect_attr 0 6 70 3
expect_attr 0 11 74
expect_attr 0 33 74
expect_attr 0 34 70 6
# The clock: columns 71-79 of the top row, the fixed moment, in the menu's colour.
expect_text 0 71 "09:30:00 "
expect_attr 0 71 70 9
# The desktop: the light shade in 71 on every row between the bars.
for row in 1 14 28; do
    [ "$(ks_text $row)" = "$(printf '░%.0s' $(seq 80))" ] || fail "row $row is not the desktop pattern"
    expect_attr $row 0 71 80
done
# The status line: key names in red, the rest black on gray.
expect_text 29 0 " Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F5 Zoom "
expect_attr 29 1 74 5
expect_attr 29 6 70 6
expect_attr 29 13 74 2
# Zoom and Close are disabled with no window: shown in the disabled colours.
expect_attr 29 30 78 14
expect_attr 29 44 78 9
# The heap count: right-aligned in columns 70-78, the last column free.
heap=$(ks_text 29 | cut -c71-79)
[[ "$heap" =~ ^\ *[0-9]+$ ]] || fail "heap field '$heap'"
[ "${#heap}" = 9 ] || fail "heap field width ${#heap}"
[ "${heap: -1}" != " " ] || fail "heap count not right-aligned: '$heap'"
value=${heap// /}
[ "$value" -gt 100000 ] && [ "$value" -le 131072 ] || fail "heap count $value outside the 128 KB heap"
expect_text 29 79 " "
expect_attr 29 70 70 9

# The clock follows the time: 40 ticks are 2.2 seconds.
ks_run later <<'SCRIPT'
wait 40
SCRIPT
expect_status 0
expect_text 0 71 "09:30:02 "

# On the EGA screen the same layout fits 80 x 25.
KS_ENV="KSDEMO_ADAPTER=ega" ks_run ega </dev/null
expect_size 80x25
expect_text 0 71 "09:30:00 "
expect_row_has 24 "Alt-X Exit"
expect_attr 23 0 71 80
