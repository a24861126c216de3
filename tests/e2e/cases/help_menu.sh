# F1 on a menu item shows that item's topic in the help window, for every item of
# every menu of the demonstration; Esc closes the help window and leaves the menu
# open. F1 on the menu bar shows the topic of the selected title.
. "$E2E_LIB"

# The help window: 50 x 18, centred on the 80 x 30 screen (columns 15-64, rows 6-23);
# its viewer's first row is row 7 from column 17, where a topic shows its title.
expect_topic() {  # title dump
    expect_text 6 15 "╔" "$2"
    expect_text 6 38 "Help" "$2"
    expect_text 7 17 " $1" "$2"
    expect_attr 7 17 30 1 "$2"
}
expect_no_help() {  # dump
    [ "$(ks_text 6 "$1" | cut -c39-42)" != "Help" ] || fail "a help window is open in $1"
}

# One line a menu: how it opens, then the titles of its items' topics in order.
# "Lines" has no context of its own: the System menu's is shown. "-" marks PXL Demo,
# whose context switches the status line to the demonstration's instruction, which
# has no F1 key: nothing opens.
while IFS='|' read -r name opener titles; do
    script="key $opener"
    IFS=';' read -r -a list <<<"$titles"
    for ((i = 0; i < ${#list[@]}; i++)); do
        script+=$'\n'"key F1"$'\n'"snap item$i"$'\n'"key Esc"$'\n'"key Down"
    done
    ks_run "menu_$name" <<<"$script"
    expect_status 0
    for ((i = 0; i < ${#list[@]}; i++)); do
        if [ "${list[$i]}" = "-" ]; then
            expect_no_help "$KS_DIR/item$i.txt"
        else
            expect_topic "${list[$i]}" "$KS_DIR/item$i.txt"
        fi
    done
    expect_no_help "$KS_DUMP"
done <<'MENUS'
system|Alt+Space|About;Puzzle (System menu);Calendar (System menu);Ascii table (System menu);System menu;Calculator;-
file|Alt+F|New (File menu);Open (File menu, F3);Save (File menu, F2);Save as (File menu);Save all (File menu);Change dir (File menu);DOS shell (File menu);Exit (File menu, Alt+X)
edit|Alt+E|Undo (Edit menu, Alt+Backspace);Cut (Edit menu, Shift+Del);Copy (Edit menu, Ctrl+Ins);Paste (Edit menu, Shift+Ins);Clear (Edit menu, Ctrl+Del);Show clipboard (Edit menu)
search|Alt+S|Find (Search menu, Ctrl+Q F);Replace (Search menu, Ctrl+Q A);Search again (Search menu, Ctrl+L)
window|Alt+W|Tile (Window menu);Cascade (Window menu);Close all (Window menu);Size/Move (Window menu, Ctrl+F5);Zoom (Window menu, F5);Next (Window menu, F6);Previous (Window menu, Shift+F6);Close (Window menu, Alt+F3)
options|Alt+O|Mouse (Options menu);Colors (Options menu);Save desktop (Options menu);Retrieve desktop (Options menu)
MENUS

# The bar alone: the selected title's topic.
ks_run bar <<'SCRIPT'
key F10
key F1
snap system
key Esc
key Right
key Right
key Right
key Right
key Right
key F1
snap options
key Esc
key Esc
SCRIPT
expect_status 0
expect_topic "System menu" "$KS_DIR/system.txt"
expect_topic "Options menu" "$KS_DIR/options.txt"
expect_no_help "$KS_DUMP"
