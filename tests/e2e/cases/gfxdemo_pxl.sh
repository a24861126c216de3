#!/usr/bin/env bash
# The graphics demonstration from the menu (Alt+Space, "PXL ~D~emo"): Enter runs each
# of the 25 steps in turn, a looping step ending at the next key; a snapshot of every
# step is kept in the build tree (gfxdemo_pxl/, beside this test's working folder);
# Enter after the last step closes the dialog. A second run ends with Esc in a looping
# step.
. "$E2E_LIB"

script=$'key Alt+Space\nkey d\nsnap opened\n'
for n in $(seq 0 24); do
    script+=$'key Enter\nwait 3\n'"snap step_$(printf %02d "$n")"$'\n'
done
script+=$'key Enter\nsnap closed\n'
ks_run all <<<"$script"
expect_status 0
expect_row_has 2 "PXL DEMO" "$KS_DIR/opened.txt"
expect_row_has 29 "Press <Enter> to start or proceed, <Esc> to exit" "$KS_DIR/opened.txt"
for n in $(seq 0 24); do
    f=$KS_DIR/step_$(printf %02d "$n")
    [ -s "$f.png" ] || fail "no snapshot of step $n"
    expect_row_has 2 "PXL DEMO" "$f.txt"
done
# Every step drew something of its own.
for n in $(seq 1 24); do
    prev=$KS_DIR/step_$(printf %02d $((n - 1))).png
    cur=$KS_DIR/step_$(printf %02d "$n").png
    cmp -s "$prev" "$cur" && fail "steps $((n - 1)) and $n look the same"
done
grep -q "PXL DEMO" "$KS_DIR/closed.txt" && fail "Enter after the last step left the dialog open"
artefacts=$PWD/gfxdemo_pxl
mkdir -p "$artefacts"
cp "$KS_DIR"/step_*.png "$artefacts/"

# Esc while a looping step (2, the ellipses) runs ends the demonstration.
ks_run esc <<'SCRIPT'
key Alt+Space
key d
key Enter
key Enter
key Enter
wait 5
snap looping
key Esc
snap ended
SCRIPT
expect_status 0
expect_row_has 2 "PXL DEMO" "$KS_DIR/looping.txt"
grep -q "PXL DEMO" "$KS_DIR/ended.txt" && fail "Esc during a looping step left the dialog open"
exit 0
