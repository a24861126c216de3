# Helpers for the terminal cases: ksdemo --terminal inside tmux, on a server of the
# case's own, driven with send-keys and read back with capture-pane. A case starts with
#     . "$TERM_LIB"
#
#   tt_start NAME [COLSxROWS] [ksdemo arguments...]
#       starts ksdemo --terminal in a new session (100x32 unless given) in its own folder
#       $TT_DIR (also drive C:), under a shell with job control that writes "ENDED <code>"
#       when it ends, and "STOPPED" when it stops (Enter then continues it with fg);
#       more environment: TT_ENV="VAR=value ..." (env(1) arguments); TT_OPTION replaces --terminal
#   tt_keys KEY...            tmux send-keys (names as tmux knows them: Enter, F10, M-x)
#   tt_type TEXT              the text as typed, character by character
#   tt_bytes HEX...           raw bytes as the terminal would send them (mouse, paste)
#   tt_capture                the pane's text into $TT_DIR/screen.txt (returns it)
#   tt_wait_text TEXT [SECS]  waits until TEXT shows anywhere in the pane (10 s)
#   tt_wait_row ROW TEXT [SECS]  waits until the row (from 0) holds TEXT
#   tt_row ROW                the row's text
#   tt_colours ROW            the row captured with its colours (capture-pane -e)
#   tt_resize COLSxROWS       the window to that size
#   tt_program_pid            the process id of ksdemo (the pane shell's child)
#   tt_until COMMAND...       runs COMMAND every 0.05 s until it succeeds (5 s at most);
#                             the status is its last one
#   tt_wait_ended [SECS]      waits for the program's end, sets $TT_STATUS
#   tt_expect_exit [CODE]     waits for the program's end (10 s); fails unless its exit
#                             code is CODE (0)
#   tt_expect_restored        after the end: the terminal's settings as before the start,
#                             the main screen with the shell's line, every mode off
# Every wait ends with the case's failure after its time; the server is killed at exit.

set -u
export LC_ALL=C.UTF-8

: "${KSDEMO:?KSDEMO must name the ksdemo binary}"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
TT_NOW=${TT_NOW:-2024-05-17T09:30:00}
TT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/ksdemo-term.XXXXXX")
TT_CASE=$(basename "$0" .sh)
TT_SOCKET=ks-$TT_CASE-$$
trap 'tmux -L "$TT_SOCKET" kill-server 2>/dev/null; rm -rf "$TT_TMP"' EXIT

tt() { tmux -L "$TT_SOCKET" "$@"; }

fail() {
    echo "FAIL [$TT_CASE]: $*" >&2
    echo "--- pane" >&2
    tt capture-pane -p -t ks >&2
    exit 1
}

tt_start() {
    local name=$1 size=${2:-100x32}
    shift 2 2>/dev/null || shift
    TT_DIR=$TT_TMP/$name
    mkdir -p "$TT_DIR"
    local args="" a
    for a in "$@"; do args="$args '$a'"; done
    cat >"$TT_DIR/run.sh" <<RUN
set -m
cd '$TT_DIR'
stty -a >'$TT_DIR/stty.before'
echo "SHELL SCREEN"
ulimit -c 0
env ${TT_ENV:-} KSDEMO_NOW='$TT_NOW' KSDEMO_DRIVES='C=$TT_DIR' COLORTERM=truecolor TERM=tmux-256color \
    '$KSDEMO' ${TT_OPTION---terminal} $args 2>'$TT_DIR/stderr'
status=\$?
while [ \$status = 148 ]; do
    stty -a >'$TT_DIR/stty.stopped'
    echo "STOPPED"
    read -r _
    fg >/dev/null
    status=\$?
done
stty -a >'$TT_DIR/stty.after'
echo "ENDED \$status"
exec sleep 600
RUN
    # The server's options from the start: OSC 52 sets tmux's buffer, the window keeps
    # the size it is given.
    printf 'set -g set-clipboard on\n' >"$TT_TMP/tmux.conf"
    local try
    for try in 1 2 3; do
        tt -f "$TT_TMP/tmux.conf" new-session -d -s ks -x "${size%x*}" -y "${size#*x}" "bash '$TT_DIR/run.sh'" && break
        [ $try = 3 ] && fail "tmux did not start"
        sleep 0.2
    done
    tt set-option -g window-size manual >/dev/null
}

tt_keys() { tt send-keys -t ks "$@"; }
tt_type() { tt send-keys -t ks -l "$1"; }
tt_bytes() { tt send-keys -t ks -H "$@"; }

tt_capture() {
    tt capture-pane -p -t ks >"$TT_DIR/screen.txt"
    cat "$TT_DIR/screen.txt"
}

tt_row() { tt capture-pane -p -t ks | sed -n "$(($1 + 1))p"; }
tt_colours() { tt capture-pane -p -e -t ks | sed -n "$(($1 + 1))p"; }

tt_wait_text() {
    local text=$1 secs=${2:-10} i
    for ((i = 0; i < secs * 20; i++)); do
        tt capture-pane -p -t ks | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    fail "no '$text' on the screen after $secs s"
}

tt_wait_row() {
    local row=$1 text=$2 secs=${3:-10} i
    for ((i = 0; i < secs * 20; i++)); do
        tt_row "$row" | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    fail "row $row: no '$text' after $secs s (it shows '$(tt_row "$row")')"
}

tt_resize() { tt resize-window -t ks -x "${1%x*}" -y "${1#*x}"; }

tt_until() {
    local i
    for ((i = 1; i < 100; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

tt_wait_ended() {
    local secs=${1:-10} i line
    for ((i = 0; i < secs * 20; i++)); do
        line=$(tt capture-pane -p -t ks | grep -o 'ENDED [0-9]*' | head -n 1)
        if [ -n "$line" ]; then
            TT_STATUS=${line#ENDED }
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end within $secs s"
}

tt_expect_exit() {
    local code=${1:-0}
    tt_wait_ended 10
    [ "$TT_STATUS" = "$code" ] || fail "exit code $TT_STATUS, expected $code ($(cat "$TT_DIR/stderr"))"
}

tt_expect_restored() {
    cmp -s "$TT_DIR/stty.before" "$TT_DIR/stty.after" ||
        fail "terminal settings changed: $(diff "$TT_DIR/stty.before" "$TT_DIR/stty.after" | tr '\n' ' ')"
    tt capture-pane -p -t ks | grep -qx "SHELL SCREEN" || fail "the shell's screen is not back"
    local modes
    modes=$(tt display-message -p -t ks \
        '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{cursor_flag}#{wrap_flag}')
    [ "$modes" = "000011" ] || fail "terminal modes alternate/mouse any/button/sgr/cursor/wrap are $modes, not 000011"
}

tt_program_pid() {
    local shell
    shell=$(tt display-message -p -t ks '#{pane_pid}')
    pgrep -P "$shell" -x ksdemo | head -n 1
}
