# The terminal is always given back: around the shell escape (the shell runs on the
# main screen in the terminal's own modes, the program takes the terminal again and
# repaints everything), while the program is stopped (SIGTSTP, then SIGCONT), and when
# a signal ends the program (SIGTERM, SIGHUP, and a crash: SIGSEGV), which then ends as
# the signal says.
. "$TERM_LIB"

TT_ENV="SHELL=/bin/sh COMSPEC="
# Keys work: the Edit menu opens and closes.
keys_work() {
    tt_keys M-e
    tt_wait_text "Show clipboard"
    tt_keys Escape
    sleep 0.2
    tt_keys Escape
    sleep 0.2
}

tt_start shell 100x32
tt_wait_row 0 "File  Edit"
tt_keys M-f
tt_wait_text "DOS shell"
tt_keys d
tt_wait_text "Type EXIT to return..."
# The shell reads lines with echo: cooked mode, no mouse, the main screen.
modes=$(tt display-message -p -t ks '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}')
[ "$modes" = "000" ] || fail "modes while the shell runs: $modes"
tt_type "echo shell-says-\$((6 * 7))"
tt_keys Enter
tt_wait_text "shell-says-42"
# The terminal resized while the shell runs: the program comes back at the new size.
tt_resize 120x40
sleep 0.2
tt_type "exit"
tt_keys Enter
tt_wait_row 0 "File  Edit"
tt_wait_row 39 " Alt-X Exit"
top=$(tt_row 0)
[ "${top:111:7}" = "09:30:0" ] || fail "after the shell at 120 x 40: clock not at the right end: '$top'"
tt_resize 100x32
tt_wait_row 31 " Alt-X Exit"
tt capture-pane -p -t ks | grep -qF "shell-says" && fail "the shell's output shows over the program"
[ "$(tt display-message -p -t ks '#{alternate_on}#{mouse_sgr_flag}')" = "11" ] || fail "modes not taken again"
keys_work

# Stopped from outside (SIGTSTP) the terminal goes back to the shell as it was; the
# shell continues the program (fg), which takes the terminal again and repaints.
pid=$(tt_program_pid)
[ -n "$pid" ] || fail "no ksdemo process"
kill -s TSTP "$pid"
tt_wait_text "STOPPED"
cmp -s "$TT_DIR/stty.before" "$TT_DIR/stty.stopped" || fail "stopped: terminal settings not restored"
[ "$(tt display-message -p -t ks '#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}')" = "0001" ] ||
    fail "stopped: the terminal's modes are not back"
tt_keys Enter
tt_wait_row 0 "File  Edit"
tt_wait_row 31 " Alt-X Exit"
[ "$(tt display-message -p -t ks '#{alternate_on}#{mouse_sgr_flag}')" = "11" ] || fail "continued: modes not taken again"
keys_work

for signal in TERM HUP SEGV; do
    case $signal in TERM) code=143 ;; HUP) code=129 ;; SEGV) code=139 ;; esac
    [ "$signal" = TERM ] || { tt kill-server; tt_start "$signal" 100x32; }
    tt_wait_row 0 "File  Edit"
    pid=$(tt_program_pid)
    [ -n "$pid" ] || fail "no ksdemo process"
    kill -s "$signal" "$pid"
    tt_wait_ended 10
    [ "$TT_STATUS" = "$code" ] || fail "SIG$signal: exit code $TT_STATUS, not $code"
    tt_expect_restored
done
echo "signals_shell: ok"
