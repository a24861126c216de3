# Names that Linux users give files, with blanks, commas, "+" and "=", are listed by the
# Open dialog, open when chosen, and are taken by Save as: the typed name stays whole.
. "$E2E_LIB"

# The Open dialog's name line is row 8, its text from column 19.
LINE=8

i=0
for name in "my notes.txt" "a,b.txt" "c++.txt" "x=1.txt"; do
    i=$((i + 1))
    mkdir -p "$E2E_TMP/name$i"
    printf 'text of %s\n' "$name" >"$E2E_TMP/name$i/$name"
    # Opened by name from the dialog, edited, then saved as "copy of NAME" (leading and
    # trailing blanks of the typed line are not part of the name).
    ks_run "name$i" <<SCRIPT
key F3
snap listed
type $name
key Enter
snap opened
type X
key Alt+F
key a
type   copy of $name  
key Enter
snap saved
SCRIPT
    expect_status 0
    grep -qF "$name" "$KS_DIR/listed.txt" || fail "'$name' is not listed"
    ! grep -qF "Invalid file name." "$KS_DIR/opened.txt" || fail "'$name' was refused"
    expect_row_has 1 "C:\\$name" "$KS_DIR/opened.txt"
    expect_text 2 1 "text of $name" "$KS_DIR/opened.txt"
    expect_row_has 1 "C:\\copy of $name" "$KS_DIR/saved.txt"
    [ "$(cat "$KS_DIR/copy of $name")" = "Xtext of $name" ] || fail "'copy of $name' holds '$(cat "$KS_DIR/copy of $name" 2>/dev/null)'"
    [ "$(cat "$KS_DIR/$name")" = "text of $name" ] || fail "'$name' was changed"
    [ "$(find "$KS_DIR" -maxdepth 1 -name '*copy*' | wc -l)" = 1 ] || fail "more than one copy: $(ls "$KS_DIR")"
done
