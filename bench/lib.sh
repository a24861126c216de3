# Helpers for the shell benchmarks, sourced by them (before they change directory):
#   bench_start BUILD_DIR TOOL...
#                           $ksdemo: the program built in BUILD_DIR; stops the benchmark
#                           unless it and every TOOL are there. $work: a new folder,
#                           removed at exit (bench_cleanup) with the processes $apid and
#                           $xpid where they are set.
#   start_xvfb              an X server (1400 x 1100) on a free display for SDL's X11
#                           driver; $xpid is its process. Needs the work folder $work.
#   proc_measure LABEL PID SECONDS
#                           leaves the process PID alone for SECONDS and prints LABEL
#                           with its processor time (the scheduler's, from /proc) over
#                           them, as a percentage of one core, and its wake-ups a second
#                           (context switches of all its threads, voluntary and not)

bench_start() {
    ksdemo=$(cd "$1" && pwd)/ksdemo
    [ -x "$ksdemo" ] || { echo "no ksdemo in $1" >&2; exit 1; }
    shift
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool missing" >&2; exit 1; }
    done
    work=$(mktemp -d)
    apid=""
    xpid=""
    trap bench_cleanup EXIT
}

# set -e holds in the exit trap too: a process that has already ended must not keep the
# folder from being removed.
bench_cleanup() {
    [ -z "$apid" ] || kill "$apid" 2>/dev/null || true
    [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xpid=$!
    local n=""
    for _ in $(seq 400); do
        n=$(head -n 1 "$work/display" 2>/dev/null)
        [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
    done
    export DISPLAY=":$n" SDL_VIDEODRIVER=x11
}

# "CPU_NS SWITCHES NS": processor time used so far in nanoseconds (the scheduler's own
# count, summed over the threads: the ticks of /proc/PID/stat are samples at 100 a
# second, too coarse for a process that uses 2 %), context switches so far, the clock.
_proc_sample() {
    local cpu switches
    if [ -r "/proc/$1/schedstat" ]; then
        cpu=$(cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%d", n }')
    else
        cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat")
    fi
    switches=$(cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }')
    echo "$cpu $switches $(date +%s%N)"
}

proc_measure() {
    local c0 s0 t0 c1 s1 t1
    read -r c0 s0 t0 <<<"$(_proc_sample "$2")"
    sleep "$3"
    read -r c1 s1 t1 <<<"$(_proc_sample "$2")"
    awk -v label="$1" -v c=$((c1 - c0)) -v ns=$((t1 - t0)) -v w=$((s1 - s0)) 'BEGIN {
        secs = ns / 1e9
        printf "%s for %.1f s: %.3f s of processor time, %.2f %% of one core, %.1f wake-ups a second\n",
            label, secs, c / 1e9, 100 * c / ns, w / secs
    }'
}
