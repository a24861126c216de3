#!/usr/bin/env bash
# Idle processor use of ksdemo --terminal, inside tmux (a server of its own).
#
#   bench/terminal_idle.sh [BUILD_DIR] [IDLE_SECONDS]
#
# The program shows its start screen with the clock running and is left alone for
# IDLE_SECONDS (20 by default): processor time from /proc/PID/stat (user + system) over
# that interval as a percentage of one core, the wake-ups a second (context switches
# from /proc/PID/status).
# The idle wait blocks in poll(), so the figures stay near those of the window.
set -euo pipefail
build=${1:-build}
idle_seconds=${2:-20}
ksdemo=$(cd "$build" && pwd)/ksdemo
[ -x "$ksdemo" ] || { echo "no ksdemo in $build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux missing" >&2; exit 1; }
work=$(mktemp -d)
socket=ks-idle-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tmux -L "$socket" -f /dev/null new-session -d -s idle -x 100 -y 32 \
    "cd '$work' && exec env KSDEMO_DRIVES='C=$work' COLORTERM=truecolor TERM=tmux-256color '$ksdemo' --terminal"
sleep 2
pid=$(tmux -L "$socket" display-message -p -t idle '#{pane_pid}')
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ksdemo ] || { echo "ksdemo did not start" >&2; exit 1; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
t0=$(ticks "$pid")
s0=$(switches "$pid")
sleep "$idle_seconds"
t1=$(ticks "$pid")
s1=$(switches "$pid")
awk -v t=$((t1 - t0)) -v hz="$hz" -v s=$((s1 - s0)) -v secs="$idle_seconds" 'BEGIN {
    printf "terminal idle: %.2f%% of one core, %.1f wake-ups a second over %d s\n", 100 * t / hz / secs, s / secs, secs
}'
tmux -L "$socket" send-keys -t idle M-x
