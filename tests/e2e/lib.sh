# Helpers for the end-to-end cases. A case starts with
#     . "$E2E_LIB"
# then runs the program with ks_run and checks the dumps with the expect_* helpers.
# Rows and columns count from 0. Every helper stops the case with a message on failure.
#
#   ks_run NAME [ksdemo arguments...] <<'SCRIPT'     runs ksdemo --headless with the
#       ...script commands...                          script on standard input, in its
#   SCRIPT                                             own folder $E2E_TMP/NAME, which is
#                                                      also drive C: (KSDEMO_DRIVES).
#       Afterwards: $KS_STATUS exit code, $KS_DIR the folder, $KS_DUMP the final text
#       dump (screen.txt), $KS_DIR/screen.png the final screenshot, $KS_DIR/stdout and
#       $KS_DIR/stderr; snapshots ("snap NAME") are $KS_DIR/NAME.txt and NAME.png.
#       KSDEMO_NOW is fixed ($E2E_NOW); extra environment: KS_ENV="VAR=value ...";
#       a run is stopped after KS_TIMEOUT seconds (60), giving exit code 124.
#   ks_text ROW [DUMP]            the characters of a row
#   ks_attrs ROW [DUMP]           the attributes of a row (two hex digits per cell)
#   ks_size [DUMP]                "COLUMNSxROWS"
#   ks_without_root WHY SETPRIV-OPTIONS...   as root (who may write anywhere), makes
#       $KSDEMO run through setpriv with those options; WHY ends the failure where
#       setpriv is missing ("running as root needs setpriv WHY")
#   ks_field SNAP ROW COL WIDTH   the WIDTH characters from (COL, ROW) of snapshot SNAP
#   ks_box_steps                  script lines for a message box on the screen: "snap box",
#       Esc, "snap after", then the system menu opened ("snap menu") and closed; for an
#       unquoted here-document: $(ks_box_steps)
#   expect_status CODE
#   expect_text ROW COL TEXT [DUMP]      TEXT stands at (COL, ROW)
#   expect_row_has ROW TEXT [DUMP]       TEXT stands somewhere in the row
#   expect_attr ROW COL HEX [COUNT] [DUMP]   COUNT cells from (COL, ROW) have attribute HEX
#   expect_size COLSxROWS [DUMP]
#   expect_going_on                      after ks_box_steps: the system menu opened
#   expect_too_large NAME FILE           ks_run NAME FILE shows the out-of-memory message
#                                        (snapshot "asked") and opens no editor window
#   expect_same FILE1 FILE2              identical bytes
#   expect_output FILE TEXT              FILE holds TEXT (a fixed string)
#   expect_field WHAT SNAP ROW COL WIDTH TEXT   ks_field SNAP ROW COL WIDTH reads TEXT;
#                                        the failure names WHAT and shows that snapshot

set -u
export LC_ALL=C.UTF-8

: "${KSDEMO:?KSDEMO must name the ksdemo binary}"
E2E_NOW=${E2E_NOW:-2024-05-17T09:30:00}
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/ksdemo-e2e.XXXXXX")
trap 'rm -rf "$E2E_TMP"' EXIT
E2E_CASE=$(basename "$0" .sh)

fail() {
    echo "FAIL [$E2E_CASE]: $*" >&2
    if [ -n "${KS_DUMP:-}" ] && [ -f "${KS_DUMP}" ]; then
        echo "--- $KS_DUMP" >&2
        cat "$KS_DUMP" >&2
    fi
    exit 1
}

ks_run() {
    local name=$1
    shift
    KS_DIR=$E2E_TMP/$name
    mkdir -p "$KS_DIR"
    cat >"$KS_DIR/script"
    KS_DUMP=$KS_DIR/screen.txt
    KS_STATUS=0
    (
        cd "$KS_DIR" || exit 99
        # shellcheck disable=SC2086
        env KSDEMO_NOW="$E2E_NOW" KSDEMO_DRIVES="C=$KS_DIR" ${KS_ENV:-} \
            timeout "${KS_TIMEOUT:-60}" "$KSDEMO" --headless --script "$KS_DIR/script" --snap-dir "$KS_DIR" \
            --dump-text "$KS_DUMP" --screenshot "$KS_DIR/screen.png" "$@" \
            >"$KS_DIR/stdout" 2>"$KS_DIR/stderr"
    ) || KS_STATUS=$?
}

# The number of character rows of a dump: the lines before the empty one.
_ks_rows() {
    awk 'length($0) == 0 { print NR - 1; exit }' "$1"
}

ks_size() {
    local dump=${1:-$KS_DUMP} rows cols
    rows=$(_ks_rows "$dump")
    cols=$(head -n 1 "$dump")
    echo "${#cols}x$rows"
}

ks_text() {
    local row=$1 dump=${2:-$KS_DUMP}
    sed -n "$((row + 1))p" "$dump"
}

ks_attrs() {
    local row=$1 dump=${2:-$KS_DUMP} rows
    rows=$(_ks_rows "$dump")
    sed -n "$((rows + row + 2))p" "$dump"
}

ks_field() {
    local line
    line=$(ks_text "$2" "$KS_DIR/$1.txt")
    echo "${line:$3:$4}"
}

ks_without_root() {
    local why=$1 real=$KSDEMO
    shift
    [ "$(id -u)" = 0 ] || return 0
    command -v setpriv >/dev/null || fail "running as root needs setpriv $why"
    KSDEMO=$E2E_TMP/ksdemo-setpriv
    printf '#!/bin/sh\nexec setpriv %s "%s" "$@"\n' "$*" "$real" >"$KSDEMO"
    chmod 755 "$KSDEMO"
}

ks_box_steps() {
    printf '%s\n' "snap box" "key Esc" "snap after" "key Alt+Space" "snap menu" "key Esc"
}

expect_status() {
    [ "$KS_STATUS" = "$1" ] || fail "exit code $KS_STATUS, expected $1 (stderr: $(cat "$KS_DIR/stderr" 2>/dev/null))"
}

expect_text() {
    local row=$1 col=$2 text=$3 dump=${4:-$KS_DUMP} line
    line=$(ks_text "$row" "$dump")
    [ "${line:$col:${#text}}" = "$text" ] || fail "row $row col $col: '${line:$col:${#text}}', expected '$text'"
}

expect_row_has() {
    local row=$1 text=$2 dump=${3:-$KS_DUMP} line
    line=$(ks_text "$row" "$dump")
    case "$line" in
    *"$text"*) ;;
    *) fail "row $row: '$line' lacks '$text'" ;;
    esac
}

expect_attr() {
    local row=$1 col=$2 hex=$3 count=${4:-1} dump=${5:-$KS_DUMP} line want="" i
    line=$(ks_attrs "$row" "$dump")
    for ((i = 0; i < count; i++)); do want+=$hex; done
    [ "${line:$((col * 2)):$((count * 2))}" = "$want" ] ||
        fail "row $row col $col: attributes '${line:$((col * 2)):$((count * 2))}', expected '$want'"
}

expect_size() {
    local size
    size=$(ks_size "${2:-$KS_DUMP}")
    [ "$size" = "$1" ] || fail "screen is $size, expected $1"
}

expect_going_on() {
    expect_text 2 1 "│ About" "$KS_DIR/menu.txt"
}

expect_too_large() {
    ks_run "$1" "$2" <<'SCRIPT'
snap asked
key Enter
SCRIPT
    expect_status 0
    expect_output "$KS_DIR/asked.txt" "Not enough memory for this"
    ! grep -q "$2" "$KS_DUMP" || fail "an editor window opened"
}

expect_same() {
    cmp -s "$1" "$2" || fail "$1 and $2 differ"
}

expect_output() {
    grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(cat "$1")"
}

expect_field() {
    local what=$1 snap=$2 text=$6 shown
    shown=$(ks_field "$snap" "$3" "$4" "$5")
    [ "$shown" = "$text" ] || KS_DUMP=$KS_DIR/$snap.txt fail "$what after '$snap': '$shown', expected '$text'"
}
