# A bracketed paste while the Find dialog is open goes into its input line (the first
# line only, in the code page), and the search then finds the pasted text.
. "$TERM_LIB"

mkdir -p "$TT_TMP/paste"
printf 'alpha Gr\xc3\xbc\xc3\x9fe beta\n' >"$TT_TMP/paste/words.txt"
tt_start paste 100x32 words.txt
tt_wait_text "alpha"
tt_keys C-q f
tt_wait_text "Text to find"
# ESC [ 200 ~ "Grüße" CR "zwei" ESC [ 201 ~
tt_bytes 1b 5b 32 30 30 7e 47 72 c3 bc c3 9f 65 0d 7a 77 65 69 1b 5b 32 30 31 7e
tt_wait_text " Grüße "
tt_capture | grep -qF "zwei" && fail "the paste's second line reached the input line"
tt_keys Enter
tt_type "X"
tt_keys F2
printf 'alpha X beta\n' >"$TT_DIR/expected"
tt_until cmp -s "$TT_DIR/words.txt" "$TT_DIR/expected" || fail "saved bytes: $(od -c "$TT_DIR/words.txt" | head -3)"

tt_keys M-x
tt_expect_exit
tt_expect_restored
echo "dialog_input_paste: ok"
