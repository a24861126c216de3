# The Open dialog (F3) on a real folder tree: files, then directories, then ".." last
# (none at a drive root); a typed wildcard or directory name and Enter re-read the list
# and keep the dialog open; a double click or Enter on a directory enters it; the
# information pane shows the focused entry's size, date and 12-hour time; typing in the
# list searches files (directories with Shift); names with blanks, non-ASCII bytes and
# 100 characters are listed.
. "$E2E_LIB"

# The dialog (49 x 19) is centred on the desktop: columns 15-63, rows 5-23. The name
# line's text starts at (19, 8); the list's two columns show names from columns 19 and
# 35 on rows 11-18; the information pane holds the pattern on row 21 (from column 17)
# and the focused entry on row 22 (from column 16).
LINE=8
PANE_PATH=21
PANE=22

# expect_list DUMP NAME...: the first column of the list, top to bottom, then blanks.
expect_list() {
    local dump=$1 row=11 name
    shift
    for name in "$@"; do
        expect_text $row 19 "$name " "$dump"
        row=$((row + 1))
    done
    expect_text $row 19 "              " "$dump"
}

tree() {  # the folder of one run, created before ks_run uses it
    mkdir -p "$E2E_TMP/$1/proj/docs/img" "$E2E_TMP/$1/proj/src" "$E2E_TMP/$1/proj/zeta"
    printf 'hello\n' >"$E2E_TMP/$1/proj/readme.txt"
    printf 'abc' >"$E2E_TMP/$1/proj/notes.txt"
    printf 'x' >"$E2E_TMP/$1/proj/beta.c"
    : >"$E2E_TMP/$1/proj/.hidden"
    : >"$E2E_TMP/$1/proj/docs/guide.md"
    touch -d '2023-03-14 13:05:00' "$E2E_TMP/$1/proj/readme.txt"
    touch -d '2023-11-02 00:30:00' "$E2E_TMP/$1/proj/notes.txt"
}

# Order, the pattern in the pane, the first entry focused; a pattern re-reads the list and
# focuses it; a directory name keeps the pattern; ".." climbs back.
tree order
ks_run order proj\\ <<'SCRIPT'
snap open
type *.txt
key Enter
snap txt
key Shift+Tab
type docs
key Enter
snap docs
key Shift+Tab
type ..
key Enter
snap up
SCRIPT
expect_status 0
expect_row_has 5 "Open a file" "$KS_DIR/open.txt"
expect_list "$KS_DIR/open.txt" beta.c notes.txt readme.txt 'docs\' 'src\' 'zeta\' '..\'
expect_text $PANE_PATH 17 "C:\\proj\\*.* " "$KS_DIR/open.txt"
expect_text $PANE 16 " beta.c       1 " "$KS_DIR/open.txt"
expect_text $LINE 19 "proj\\*.* " "$KS_DIR/open.txt"
# The re-read list has the focus: the line follows its focused entry.
expect_list "$KS_DIR/txt.txt" notes.txt readme.txt 'docs\' 'src\' 'zeta\' '..\'
expect_text $PANE_PATH 17 "C:\\proj\\*.txt " "$KS_DIR/txt.txt"
expect_text $LINE 19 "notes.txt " "$KS_DIR/txt.txt"
expect_row_has 5 "Open a file" "$KS_DIR/txt.txt"
expect_list "$KS_DIR/docs.txt" 'img\' '..\'
expect_text $PANE_PATH 17 "C:\\proj\\docs\\*.txt " "$KS_DIR/docs.txt"
expect_list "$KS_DIR/up.txt" notes.txt readme.txt 'docs\' 'src\' 'zeta\' '..\'
expect_text $PANE_PATH 17 "C:\\proj\\*.txt " "$KS_DIR/up.txt"

# A wildcard on the command line opens the dialog with that pattern. At the drive root
# (the run's own folder) there is no "..": only the directory proj.
tree arg
ks_run arg '*.TXT' <<'SCRIPT'
SCRIPT
expect_status 0
expect_text $LINE 19 "*.TXT "
expect_list "$KS_DUMP" 'proj\'
expect_text $PANE_PATH 17 "C:\\*.TXT "
tree arg2
ks_run arg2 'proj\*.TXT' <<'SCRIPT'
SCRIPT
expect_status 0
expect_list "$KS_DUMP" notes.txt readme.txt 'docs\' 'src\' 'zeta\' '..\'

# A double click on a directory enters it, and one on ".." goes back; Enter on a focused
# directory enters it too.
tree mouse
ks_run mouse proj\\ <<'SCRIPT'
click 20 14 double
snap docs
wait 10
click 20 13 double
snap back
key Down
key Down
key Down
key Down
key Enter
snap src
SCRIPT
expect_status 0
expect_list "$KS_DIR/docs.txt" guide.md 'img\' '..\'
expect_text $PANE_PATH 17 "C:\\proj\\docs\\*.* " "$KS_DIR/docs.txt"
expect_list "$KS_DIR/back.txt" beta.c notes.txt readme.txt 'docs\' 'src\' 'zeta\' '..\'
expect_list "$KS_DIR/src.txt" '..\'
expect_text $PANE_PATH 17 "C:\\proj\\src\\*.* " "$KS_DIR/src.txt"
expect_row_has 5 "Open a file" "$KS_DIR/src.txt"

# The pane's date and 12-hour time: 13:05 is 1:05pm, 00:30 is 12:30am; a directory says
# so instead of a size. Typing in the list searches: r finds readme.txt, Backspace goes
# back to the first file, n notes.txt; with Shift, Z finds the directory zeta.
tree search
ks_run search proj\\ <<'SCRIPT'
key Tab
type r
snap r
key Backspace
snap back
type n
snap n
key Backspace
type Z
snap Z
SCRIPT
expect_status 0
expect_text $PANE 16 " readme.txt   6         Mar 14, 2023   1:05pm" "$KS_DIR/r.txt"
expect_text $LINE 19 "readme.txt " "$KS_DIR/r.txt"
expect_text $LINE 19 "beta.c " "$KS_DIR/back.txt"
expect_text $PANE 16 " notes.txt    3         Nov  2, 2023  12:30am" "$KS_DIR/n.txt"
expect_text $LINE 19 "zeta\\*.* " "$KS_DIR/Z.txt"
expect_text $PANE 16 " zeta         Directory " "$KS_DIR/Z.txt"

# Odd names: a blank, a UTF-8 name with an accent (shown as its characters) and a name of
# 100 characters are listed; the long one scrolls in the line.
names=$E2E_TMP/odd/names
mkdir -p "$names"
long=$(printf 'L%.0s' $(seq 96)).txt
: >"$names/my notes.txt"
: >"$names/$(printf 'caf\xc3\xa9.txt')"
printf 'long content\n' >"$names/$long"
ks_run odd names\\ <<'SCRIPT'
snap list
key Tab
key Down
snap long
key Enter
SCRIPT
expect_status 0
expect_text 11 19 "café.txt " "$KS_DIR/list.txt"
expect_text 12 19 "LLLLLLLLLLLLLL│" "$KS_DIR/list.txt"
expect_text 13 19 "my notes.txt " "$KS_DIR/list.txt"
expect_text 14 19 "..\\ " "$KS_DIR/list.txt"
expect_text $LINE 19 "LLLLLLLLLLLLLLLLLLLLLLLLLL►" "$KS_DIR/long.txt"
# Choosing it opens the whole name: the editor shows the file's text.
expect_text 1 5 "C:\\names\\LLLLLLLL"
expect_text 2 1 "long content"
