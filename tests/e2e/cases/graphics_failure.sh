# Without a graphics adapter the program says why on standard error and exits with
# code 1 before any window opens (no --headless here); standard output stays empty.
. "$E2E_LIB"

dir=$E2E_TMP/none
mkdir -p "$dir"
status=0
(cd "$dir" && KSDEMO_ADAPTER=none timeout 60 "$KSDEMO" >"$dir/stdout" 2>"$dir/stderr") || status=$?
[ "$status" = 1 ] || fail "exit code $status, expected 1"
head -n 1 "$dir/stderr" | grep -q '^Graphics error: .' || fail "stderr: '$(cat "$dir/stderr")'"
[ "$(wc -l <"$dir/stderr")" = 1 ] || fail "more than the message: '$(cat "$dir/stderr")'"
[ ! -s "$dir/stdout" ] || fail "stdout: '$(cat "$dir/stdout")'"
