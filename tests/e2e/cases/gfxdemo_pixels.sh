#!/usr/bin/env bash
# The graphics demonstration's pixel step (the eighth, "PutPixel / GetPixel") shows its
# random pixels: a snapshot taken while it runs holds many of them, in many colours, in
# the drawing area (inside the border, above the prompt). Esc still ends the
# demonstration from within the step.
. "$E2E_LIB"

script=$'key Alt+Space\nkey d\n'
for _ in $(seq 0 7); do script+=$'key Enter\n'; done
script+=$'wait 5\nsnap plotting\nkey Esc\nsnap ended\n'
ks_run pixels <<<"$script"
expect_status 0
expect_row_has 2 "PXL DEMO" "$KS_DIR/plotting.txt"
read -r coloured colours < <("$PNG_PROBE" "$KS_DIR/plotting.png" 20 70 600 395) || fail "png_probe failed"
[ "$coloured" -gt 300 ] || fail "only $coloured coloured pixels while the pixel step runs"
[ "$colours" -ge 10 ] || fail "only $colours colours among the pixels"
grep -q "PXL DEMO" "$KS_DIR/ended.txt" && fail "Esc during the pixel step left the dialog open"
exit 0
