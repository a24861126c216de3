# Shared start of the real-window tests, sourced by each case:
#   start_x_server NAME SCREEN TOOL...
# skips the case (exit 77) when a tool is missing, makes the work folder $work (removed
# at exit together with the program $apid and the server $xpid), defines fail, starts
# Xvfb with one screen of SCREEN (e.g. 1400x1100x24) and exports its DISPLAY for SDL's
# X11 driver.
work="" xpid="" apid="" window_test_name=""

cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}

fail() {
    echo "FAIL [$window_test_name]: $*" >&2
    exit 1
}

start_x_server() {
    window_test_name=$1
    local screen=$2 tool n=""
    shift 2
    for tool in Xvfb "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    work=$(mktemp -d "${TMPDIR:-/tmp}/ksdemo-$window_test_name.XXXXXX")
    trap cleanup EXIT
    # The server picks a free display number itself and writes it to us, so that runs at
    # the same time never race for one.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xpid=$!
    for _ in $(seq 400); do
        n=$(head -n 1 "$work/display" 2>/dev/null)
        [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xpid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    [ -n "$n" ] || fail "Xvfb gave no display number"
    export DISPLAY=":$n" SDL_VIDEODRIVER=x11
}

# Starts the program in the background in $work (its drive C:) at a fixed clock; $apid
# is its process. Settings for env (VAR=value, -u VAR) come first, the program's own
# arguments after a "--".
start_program() {  # [ENV...] [-- ARGS...]
    local vars=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    [ $# = 0 ] || shift
    (cd "$work" && exec env "${vars[@]}" KSDEMO_NOW=2024-05-17T09:30:00 KSDEMO_DRIVES="C=$work" "$KSDEMO" "$@" \
        </dev/null >"$work/stdout" 2>"$work/stderr") &
    apid=$!
}

# Waits for the program's window: $win is its id, X Y WIDTH HEIGHT its place and size,
# cw and ch the size of a cell of the 80 x 30 grid.
find_window() {
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^ksdemo$' | head -n 1)
    [ -n "$win" ] || fail "no ksdemo window: $(cat "$work/stderr")"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    cw=$((WIDTH / 80))
    ch=$((HEIGHT / 30))
}

# find_window, then gives the window the focus (there is no window manager, so
# windowfocus, not windowactivate).
focus_window() {
    find_window
    xdotool windowfocus --sync "$win" || fail "cannot focus the window"
}

# Runs COMMAND... every tenth of a second until it succeeds, for ten seconds at most;
# the status is its last one.
await() {
    for _ in $(seq 99); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Waits up to ten seconds for the program $apid to end after WHAT (the keys that end
# it) and fails unless it ended with code 0.
expect_clean_exit() {
    local what=$1 status=""
    for _ in $(seq 200); do
        if ! kill -0 "$apid" 2>/dev/null; then
            wait "$apid"
            status=$?
            break
        fi
        sleep 0.05
    done
    apid=""
    [ -n "$status" ] || fail "ksdemo did not end after $what"
    [ "$status" = 0 ] || fail "ksdemo ended with code $status: $(cat "$work/stderr")"
}
