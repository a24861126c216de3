#!/usr/bin/env bash
# Processor use of ksdemo with one animating Lines window, in a real window under Xvfb.
#
#   bench/lines_cpu.sh [BUILD_DIR] [SECONDS]
#
# The program opens a Lines window from the menu (Alt+Space, then "L~i~nes") by script
# and is then left alone: the animation runs from the idle step, about 100 steps a
# second, each repainting the window's graphic cells and presenting the frame. The
# processor time (user + system, from /proc) over SECONDS (20 by default) is given as
# a percentage of one core, beside the same figure for the idle desktop without it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
seconds=${2:-20}
bench_start "${1:-build}" Xvfb
export KSDEMO_DRIVES="C=$work" KSDEMO_NOW=2024-05-17T09:30:00
cd "$work"
start_xvfb

measure() {  # measure LABEL SCRIPT
    printf '%s\n' "$2" >run.script
    "$ksdemo" --script run.script </dev/null >/dev/null 2>&1 &
    apid=$!
    sleep 3  # start-up and the script
    proc_measure "$1" "$apid" "$seconds"
    kill "$apid"
    wait "$apid" 2>/dev/null || true
    apid=""
}
measure "idle desktop" "# nothing"
measure "one animating Lines window" "key Alt+Space
key i
snap lines"
grep -q "L I N E S" lines.txt || { echo "the Lines window did not open" >&2; exit 1; }
