# F1 in each window and dialog of the demonstration shows its topic: the calculator,
# the puzzle, the calendar, the ASCII chart, the file dialog (which has no topic of its
# own: the overview stands for it, and so does its Help button), the change-directory,
# mouse and colour dialogs. Esc closes the help window and leaves the window open.
. "$E2E_LIB"

# The screen holds the text somewhere in its character rows.
screen_has() {  # text dump
    head -n 30 "$2" | grep -qF -- "$1"
}

# name | keys that open it | its title on the screen | the topic's title
while IFS='|' read -r name keys title topic; do
    script=""
    IFS=';' read -r -a list <<<"$keys"
    for k in "${list[@]}"; do script+="$k"$'\n'; done
    script+=$'snap window\nkey F1\nsnap help\nkey Esc\nsnap after\n'
    ks_run "window_$name" <<<"$script"
    expect_status 0
    screen_has "$title" "$KS_DIR/window.txt" ||
        fail "$name: '$title' did not open (is its command connected in the demonstration yet?)"
    H=$KS_DIR/help.txt
    expect_text 6 38 "Help" "$H"
    expect_text 7 17 " $topic" "$H"
    A=$KS_DIR/after.txt
    [ "$(ks_text 6 "$A" | cut -c39-42)" != "Help" ] || fail "$name: Esc left the help window open"
    screen_has "$title" "$A" || fail "$name: '$title' closed with the help window"
done <<'WINDOWS'
calculator|key Alt+Space;key c|Calculator|Calculator
puzzle|key Alt+Space;key p|Puzzle|The Puzzle window
calendar|key Alt+Space;key l|Calendar|The Calendar window
ascii|key Alt+Space;key t|ASCII Chart|The ASCII Chart window
file_dialog|key F3|Open a file|Kestrel Demo
change_dir|key Alt+F;key c|Change Directory|The Change Directory dialog
mouse|key Alt+O;key m|Mouse options|The Mouse options dialog
colors|key Alt+O;key c|Colors|The Colors dialog
WINDOWS

# The file dialog's Help button gives the same topic. The dialog (49 x 19) is centred on
# the desktop: columns 15-63, rows 5-23; its buttons stand in a column from column 50,
# "Open" on row 8, "Cancel" on row 11, "Help" on row 14.
ks_run file_dialog_button <<'SCRIPT'
key F3
snap window
click 53 14
snap help
key Esc
SCRIPT
expect_status 0
screen_has "Open a file" "$KS_DIR/window.txt" || fail "the file dialog did not open (is Open connected yet?)"
expect_row_has 14 "Help" "$KS_DIR/window.txt"
expect_text 7 17 " Kestrel Demo" "$KS_DIR/help.txt"
screen_has "Open a file" "$KS_DUMP" || fail "the file dialog closed with the help window"
