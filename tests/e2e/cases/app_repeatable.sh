# A headless run of the demonstration repeats exactly: the same script twice gives the
# same dumps and screenshots, snapshots included; Alt+X ends it with code 0.
. "$E2E_LIB"

script='key Alt+W
snap menu
key Esc
key Alt+Space
key Enter
wait 30
snap about
key Enter
click 11 0
wait 3
snap edit
key Alt+X
'
for run in first second; do
    KS_ENV="KSDEMO_TEST_WINDOWS=3" ks_run "$run" <<<"$script"
    expect_status 0
done
A=$E2E_TMP/first
B=$E2E_TMP/second
for f in menu.txt menu.png edit.txt about.txt about.png screen.txt screen.png; do
    [ -s "$A/$f" ] || fail "no $f"
    expect_same "$A/$f" "$B/$f"
done
[ "$(head -c 8 "$A/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "screenshot is not a PNG"
# The clock moved on while the About box was open (30 ticks, 1.6 s).
expect_text 0 71 "09:30:00 " "$A/menu.txt"
expect_text 0 71 "09:30:01 " "$A/about.txt"
# The click opened the Edit menu; Alt+X closed it and ended the run.
expect_text 1 10 "┌" "$A/edit.txt"
expect_text 1 10 "═" "$A/screen.txt"
