#!/usr/bin/env bash
# Idle processor use of ksdemo --terminal, inside tmux (a server of its own).
#
#   bench/terminal_idle.sh [BUILD_DIR] [IDLE_SECONDS]
#
# The program shows its start screen with the clock running and is left alone for
# IDLE_SECONDS (20 by default): processor time from /proc (user + system) over that
# interval as a percentage of one core, the wake-ups a second (context switches).
# The idle wait blocks in poll(), so the figures stay near those of the window.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
idle_seconds=${2:-20}
bench_start "${1:-build}" tmux
socket=ks-idle-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; bench_cleanup' EXIT

tmux -L "$socket" -f /dev/null new-session -d -s idle -x 100 -y 32 \
    "cd '$work' && exec env KSDEMO_DRIVES='C=$work' COLORTERM=truecolor TERM=tmux-256color '$ksdemo' --terminal"
sleep 2
pid=$(tmux -L "$socket" display-message -p -t idle '#{pane_pid}')
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ksdemo ] || { echo "ksdemo did not start" >&2; exit 1; }
proc_measure "terminal idle" "$pid" "$idle_seconds"
tmux -L "$socket" send-keys -t idle M-x
