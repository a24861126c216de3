# A named pipe is no text file: named on the command line or chosen in the Open dialog
# it is refused at once with "Error reading file NAME." and the program goes on (a file
# opens afterwards). The pipe is left as it was.
. "$E2E_LIB"

# Opens both ends of the pipe after 5 seconds, which frees a program waiting on it, and
# leaves a mark: a run that finds the mark waited on the pipe.
guard_pipe() {  # FOLDER
    (
        trap 'kill "$nap" 2>/dev/null; exit 0' TERM
        sleep 5 &
        nap=$!
        wait "$nap"
        touch "$1/released"
        exec 3<>"$1/PIPE"
    ) >/dev/null 2>&1 &
    GUARD=$!
}
end_guard() {  # FOLDER
    kill "$GUARD" 2>/dev/null
    wait "$GUARD" 2>/dev/null
    [ ! -e "$1/released" ] || fail "the program waited on the pipe"
    [ -p "$1/PIPE" ] || fail "the pipe was replaced"
}
# The case NAME in a folder with the pipe and notes.txt: the script lines FIRST (none,
# when the pipe is named in ARGS) ask for the pipe; the error box in the middle of the
# screen is closed, and then notes.txt opens.
try_pipe() {  # NAME FIRST [ARGS...]
    local name=$1 first=$2 asked
    shift 2
    mkdir -p "$E2E_TMP/$name"
    mkfifo "$E2E_TMP/$name/PIPE"
    printf 'plain text\n' >"$E2E_TMP/$name/notes.txt"
    guard_pipe "$E2E_TMP/$name"
    ks_run "$name" "$@" <<SCRIPT
$first
snap asked
key Enter
key F3
type notes.txt
key Enter
SCRIPT
    end_guard "$E2E_TMP/$name"
    expect_status 0
    asked=$KS_DIR/asked.txt
    head -n 30 "$asked" | grep -qF "Error reading file C:\\PIPE." || fail "no read error in $asked"
    grep -qF "C:\\PIPE" "$KS_DUMP" && fail "a window for the pipe opened"
    expect_row_has 1 "C:\\notes.txt"
    expect_text 2 1 "plain text"
}

try_pipe args "" PIPE
try_pipe dialog "$(printf '%s\n' "key F3" "type PIPE" "key Enter")"
