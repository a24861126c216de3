# A headless run writes a text dump and a PNG of the screen; the same run twice gives
# identical files; keys reach the program with the driver's extra codes.
. "$E2E_LIB"

script='type a
key Shift+Del
snap keys
click 10 5
wait 20
'
for run in first second; do
    ks_run "$run" <<<"$script"
    expect_status 0
done
A=$E2E_TMP/first
B=$E2E_TMP/second
[ -s "$A/screen.png" ] || fail "no screenshot"
[ "$(head -c 8 "$A/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "screenshot is not a PNG"
expect_same "$A/screen.txt" "$B/screen.txt"
expect_same "$A/screen.png" "$B/screen.png"
expect_same "$A/keys.txt" "$B/keys.txt"
expect_same "$A/keys.png" "$B/keys.png"

KS_DIR=$A KS_DUMP=$A/screen.txt
expect_size 80x30
expect_text 0 1 "ksdemo"
expect_attr 0 0 70 80
expect_text 29 1 "Alt-X Exit"
expect_attr 29 1 74 5
expect_attr 29 6 70 5
expect_text 1 0 "░░░░"
expect_attr 1 0 71 4
# Shift+Del is the driver's own code 0x0700.
expect_text 2 2 "Key:   0700" "$A/keys.txt"
expect_attr 2 2 1F 11 "$A/keys.txt"
expect_text 3 2 "Mouse: Up    10,5   buttons 0 double 0"
