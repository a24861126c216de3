# The first window size: the largest whole factor whose window fits the screen (on a
# 2000 x 1500 screen 3, 1920 x 1440), unless KSDEMO_SCALE names one (1: 640 x 480).
set -u
: "${KSDEMO:?}"
. "$(dirname "$0")/lib.sh"
start_x_server window_first_size 2000x1500x24 xdotool

opens_at() {  # opens_at W H [VAR=value...]: the window's first size
    local w=$1 h=$2 win
    shift 2
    start_program "$@"
    find_window
    kill "$apid"
    wait "$apid" 2>/dev/null
    apid=""
    [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] || fail "${*:-no KSDEMO_SCALE}: opened at ${WIDTH}x$HEIGHT, expected ${w}x$h"
    echo "${*:-no KSDEMO_SCALE}: ${WIDTH}x$HEIGHT"
}
opens_at 1920 1440 -u KSDEMO_SCALE
opens_at 640 480 KSDEMO_SCALE=1
