# A file changed by another writer since the editor read it is not saved over without
# asking. Two windows on one file: the front one saves, then the one behind it (which
# still holds the text as read) asks "... has been changed by another program. Save
# anyway?"; No keeps the other text and the window modified, Yes saves over it.
. "$E2E_LIB"

for answer in No Yes; do
    mkdir -p "$E2E_TMP/$answer"
    printf 'first line\n' >"$E2E_TMP/$answer/notes.txt"
done

ks_run No notes.txt notes.txt <<'SCRIPT'
type A
key F2
key F6
type B
key F2
snap asked
key Alt+N
SCRIPT
expect_status 0
grep -q 'C:\\notes.txt has been changed by *║' "$KS_DIR/asked.txt" &&
    grep -q 'another program. Save anyway? *║' "$KS_DIR/asked.txt" || fail "the question's text is wrong"
grep -q ' Yes ' "$KS_DIR/asked.txt" && grep -q ' No ' "$KS_DIR/asked.txt" || fail "no Yes and No buttons"
! grep -q 'Cancel' "$KS_DIR/asked.txt" || fail "a Cancel button showed"
printf 'Afirst line\n' >"$E2E_TMP/front.txt"
expect_same "$KS_DIR/notes.txt" "$E2E_TMP/front.txt"
! grep -q 'has been changed' "$KS_DUMP" || fail "the question stayed"
grep -q '☼═* 1:2 ' "$KS_DUMP" || fail "the window behind is no longer marked modified"

ks_run Yes notes.txt notes.txt <<'SCRIPT'
type A
key F2
key F6
type B
key F2
key Alt+Y
SCRIPT
expect_status 0
printf 'Bfirst line\n' >"$E2E_TMP/behind.txt"
expect_same "$KS_DIR/notes.txt" "$E2E_TMP/behind.txt"
expect_same "$KS_DIR/notes.BAK" "$E2E_TMP/front.txt"
! grep -q 'has been changed' "$KS_DUMP" || fail "the question stayed"
