# The shell escape: with a terminal the command interpreter named by COMSPEC runs in it
# and the whole screen comes back afterwards; without one an error box says so.
. "$E2E_LIB"

ks_run no_terminal <<'SCRIPT'
key Alt+F
key d
snap box
key Enter
SCRIPT
expect_status 0
expect_row_has 10 "Error" "$KS_DIR/box.txt"
expect_row_has 12 "Cannot run the command interpreter" "$KS_DIR/box.txt"
expect_text 10 20 "░░░░░░░░" "$KS_DIR/screen.txt"

if ! command -v script >/dev/null; then
    echo "skipping the terminal run: no script(1)"
    exit 0
fi
# With a terminal (script(1) gives the program one): the interpreter runs, the program
# says how to come back, and the screen is whole again afterwards.
dir=$E2E_TMP/terminal
mkdir -p "$dir"
cat >"$dir/shell.sh" <<SHELL
#!/bin/sh
echo ran >"$dir/marker"
SHELL
chmod +x "$dir/shell.sh"
printf 'key Alt+F\nkey d\nwait 5\n' >"$dir/script"
status=0
(
    cd "$dir" &&
        COMSPEC="$dir/shell.sh" KSDEMO_NOW="$E2E_NOW" KSDEMO_DRIVES="C=$dir" timeout 60 \
            script -qec "'$KSDEMO' --headless --script '$dir/script' --dump-text '$dir/screen.txt'" /dev/null \
            >"$dir/stdout" 2>&1 </dev/null
) || status=$?
[ "$status" = 0 ] || fail "exit code $status: $(cat "$dir/stdout")"
[ "$(cat "$dir/marker" 2>/dev/null)" = ran ] || fail "the interpreter did not run: $(cat "$dir/stdout")"
expect_output "$dir/stdout" "Type EXIT to return..."
KS_DUMP=$dir/screen.txt
expect_text 0 2 "≡  File  Edit"
for row in 1 10 28; do expect_attr $row 0 71 80; done
expect_row_has 29 "Alt-X Exit"
