# File names are UTF-8 on disk and shown through the code page: accented names are
# listed and shown as they are, open, and names typed with them are written as UTF-8;
# names with characters the code page lacks, or bytes that are not UTF-8, are listed
# with the stand-in "■" and the host bytes in hexadecimal, open from the list and are
# saved back under their own names.
. "$E2E_LIB"

# The Open dialog, opened on "*.txt" from the command line: its file list starts on row 11 (from column 19); the information pane's
# entry is row 22.

fill() {
    mkdir -p "$E2E_TMP/$1"
    printf 'text of cafe\n' >"$E2E_TMP/$1/café.txt"
    printf 'euro\n' >"$E2E_TMP/$1/prix€.txt"
    printf 'nikki\n' >"$E2E_TMP/$1/日記.txt"
    printf 'bad\n' >"$E2E_TMP/$1/$(printf 'bad\377.txt')"
}

# Listed, and the accented one opened by its typed name, then saved as another accented
# name: the window title shows it, the file on disk has the UTF-8 name.
fill accents
ks_run accents '*.txt' <<'SCRIPT'
snap listed
type café.txt
key Enter
snap opened
type X
key Alt+F
key a
type thé vert.txt
key Enter
snap saved
SCRIPT
expect_status 0
# The list shows the first 14 characters of a name, in name order.
expect_text 11 19 "bad■FF;.txt   " "$KS_DIR/listed.txt"
expect_text 12 19 "café.txt      " "$KS_DIR/listed.txt"
expect_text 13 19 "prix■E282AC;.t" "$KS_DIR/listed.txt"
expect_text 14 19 "■E697A5E8A898;" "$KS_DIR/listed.txt"
expect_row_has 1 "C:\\café.txt" "$KS_DIR/opened.txt"
expect_text 2 1 "text of cafe" "$KS_DIR/opened.txt"
expect_row_has 1 "C:\\thé vert.txt" "$KS_DIR/saved.txt"
[ "$(cat "$KS_DIR/thé vert.txt")" = "Xtext of cafe" ] || fail "'thé vert.txt' holds '$(cat "$KS_DIR/thé vert.txt" 2>/dev/null)'"
[ "$(cat "$KS_DIR/café.txt")" = "text of cafe" ] || fail "'café.txt' was changed"

# Each name without a code-page form opened from the list (Tab to the list, Down to
# it), edited and saved: the same file on disk takes the text, no file is added or
# renamed.
n=0
for pick in "prix€.txt:prix■E282AC;.txt:euro:2" "日記.txt:■E697A5E8A898;.txt:nikki:3" \
    "$(printf 'bad\377.txt'):bad■FF;.txt:bad:0"; do
    IFS=: read -r host held text downs <<<"$pick"
    n=$((n + 1))
    fill "pick$n"
    # The first entry is chosen by moving off it and back.
    moves=""
    [ "$downs" = 0 ] && moves="key Down
key Up"
    for _ in $(seq "$downs"); do moves="$moves
key Down"; done
    ks_run "pick$n" '*.txt' <<SCRIPT
key Tab
$moves
snap chosen
key Enter
snap opened
type X
key F2
snap saved
SCRIPT
    expect_status 0
    expect_row_has 22 " ${held:0:12}" "$KS_DIR/chosen.txt"  # the pane shows 12 characters
    expect_row_has 1 "C:\\$held" "$KS_DIR/opened.txt"
    expect_text 2 1 "$text" "$KS_DIR/opened.txt"
    ! grep -qF "Invalid file name." "$KS_DIR/opened.txt" || fail "'$held' was refused"
    [ "$(cat "$KS_DIR/$host")" = "X$text" ] || fail "'$held' on disk holds '$(cat "$KS_DIR/$host" 2>/dev/null)'"
    # Beside the snapshots, the script and the backup (.BAK), only the four files.
    others=$(cd "$KS_DIR" && ls | grep -av -e '\.png$' -e '\.BAK$' -e '^script$' -e '^std' \
        -e '^chosen\.txt$' -e '^opened\.txt$' -e '^saved\.txt$' -e '^screen\.txt$')
    [ "$(printf '%s\n' "$others" | wc -l)" = 4 ] || fail "files added or renamed: $others"
done

# The change-directory tree shows an accented folder; into it, and the Open dialog then
# lists it by its shown name.
mkdir -p "$E2E_TMP/tree/résumés" "$E2E_TMP/tree/zz€"
: >"$E2E_TMP/tree/résumés/à Zoé.txt"
ks_run tree <<'SCRIPT'
key Alt+F
key c
snap root
click 25 14
key Enter
click 54 12
key F3
snap open
SCRIPT
expect_status 0
expect_text 14 20 "  └┬─résumés " "$KS_DIR/root.txt"
expect_text 15 20 "   └─zz■E282AC; " "$KS_DIR/root.txt"
expect_text 11 19 "à Zoé.txt " "$KS_DIR/open.txt"
expect_text 21 17 "C:\\résumés\\*.* " "$KS_DIR/open.txt"

# Names on the command line, relative and absolute, are UTF-8 too.
fill arg
ks_run arg café.txt </dev/null
expect_status 0
expect_row_has 1 "C:\\café.txt"
expect_text 2 1 "text of cafe"
fill absolute
ks_run absolute "$E2E_TMP/absolute/prix€.txt" </dev/null
expect_status 0
expect_row_has 1 "C:\\prix■E282AC;.txt"
expect_text 2 1 "euro"
