# Large directories in the Open dialog. The program's heap holds about 2500 entries:
# a directory of 2000 files is listed whole, also after the dialog has read it again for
# its data; one of 3000 files says "Too many files." once (the dialog reads it three
# times while it opens: when it is built, when the list gets its data and when the wild
# name is applied) and then lists the entries read, in order, without "..".
. "$E2E_LIB"

fill() {  # DIR COUNT: files f0001.dat ... in DIR
    mkdir -p "$1"
    (cd "$1" && for i in $(seq -f '%04g' 1 "$2"); do : >"f$i.dat"; done)
}

# The focused entry's name, from the information pane's second line.
pane_name() {
    local line
    line=$(ks_text 22 "$1")
    line=${line:17:12}
    echo "${line%% *}"
}

# Script lines: Ctrl+PgDn in the list reaches the last entry ("snap last"), Up the one
# before it ("snap before").
to_last_two() {
    printf '%s\n' "key Tab" "key Ctrl+PgDn" "snap last" "key Up" "snap before"
}

# 2000 files and "..".
fill "$E2E_TMP/two/files" 2000
ks_run two files\\ <<SCRIPT
snap open
$(to_last_two)
SCRIPT
expect_status 0
! head -n 30 "$KS_DIR/open.txt" | grep -qF "Too many files." || fail "2000 files did not fit"
expect_text 11 19 "f0001.dat " "$KS_DIR/open.txt"
[ "$(pane_name "$KS_DIR/last.txt")" = ".." ] || fail "last entry '$(pane_name "$KS_DIR/last.txt")', expected '..'"
[ "$(pane_name "$KS_DIR/before.txt")" = "f2000.dat" ] || fail "entry before '..' is '$(pane_name "$KS_DIR/before.txt")'"

# 3000 files: the one warning closes with Enter; then the dialog lists what was read.
fill "$E2E_TMP/three/files" 3000
ks_run three files\\ <<'SCRIPT'
snap w1
key Enter
snap w2
key Enter
snap w3
key Enter
snap w4
key Enter
snap w5
SCRIPT
expect_status 0
warnings=0
shown=""
for s in w1 w2 w3 w4 w5; do
    if head -n 30 "$KS_DIR/$s.txt" | grep -qF "Too many files."; then
        warnings=$((warnings + 1))
    else
        shown=$s
        break
    fi
done
[ "$warnings" -eq 1 ] || fail "$warnings times \"Too many files.\" for 3000 files, expected once"
[ -n "$shown" ] || fail "the warnings never ended"
head -n 30 "$KS_DIR/$shown.txt" | grep -qF "Open a file" || fail "no dialog after the warnings"
expect_text 11 19 "f0001.dat " "$KS_DIR/$shown.txt"

# Where the reading stopped: the last entry is a file short of f3000, the ones before it
# in order. (Here: f2525.dat.)
ks_run three files\\ <<SCRIPT
$(for ((i = 0; i < warnings; i++)); do echo "key Enter"; done)
$(to_last_two)
SCRIPT
expect_status 0
last=$(pane_name "$KS_DIR/last.txt")
before=$(pane_name "$KS_DIR/before.txt")
case "$last" in
f[0-9][0-9][0-9][0-9].dat) ;;
*) fail "last entry '$last', expected a file" ;;
esac
n=$((10#${last:1:4}))
[ "$n" -gt 2000 ] && [ "$n" -lt 3000 ] || fail "read $n entries of 3000"
[ "$before" = "$(printf 'f%04d.dat' $((n - 1)))" ] || fail "'$before' before '$last'"
echo "3000 files: $warnings warnings, $n entries listed"
