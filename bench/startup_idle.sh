#!/usr/bin/env bash
# Start-up time and idle processor use of ksdemo.
#
#   bench/startup_idle.sh [BUILD_DIR] [IDLE_SECONDS]
#
# 1. Headless start-up: a headless run without a script ends at its first idle step,
#    right after the first frame is presented; its wall time is start-up to the first
#    presented frame (plus the process exit). Best and median of 20 runs.
# 2. Windowed start-up under Xvfb: from just before the program is started to its first
#    frame sent to the window, taken by a small preloaded library that notes the time of
#    that first call (the program then quits on its script's Alt+X, a tick later). Best and median of 10
#    runs; the whole run to exit is shown beside it.
# 3. Idle: the windowed program with the clock running, left alone for IDLE_SECONDS
#    (20 by default); processor time from /proc (user + system) over that interval,
#    as a percentage of one core, and the wake-ups a second (context switches of all
#    its threads, voluntary and not, from /proc/PID/task/*/status).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
idle_seconds=${2:-20}
bench_start "${1:-build}"
export KSDEMO_DRIVES="C=$work" KSDEMO_NOW=2024-05-17T09:30:00

now_ns() { date +%s%N; }
stats() {  # prints "best median" in milliseconds of the numbers (ns) on stdin
    sort -n | awk '{ a[NR] = $1 } END { printf "best %.1f ms, median %.1f ms\n", a[1] / 1e6, a[int((NR + 1) / 2)] / 1e6 }'
}

cd "$work"
for _ in $(seq 20); do
    t0=$(now_ns)
    "$ksdemo" --headless </dev/null >/dev/null
    echo $(($(now_ns) - t0))
done | stats | sed 's/^/headless start-up to first frame: /'

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb missing: no windowed figures"
    exit 0
fi
start_xvfb

# The preloaded library: the first frame sent to the window (SDL_UpdateWindowSurface,
# SDL_UpdateWindowSurfaceRects or, for a renderer, SDL_RenderPresent) writes the time
# (ns) to a file.
cat >first_frame.c <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static void note(void) {
    static int done;
    if (done) return;
    done = 1;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    const char* f = getenv("FIRST_FRAME_FILE");
    FILE* out = f ? fopen(f, "w") : NULL;
    if (out) {
        fprintf(out, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fclose(out);
    }
}
void SDL_RenderPresent(void* renderer) {
    static void (*next)(void*);
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    next(renderer);
    note();
}
int SDL_UpdateWindowSurface(void* window) {
    static int (*next)(void*);
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int r = next(window);
    note();
    return r;
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static int (*next)(void*, const void*, int);
    if (!next) next = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int r = next(window, rects, n);
    note();
    return r;
}
C
cc -shared -fPIC -O2 -o first_frame.so first_frame.c -ldl
# A frame goes out at most every 16 ms, so the script waits a whole tick (the first of the
# two may end at once) before it quits: an Alt+X taken at the first idle step could end the
# program before its first frame.
printf 'wait 2\nkey Alt+X\n' >quit.script
: >first.txt
: >whole.txt
for _ in $(seq 10); do
    rm -f frame.ns
    t0=$(now_ns)
    LD_PRELOAD=$work/first_frame.so FIRST_FRAME_FILE=$work/frame.ns "$ksdemo" --script quit.script </dev/null >/dev/null
    t1=$(now_ns)
    [ -s frame.ns ] || { echo "no frame was presented" >&2; exit 1; }
    echo $(($(cat frame.ns) - t0)) >>first.txt
    echo $((t1 - t0)) >>whole.txt
done
echo "windowed start-up to first presented frame: $(stats <first.txt)"
echo "windowed run to exit (first frame, Alt+X, shutdown): $(stats <whole.txt)"

"$ksdemo" </dev/null >/dev/null 2>&1 &
apid=$!
sleep 2  # past the start-up
proc_measure "idle (clock running)" "$apid" "$idle_seconds"
kill "$apid"
wait "$apid" 2>/dev/null || true
