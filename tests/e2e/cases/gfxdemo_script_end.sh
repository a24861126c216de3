#!/usr/bin/env bash
# A headless run whose script ends while a looping step of the graphics demonstration
# runs ends there, as it does when the program idles: the loop's test for a key finds
# none and nothing more is to come. The final dump and screenshot are written and the
# exit code is 0. Steps: 2 (the ellipses, a key test after each pass), 4 (the XOR
# rectangles, the script's last command a wait that passes in the loop's delays) and
# 7 (the pixels, a key test before every pixel). A run that spins on is stopped by the
# time limit and fails.
. "$E2E_LIB"
KS_TIMEOUT=20

for run in "2" "4 wait 10" "7"; do
    read -r last extra <<<"$run"
    script=$'key Alt+Space\nkey d\n'
    for _ in $(seq 0 "$last"); do script+=$'key Enter\n'; done
    [ -n "$extra" ] && script+="$extra"$'\n'
    ks_run "step_$last" <<<"$script"
    expect_status 0
    expect_row_has 2 "PXL DEMO"
    # The final screenshot is a whole picture of the screen.
    read -r coloured _ < <("$PNG_PROBE" "$KS_DIR/screen.png" 0 0 639 479) || fail "step $last: no final screenshot"
    [ "$coloured" -gt 0 ] || fail "step $last: the final screenshot is empty"
done
exit 0
