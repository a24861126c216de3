# Host options and the environment that cannot be used stop the program before it
# starts, with a message on standard error (nothing on standard output) and exit code 2:
# a KSDEMO_DRIVES folder that does not exist or is a file (the sandbox is never quietly
# dropped), an unknown KSDEMO_ADAPTER, a --script that is a folder, a --record file that
# cannot be written, a script line with a byte that is not text. A mouse position off
# the screen stops the run at its line.
. "$E2E_LIB"

# refused NAME MESSAGE [ksdemo arguments...]: exit code 2, MESSAGE on standard error,
# standard output empty, no screen dump, nothing but printable text in the message.
refused() {
    local name=$1 message=$2
    shift 2
    ks_run "$name" "$@" <"$E2E_TMP/script"
    expect_status 2
    expect_output "$KS_DIR/stderr" "$message"
    [ ! -s "$KS_DIR/stdout" ] || fail "$name: standard output holds '$(cat "$KS_DIR/stdout")'"
    [ ! -e "$KS_DUMP" ] || fail "$name: the program ran and wrote its screen"
    ! LC_ALL=C grep -q '[^[:print:]]' "$KS_DIR/stderr" || fail "$name: unprintable bytes on standard error"
}

printf 'key Alt+X\n' >"$E2E_TMP/script"
mkdir -p "$E2E_TMP/folder"
printf 'secret\n' >"$E2E_TMP/file.txt"

KS_ENV="KSDEMO_DRIVES=C=/no/such/folder" refused missing '"C=/no/such/folder": /no/such/folder does not exist'
KS_ENV="KSDEMO_DRIVES=C=$E2E_TMP/file.txt" refused file "\"C=$E2E_TMP/file.txt\": $E2E_TMP/file.txt is not a folder"
KS_ENV="KSDEMO_DRIVES=C=$E2E_TMP/folder;D=/no/such" refused second '"D=/no/such": /no/such does not exist'
expect_output "$KS_DIR/stderr" "ksdemo: KSDEMO_DRIVES: "

KS_ENV="KSDEMO_ADAPTER=cga" refused adapter 'ksdemo: KSDEMO_ADAPTER must be vga, ega or none, not "cga"'

refused script_folder "$E2E_TMP/folder: is a folder, not a script" --script "$E2E_TMP/folder"
refused record_folder "ksdemo: cannot write the recording $E2E_TMP/folder: Is a directory" --record "$E2E_TMP/folder"

printf 'key Tab\nkey \001\n' >"$E2E_TMP/script"
refused bad_byte "line 2: byte 0x01 at column 5 is not text"
printf 'wait 1\ntype caf\351\n' >"$E2E_TMP/script"
refused latin1 "line 2: byte 0xE9 at column 9 is not text"

# The mouse: the last row (29) of the 80 x 30 screen is reached, row 30 is not; the
# run stops there instead of clicking the status line's Alt-X on row 29.
printf 'move 79 29\nclick 0 30\n' >"$E2E_TMP/script"
refused mouse_row "script: line 2: click 0 30 lies outside the screen of 80 x 30 cells"
printf 'click pixel 640 0\n' >"$E2E_TMP/script"
refused mouse_pixel "line 1: click pixel 640 0 lies outside the screen of 640 x 480 pixels"
# On the EGA screen of 80 x 25 cells, row 25 is off it too.
printf 'click 10 25\n' >"$E2E_TMP/script"
KS_ENV="KSDEMO_ADAPTER=ega" refused mouse_ega "line 1: click 10 25 lies outside the screen of 80 x 25 cells"

# A good sandbox still runs.
ks_run good <<'SCRIPT'
key F3
SCRIPT
expect_status 0
expect_row_has 5 "Open a file"
[ ! -s "$KS_DIR/stderr" ] || fail "a good run wrote '$(cat "$KS_DIR/stderr")'"
