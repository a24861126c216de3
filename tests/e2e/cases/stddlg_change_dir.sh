# File, Change dir: the tree shows the path from the drive root down to the current
# directory and its subdirectories; Chdir moves the tree, OK changes the program's
# current directory (the Open dialog then lists it); "Invalid directory." for a name
# that is none; Revert goes back to the current directory; "Drives" lists A, B and C;
# Cancel changes nothing.
. "$E2E_LIB"

# The dialog (48 x 18) is centred: columns 16-63, rows 6-23. The name line's text starts
# at (20, 9); the tree's rows 12-21 from column 20; OK on row 12, Chdir on row 15,
# Revert on row 18, all from column 51.
LINE=9

tree() {
    mkdir -p "$E2E_TMP/$1/proj/docs/img" "$E2E_TMP/$1/proj/src" "$E2E_TMP/$1/proj/zeta"
    : >"$E2E_TMP/$1/proj/docs/guide.md"
    : >"$E2E_TMP/$1/proj/src/main.c"
}

# The program starts at the drive root: the tree shows "Drives", the root line and the
# root's one subdirectory as its last child.
tree tree
ks_run tree <<'SCRIPT'
key Alt+F
key c
snap root
SCRIPT
expect_status 0
expect_row_has 6 "Change Directory" "$KS_DIR/root.txt"
expect_text $LINE 20 "C:\\ " "$KS_DIR/root.txt"
expect_text 12 20 "Drives " "$KS_DIR/root.txt"
expect_text 13 20 "└─┬C:\\ " "$KS_DIR/root.txt"
expect_text 14 20 "  └──proj " "$KS_DIR/root.txt"

# Into proj by Chdir: the path lines and the subdirectories, the last one closing the
# tree; then src, which has none; OK makes it current: F3 lists src.
tree chdir
ks_run chdir <<'SCRIPT'
key Alt+F
key c
click 25 14
key Enter
snap proj
click 25 16
key Enter
snap src
click 54 12
snap ok
key F3
snap open
SCRIPT
expect_status 0
expect_text $LINE 20 "C:\\proj " "$KS_DIR/proj.txt"
expect_text 12 20 "Drives " "$KS_DIR/proj.txt"
expect_text 13 20 "└─┬C:\\ " "$KS_DIR/proj.txt"
expect_text 14 20 "  └─┬proj " "$KS_DIR/proj.txt"
expect_text 15 20 "    └┬─docs " "$KS_DIR/proj.txt"
expect_text 16 20 "     ├─src " "$KS_DIR/proj.txt"
expect_text 17 20 "     └─zeta " "$KS_DIR/proj.txt"
expect_text $LINE 20 "C:\\proj\\src " "$KS_DIR/src.txt"
expect_text 15 20 "    └──src " "$KS_DIR/src.txt"
expect_text 16 20 "           " "$KS_DIR/src.txt"
! head -n 30 "$KS_DIR/ok.txt" | grep -qF "Change Directory" || fail "OK left the dialog open"
expect_text 11 19 "main.c " "$KS_DIR/open.txt"
expect_text 12 19 "..\\ " "$KS_DIR/open.txt"
expect_text 21 17 "C:\\proj\\src\\*.* " "$KS_DIR/open.txt"

# A name that is no directory: "Invalid directory.", the dialog stays. A typed name that
# is one, with OK (Enter in the line), changes to it.
tree invalid
ks_run invalid <<'SCRIPT'
key Alt+F
key c
type proj\nowhere
key Enter
snap error
key Enter
snap after
key Ctrl+Y
type proj\zeta
key Enter
key F3
snap open
SCRIPT
expect_status 0
head -n 30 "$KS_DIR/error.txt" | grep -qF "Invalid directory." || fail "no \"Invalid directory.\""
expect_row_has 6 "Change Directory" "$KS_DIR/after.txt"
expect_text $LINE 20 "proj\\nowhere " "$KS_DIR/after.txt"
expect_text 21 17 "C:\\proj\\zeta\\*.* " "$KS_DIR/open.txt"

# Browsing is not changing: after Chdir into docs, Revert shows the current directory
# again; Cancel leaves it, whatever the tree showed.
tree revert
ks_run revert <<'SCRIPT'
key Alt+F
key c
click 25 14
key Enter
click 25 15
key Enter
snap docs
click 54 18
snap revert
click 25 15
key Enter
key Esc
key F3
snap open
SCRIPT
expect_status 0
expect_text $LINE 20 "C:\\proj\\docs " "$KS_DIR/docs.txt"
expect_text 15 20 "    └─┬docs " "$KS_DIR/docs.txt"
expect_text 16 20 "      └──img " "$KS_DIR/docs.txt"
expect_text $LINE 20 "C:\\ " "$KS_DIR/revert.txt"
expect_text 13 20 "└─┬C:\\ " "$KS_DIR/revert.txt"
expect_text 14 20 "  └──proj " "$KS_DIR/revert.txt"
expect_text 21 17 "C:\\*.* " "$KS_DIR/open.txt"

# "Drives" and Chdir list the drives: A and B always (no disk in them), C mapped; Chdir
# on A does nothing, on C shows its root.
tree drives
ks_run drives <<'SCRIPT'
key Alt+F
key c
click 25 12
key Enter
snap drives
click 25 13
key Enter
snap a
click 25 15
key Enter
snap c
SCRIPT
expect_status 0
expect_text $LINE 20 "Drives " "$KS_DIR/drives.txt"
expect_text 13 20 "└┬─A " "$KS_DIR/drives.txt"
expect_text 14 20 " ├─B " "$KS_DIR/drives.txt"
expect_text 15 20 " ├─C " "$KS_DIR/drives.txt"
expect_text $LINE 20 "Drives " "$KS_DIR/a.txt"
expect_text 13 20 "└┬─A " "$KS_DIR/a.txt"
expect_text $LINE 20 "C:\\ " "$KS_DIR/c.txt"
expect_text 13 20 "└─┬C:\\ " "$KS_DIR/c.txt"
