# Editing in the terminal: a new file typed (a letter beyond ASCII among them) and saved
# gives the file's bytes as UTF-8; a bracketed paste lands in the editor as the window's
# paste does; a copy goes out through OSC 52 (tmux takes it as its buffer).
. "$TERM_LIB"

tt_start edit 100x32
tt_wait_row 0 "File  Edit"
tt_keys M-f
tt_wait_text "Save as..."
tt_keys n
tt_wait_text "Untitled"
tt_type "Hello, wörld"
tt_keys Enter
tt_type "second"
tt_wait_text "second"
tt_keys F2
tt_wait_text "Save file as"
tt_type "note.txt"
tt_keys Enter
tt_wait_text "note.txt"
printf 'Hello, w\xc3\xb6rld\nsecond' >"$TT_DIR/expected"
tt_until cmp -s "$TT_DIR/note.txt" "$TT_DIR/expected" || fail "saved bytes: $(od -c "$TT_DIR/note.txt" | head -3)"

# A paste: the terminal brackets it (ESC [ 200 ~ ... ESC [ 201 ~), lines end with CR.
tt_keys Enter
tt_bytes 1b 5b 32 30 30 7e 70 61 73 74 65 64 0d 74 77 6f 1b 5b 32 30 31 7e
tt_wait_text "two"
tt_keys F2
printf 'Hello, w\xc3\xb6rld\nsecond\npasted\ntwo' >"$TT_DIR/expected"
tt_until cmp -s "$TT_DIR/note.txt" "$TT_DIR/expected" || fail "after the paste: $(od -c "$TT_DIR/note.txt" | head -4)"

# Shift+Home selects the line "two", Ctrl+Ins copies it: tmux's buffer receives it.
tt_keys S-Home
sleep 0.2
tt_keys C-Insert
buffer_is() { [ "$(tt show-buffer 2>/dev/null)" = "$1" ]; }
tt_until buffer_is two || fail "tmux's buffer holds '$(tt show-buffer 2>&1)', not 'two'"

tt_keys M-x
tt_expect_exit
tt_expect_restored
echo "edit_save_clipboard: ok"
