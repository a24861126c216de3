# The command line as a Linux user types it: an absolute path opens its file (through
# the drive that holds its folder), a path of 200 characters is not cut, a folder with a
# trailing "/" opens the Open dialog on it; only an exact first "/1" ... "-3" is the
# screen option. A bad KSDEMO_SCALE stops the start with a message and exit code 2.
. "$E2E_LIB"

# screen_has TEXT DUMP: TEXT stands somewhere on the screen's character rows.
screen_has() {
    awk 'length($0) == 0 { exit } { print }' "$2" | grep -qF -- "$1"
}

# An absolute path, wherever the current folder is (here a folder below it), and a
# screen option before it.
mkdir -p "$E2E_TMP/absolute/elsewhere"
printf 'Absolute notes\n' >"$E2E_TMP/absolute/notes.txt"
ks_run absolute /1 "$E2E_TMP/absolute/elsewhere/../notes.txt" </dev/null
expect_status 0
expect_size 100x37
screen_has "Absolute notes" "$KS_DUMP" || fail "the file given by its absolute path was not opened"
expect_row_has 1 "notes.txt"

# A relative path of 200 characters: four folders of 45 characters and the file.
long=""
for c in a b c d; do long+=$(printf "$c%.0s" $(seq 45))/; done
long+=deep-notes.txt
[ "${#long}" -ge 190 ] || fail "the long path has only ${#long} characters"
mkdir -p "$E2E_TMP/long/$(dirname "$long")"
printf 'Deep notes\n' >"$E2E_TMP/long/$long"
ks_run long "$long" </dev/null
expect_status 0
screen_has "Deep notes" "$KS_DUMP" || fail "the file of the ${#long}-character path was not opened"

# A folder with a trailing "/": the Open dialog lists its files.
mkdir -p "$E2E_TMP/folder/sub"
printf 'one\n' >"$E2E_TMP/folder/sub/first.txt"
printf 'two\n' >"$E2E_TMP/folder/sub/second.txt"
ks_run folder sub/ </dev/null
expect_status 0
screen_has "Open a file" "$KS_DUMP" || fail "'sub/' did not open the Open dialog"
screen_has "first.txt" "$KS_DUMP" || fail "the dialog does not list sub's files"
screen_has "second.txt" "$KS_DUMP" || fail "the dialog does not list sub's files"

# An absolute wildcard: the Open dialog on that folder, its matching files listed.
mkdir -p "$E2E_TMP/wild/sub"
printf 'one\n' >"$E2E_TMP/wild/sub/first.txt"
printf 'other\n' >"$E2E_TMP/wild/sub/other.dat"
ks_run wild "$E2E_TMP/wild/sub/*.txt" </dev/null
expect_status 0
screen_has "Open a file" "$KS_DUMP" || fail "the absolute wildcard did not open the Open dialog"
screen_has "first.txt" "$KS_DUMP" || fail "the dialog does not list the matching file"
! screen_has "other.dat" "$KS_DUMP" || fail "the dialog lists a file the wildcard does not match"

# "/2" after a file is a file name, not the screen option: the screen stays 80 x 30.
mkdir -p "$E2E_TMP/late"
printf 'Late\n' >"$E2E_TMP/late/late.txt"
ks_run late late.txt /2 </dev/null
expect_status 0
expect_size 80x30

# A bad KSDEMO_SCALE is refused before anything starts.
for scale in 0 9 abc 1.5; do
    KS_ENV="KSDEMO_SCALE=$scale" ks_run "scale-$scale" </dev/null
    expect_status 2
    expect_output "$KS_DIR/stderr" "ksdemo: KSDEMO_SCALE must be a whole number from 1 to 8"
done
KS_ENV="KSDEMO_SCALE=3" ks_run scale-good </dev/null
expect_status 0
