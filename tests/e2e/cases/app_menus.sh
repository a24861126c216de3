# Every top menu opens by Alt+letter, by F10 and the arrows, and by mouse; Esc closes
# the drop-down and the bar; Right moves along the bar to the next drop-down.
. "$E2E_LIB"

# name  alt-key  bar column  box column  first item  its highlight (28: disabled)
menus="System Space 2 0 About 20
File F 5 3 New 20
Edit E 11 9 Undo 28
Search S 17 15 Find... 28
Window W 25 23 Tile 28
Options O 33 31 Mouse... 20"

# The drop-down box of a menu: its top-left corner at (col+1, 1), the first item at
# (col+3, 2) highlighted as the menu's default.
expect_box() {  # box-column first-item highlight [dump]
    local col=$1 item=$2 hl=$3 dump=${4:-$KS_DUMP}
    expect_text 1 $((col + 1)) "┌" "$dump"
    expect_text 2 $((col + 1)) "│ $item" "$dump"
    expect_attr 2 $((col + 1)) 70 1 "$dump"
    expect_attr 2 $((col + 2)) "$hl" 1 "$dump"
    expect_attr 2 $((col + 4)) "$hl" 1 "$dump"
}
desktop_row() {
    printf '░%.0s' $(seq 80)
}

index=0
while read -r name alt barcol col item hl; do
    # Alt+letter opens the menu's drop-down; the bar shows its title selected; Esc closes
    # both the box and the bar.
    ks_run "alt_$name" <<SCRIPT
key Alt+$alt
snap open
key Esc
SCRIPT
    expect_status 0
    expect_box "$col" "$item" "$hl" "$KS_DIR/open.txt"
    expect_attr 0 $((barcol - 1)) 20 1 "$KS_DIR/open.txt"
    [ "$(ks_text 1)" = "$(desktop_row)" ] || fail "$name: Esc left '$(ks_text 1)'"
    expect_attr 0 1 70 1

    # F10 selects the bar; Right moves along it, Down opens the drop-down.
    rights=""
    for ((i = 0; i < index; i++)); do rights+="key Right"$'\n'; done
    ks_run "f10_$name" <<SCRIPT
key F10
snap bar
${rights}key Down
snap open
key Esc
SCRIPT
    expect_status 0
    expect_attr 0 1 20 1 "$KS_DIR/bar.txt"
    [ "$(ks_text 1 "$KS_DIR/bar.txt")" = "$(desktop_row)" ] || fail "$name: F10 opened a drop-down"
    expect_box "$col" "$item" "$hl" "$KS_DIR/open.txt"
    [ "$(ks_text 1)" = "$(desktop_row)" ] || fail "$name: Esc left a menu open"
    expect_attr 0 $((barcol - 1)) 70 1

    # A click on the title opens it too; a click outside closes it.
    ks_run "mouse_$name" <<SCRIPT
click $barcol 0
snap open
click 60 20
SCRIPT
    expect_status 0
    expect_box "$col" "$item" "$hl" "$KS_DIR/open.txt"
    [ "$(ks_text 1)" = "$(desktop_row)" ] || fail "$name: the click outside left a menu open"
    index=$((index + 1))
done <<<"$menus"

# Right in a drop-down closes it and opens the next one; Left goes back; Down moves the
# highlight inside the box, skipping the separator.
ks_run right <<'SCRIPT'
key Alt+F
key Right
snap edit
key Down
snap undo_down
key Left
snap file
key Esc
SCRIPT
expect_status 0
expect_box 9 Undo 28 "$KS_DIR/edit.txt"
expect_text 1 4 "░░░░░" "$KS_DIR/edit.txt"
# Below Undo comes the separator, then Cut (disabled, so in the selected-disabled colour).
expect_text 3 10 "├──" "$KS_DIR/undo_down.txt"
expect_text 4 12 "Cut" "$KS_DIR/undo_down.txt"
expect_attr 4 12 28 3 "$KS_DIR/undo_down.txt"
expect_box 3 New 20 "$KS_DIR/file.txt"

# A menu remembers its last item: File, down twice, Esc, and File again opens on Save.
ks_run default <<'SCRIPT'
key Alt+F
key Down
key Down
key Esc
key Alt+F
snap again
key Esc
SCRIPT
expect_status 0
expect_text 4 6 "Save" "$KS_DIR/again.txt"
expect_attr 4 5 28 5 "$KS_DIR/again.txt"  # Save is disabled: selected-disabled

# F10 inside a drop-down closes back to the bar, which stays selected.
ks_run f10_twice <<'SCRIPT'
key Alt+O
key F10
snap bar
key Esc
SCRIPT
expect_status 0
[ "$(ks_text 1 "$KS_DIR/bar.txt")" = "$(desktop_row)" ] || fail "F10 did not close the drop-down"
expect_attr 0 32 20 1 "$KS_DIR/bar.txt"

# A hot key while a menu is open issues its command and closes every menu: Alt+X quits
# (the run ends with exit code 0 before the script's last line).
ks_run hotkey <<'SCRIPT'
key Alt+W
key Alt+X
snap never
SCRIPT
expect_status 0
[ ! -e "$KS_DIR/never.txt" ] || fail "Alt+X in an open menu did not quit"
