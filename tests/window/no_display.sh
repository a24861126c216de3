# Without a display (no DISPLAY, no WAYLAND_DISPLAY; or only SDL's offscreen or dummy
# driver) the program does not run invisibly: it prints why and exits with code 2
# within a second.
set -u
: "${KSDEMO:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/ksdemo-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL [window_no_display]: $*" >&2
    exit 1
}
message="ksdemo: cannot open a window: no display (use --headless for scripted runs)"

check() {  # check LABEL ENV...
    local label=$1 status t0 t1
    shift
    t0=$(date +%s%N)
    (cd "$work" && env "$@" KSDEMO_DRIVES="C=$work" timeout 10 "$KSDEMO" </dev/null >"$work/out" 2>"$work/err")
    status=$?
    t1=$(date +%s%N)
    [ "$status" = 2 ] || fail "$label: exit code $status, expected 2 ($(cat "$work/err"))"
    grep -qxF "$message" "$work/err" || fail "$label: message '$(cat "$work/err")'"
    [ $(((t1 - t0) / 1000000)) -lt 1000 ] || fail "$label: took $(((t1 - t0) / 1000000)) ms"
    echo "$label: exit code 2 after $(((t1 - t0) / 1000000)) ms"
}
check "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
check "empty DISPLAY" -u SDL_VIDEODRIVER DISPLAY= WAYLAND_DISPLAY=
check "dummy driver" DISPLAY=:0 SDL_VIDEODRIVER=dummy
check "offscreen driver" DISPLAY=:0 SDL_VIDEODRIVER=offscreen
